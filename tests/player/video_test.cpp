// Pictures reaching the host window through the render API (needs a real X server).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSet>

#include "player/rm_player_wrapper.h"
#include "player/rm_viewer.h"
#include "player/video_surface.h"
#include "player/wmp_player_ex.h"
#include "player/wmp_viewer.h"
#include "player_fixture.h"
#include "support/test_environment.h"

using namespace player_test;

namespace {

CMediaEngineOptions VideoEngine() {
    CMediaEngineOptions options;
    options.video = EngineVideo::Render;
    options.audio = false;
    return options;
}

int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y) & 0xF0F0F0);
    return colours.size();
}

// What the X server shows where the widget is: the picture is a native window of its own.
QImage OnScreen(const QWidget& widget) {
    const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, topLeft.x(), topLeft.y(), widget.width(), widget.height())
        .toImage();
}

}  // namespace

class FrameTest : public testing::TestWithParam<HostKind> {};

TEST_P(FrameTest, FrameReachesTheHostWindow) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs a real X server";
    const HostKind kind = GetParam();
    QWidget window;
    window.resize(320, 240);
    auto host = MakeHost(kind, VideoEngine(), nullptr, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto media = kind == HostKind::Wmp ? test_media::Kind::Wmv : test_media::Kind::Rm;
    host->Open(test_media::LongPath(media), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    CVideoSurface* surface = kind == HostKind::Wmp
                                 ? static_cast<CWMPViewer&>(*host).Player().Surface()
                                 : static_cast<CRMViewer&>(*host).Player().Surface();
    ASSERT_NE(surface, nullptr);
    // The picture fills the window; the RealPlayer control's own bar lies below it.
    EXPECT_EQ(surface->mapTo(host.get(), QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(surface->size(), host->size());
    QImage frame;
    EXPECT_TRUE(WaitFor([&] {
        frame = OnScreen(*surface);
        return DistinctColours(frame) > 8;
    })) << "distinct colours: "
        << DistinctColours(frame);
}

INSTANTIATE_TEST_SUITE_P(Hosts, FrameTest, testing::Values(HostKind::Wmp, HostKind::Rm),
                         [](const auto& info) {
                             return std::string(info.param == HostKind::Wmp ? "Wmp" : "Rm");
                         });

TEST(VideoTest, AHostMadeBeforeItsWindowIsShownHasItsPictureAtItsSize) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs a real X server";
    QWidget window;
    window.resize(320, 240);
    auto host = MakeHost(HostKind::Wmp, VideoEngine(), nullptr, &window);
    CVideoSurface* surface = static_cast<CWMPViewer&>(*host).Player().Surface();
    // Its frame buffer is made before the window is shown: at no size the driver refuses it
    // and the first picture stays black.
    EXPECT_FALSE(surface->size().isEmpty());
    EXPECT_EQ(surface->size(), host->size());
    EXPECT_EQ(surface->GrabFrame().size(), host->size());
}

TEST(VideoTest, HiddenHostPlaysAndShowsPicturesOnceShown) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs a real X server";
    QWidget window;
    window.resize(320, 240);
    auto host = MakeHost(HostKind::Wmp, VideoEngine(), nullptr, &window);
    host->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    host->Open(test_media::LongPath(test_media::Kind::Wmv), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    host->show();
    CVideoSurface* surface = static_cast<CWMPViewer&>(*host).Player().Surface();
    QImage frame;
    EXPECT_TRUE(WaitFor([&] {
        frame = OnScreen(*surface);
        return DistinctColours(frame) > 8;
    })) << "distinct colours: "
        << DistinctColours(frame);
}

TEST(VideoTest, HidingThePictureDoesNotHoldPlayback) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs a real X server";
    QWidget window;
    window.resize(320, 240);
    auto host = MakeHost(HostKind::Wmp, VideoEngine(), nullptr, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    host->Open(test_media::Path(test_media::Kind::Wmv), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));

    host->hide();
    // The clip lasts 3 s: it must play on to its end while nobody draws its pictures.
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() != PlayingState(); }));
    EXPECT_EQ(host->GetErrorCount(), 0);
}

TEST(VideoTest, DoubleClickGoesFullScreenAndEscapeComesBack) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs a real X server";
    QWidget window;
    window.resize(320, 240);
    auto host = MakeHost(HostKind::Wmp, VideoEngine(), nullptr, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& player = static_cast<CWMPViewer&>(*host).Player();

    QTest::mouseDClick(host.get(), Qt::LeftButton);
    EXPECT_FALSE(player.IsFullScreen()) << "nothing plays yet";

    // A long clip: it still plays when the picture is looked for after the two switches.
    host->Open(test_media::LongPath(test_media::Kind::Wmv), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    QTest::mouseDClick(host.get(), Qt::LeftButton);
    ASSERT_TRUE(player.IsFullScreen());
    EXPECT_TRUE(player.isWindow());

    // The window changes size meanwhile: the control comes back at the new size.
    window.resize(360, 270);
    host->resize(360, 270);
    QTest::keyClick(&player, Qt::Key_Escape);
    EXPECT_FALSE(player.IsFullScreen());
    EXPECT_EQ(player.parentWidget(), host.get());
    EXPECT_EQ(player.geometry(), QRect(0, 0, 360, 270));
    // Pictures come back in the window.
    QImage frame;
    EXPECT_TRUE(WaitFor([&] {
        frame = OnScreen(*player.Surface());
        return DistinctColours(frame) > 8;
    }));
}

TEST(VideoTest, ThePictureIsOnTheScreenUnlessAWidgetCoversIt) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs a real X server";
    QWidget window;
    window.resize(320, 240);
    auto host = MakeHost(HostKind::Wmp, VideoEngine(), nullptr, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& player = static_cast<CWMPViewer&>(*host).Player();
    host->Open(test_media::LongPath(test_media::Kind::Wmv), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    EXPECT_TRUE(WaitFor([&] { return DistinctColours(OnScreen(*host)) > 8; }));

    // A widget over the picture (the radio's card) would be drawn below it: it is hidden.
    host->SetPictureCovered(true);
    EXPECT_FALSE(player.Surface()->isVisible());
    EXPECT_TRUE(WaitFor([&] { return DistinctColours(OnScreen(*host)) <= 2; }));
    // Full screen is not covered.
    player.EnterFullScreen();
    EXPECT_TRUE(player.Surface()->isVisible());
    player.LeaveFullScreen();
    EXPECT_FALSE(player.Surface()->isVisible());
    host->SetPictureCovered(false);
    EXPECT_TRUE(player.Surface()->isVisible());
}

TEST(VideoTest, AWindowsGrabHasThePicturesInIt) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs a real X server";
    QWidget window;
    window.resize(400, 300);
    auto host = MakeHost(HostKind::Wmp, VideoEngine(), nullptr, &window);
    host->setGeometry(40, 30, 320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    host->Open(test_media::LongPath(test_media::Kind::Wmv), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));

    QImage shot;
    EXPECT_TRUE(WaitFor([&] {
        shot = GrabWithPictures(window);
        return DistinctColours(shot.copy(host->geometry())) > 8;
    }));
    EXPECT_EQ(shot.size(), window.size());
    // Around the picture, the window's own drawing.
    const QRect above(0, 0, 400, 30);
    EXPECT_EQ(shot.copy(above), window.grab().toImage().copy(above));
}
