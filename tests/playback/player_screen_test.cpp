// The player screen: its faces, the welcome links, creating the hosts on first need, and
// forwarding to the host of each player type, with real players on generated media.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>

#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/user_prompt.h"
#include "playback/player_screen_dlg.h"
#include "playback/sound_only_card.h"
#include "player/rm_viewer.h"
#include "player/wmp_player_ex.h"
#include "player/wmp_viewer.h"
#include "settings/app_settings.h"
#include "skin/text_label.h"
#include "test_media.h"

namespace {

// Engine options with video set to None and audio off, passed to every screen these tests build.
CMediaEngineOptions Headless() {
    CMediaEngineOptions options;
    options.video = EngineVideo::None;
    options.audio = false;
    return options;
}

class PlayerScreenTest : public testing::Test {
protected:
    // Members are built in declaration order: the store file sits in the temporary folder, the
    // settings use the store and launcher, and the screen takes the settings and prompt recorder
    // with no parent. The screen is shown at 400 by 300 so that its children can report visible
    // and the geometry checks have fixed numbers.
    PlayerScreenTest()
        : m_store(m_dir.path() + "/registry.reg"),
          m_settings(m_store, m_launcher),
          m_screen(m_settings, m_prompt, nullptr, Headless()) {
        m_screen.resize(400, 300);
        m_screen.show();
    }

    // Null counts as not visible, so a window that was never created reads the same as a hidden
    // one.
    bool Visible(QWidget* widget) const { return widget != nullptr && widget->isVisible(); }
    // True only when every welcome control is visible; an empty list would also give true.
    bool WelcomeShown() const {
        for (QWidget* control : m_screen.WelcomeControls())
            if (!control->isVisible()) return false;
        return true;
    }
    // True only when no welcome control is visible, so a single visible link fails it.
    bool WelcomeHidden() const {
        for (QWidget* control : m_screen.WelcomeControls())
            if (control->isVisible()) return false;
        return true;
    }

    QTemporaryDir m_dir;
    CMachineStore m_store;
    CLaunchRecorder m_launcher;
    CAppSettings m_settings;
    CPromptRecorder m_prompt;
    CPlayerScreenDlg m_screen;
};

}  // namespace

TEST_F(PlayerScreenTest, StartsOnTheWelcomeFaceWithThreeLinks) {
    EXPECT_EQ(m_screen.CurrentPage(), 0);
    EXPECT_TRUE(WelcomeShown());
    EXPECT_TRUE(m_screen.HasBackground());
    // Type 0 is checked along with 1 to 3: no host of any type exists before a Create call.
    for (int type : {1, 2, 3, 0}) EXPECT_FALSE(m_screen.IsPlayerCreated(type));

    struct LinkCase {
        int command;
        const char* text;
        const char* page;
    };
    const LinkCase links[] = {
        {1020, "Click here for help", "/kvo/kvo_faq.html"},
        {1022, "Click here to download FREE RealPlayer", "/kvo/kvo_download_real.html"},
        {1023, "click here to download FREE Windows Media player", "/kvo/kvo_download_wmp.html"},
    };
    for (const LinkCase& link : links) {
        SCOPED_TRACE(link.text);
        CTextLabel* label = m_screen.Link(link.command);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), link.text);
        EXPECT_EQ(label->TextColour(), QColor(0, 0, 255));
        EXPECT_TRUE(label->LabelFont().underline());
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        // Clicks at 4,4 inside the label; the launcher then holds one more target, so back() is
        // the page of this link.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_FALSE(m_launcher.Targets().empty());
        EXPECT_EQ(m_launcher.Targets().back().path(), link.page);
    }
    // Three clicks gave exactly three targets, so no link launched twice and nothing launched on
    // creation.
    EXPECT_EQ(m_launcher.Targets().size(), 3u);
}

TEST_F(PlayerScreenTest, CreatesEachWindowOnceCoveringThePanel) {
    // Each Create call is true only the first time; the second call for the same window returns
    // false.
    EXPECT_TRUE(m_screen.CreateWMPViewer());
    EXPECT_FALSE(m_screen.CreateWMPViewer());
    EXPECT_TRUE(m_screen.CreateRealViewer());
    EXPECT_FALSE(m_screen.CreateRealViewer());
    EXPECT_TRUE(m_screen.CreatePageWindow());
    EXPECT_FALSE(m_screen.CreatePageWindow());
    for (int type : {1, 2, 3}) EXPECT_TRUE(m_screen.IsPlayerCreated(type));
    // Type 4 has no host of its own, so it stays uncreated after all three windows are made.
    EXPECT_FALSE(m_screen.IsPlayerCreated(4));

    for (QWidget* child : {static_cast<QWidget*>(m_screen.WMPViewer()),
                           static_cast<QWidget*>(m_screen.RealViewer()), m_screen.PageWindow()}) {
        EXPECT_EQ(child->parentWidget(), &m_screen);
        // 400 by 300 less a 2-pixel border on every side gives origin 2,2 and size 396 by 296.
        EXPECT_EQ(child->geometry(), QRect(2, 2, 396, 296)) << "inside the sunken edge";
    }
    m_screen.resize(500, 360);
    // After resizing to 500 by 360 the same 2-pixel inset gives 496 by 356, so the windows follow
    // the screen's size.
    for (QWidget* child : {static_cast<QWidget*>(m_screen.WMPViewer()),
                           static_cast<QWidget*>(m_screen.RealViewer()), m_screen.PageWindow()})
        EXPECT_EQ(child->geometry(), QRect(2, 2, 496, 356));
    // Creating the windows asked the user nothing.
    EXPECT_TRUE(m_prompt.Requests().empty());
}

TEST_F(PlayerScreenTest, PanelHasASunkenEdge) {
    // The grab covers the whole screen; the edge is sampled at the middle of each outermost row
    // and column.
    const QImage shot = m_screen.grab().toImage();
    const QRgb dark = m_screen.palette().color(QPalette::Dark).rgb();
    const QRgb light = m_screen.palette().color(QPalette::Light).rgb();
    const int w = shot.width();
    const int h = shot.height();
    // Shadow on the top and left, light on the bottom and right, as a sunken edge is drawn.
    EXPECT_EQ(shot.pixel(0, h / 2), dark);
    EXPECT_EQ(shot.pixel(w / 2, 0), dark);
    EXPECT_EQ(shot.pixel(w - 1, h / 2), light);
    EXPECT_EQ(shot.pixel(w / 2, h - 1), light);
}

TEST_F(PlayerScreenTest, ShowPageBeforeThePageWindowExistsShowsOnlyTheBackground) {
    ASSERT_TRUE(m_screen.CreateWMPViewer());
    m_screen.ShowPage(1);
    EXPECT_TRUE(Visible(m_screen.WMPViewer()));
    // Page 4 is asked for before CreatePageWindow: the page is still recorded and the viewer
    // hidden, but no page window is made on demand.
    m_screen.ShowPage(4);
    EXPECT_EQ(m_screen.CurrentPage(), 4);
    EXPECT_FALSE(Visible(m_screen.WMPViewer()));
    EXPECT_TRUE(WelcomeHidden());
    EXPECT_EQ(m_screen.PageWindow(), nullptr);
}

TEST_F(PlayerScreenTest, FacesShowExactlyOneWindow) {
    ASSERT_TRUE(m_screen.CreateWMPViewer());
    ASSERT_TRUE(m_screen.CreateRealViewer());
    ASSERT_TRUE(m_screen.CreatePageWindow());
    struct FaceCase {
        int page;
        bool wmp, real, blank;
    };
    // Pages 3 and 4 both show the page window; returning to page 2 after 4 checks that the earlier
    // faces are hidden again.
    const FaceCase faces[] = {
        {1, true, false, false}, {2, false, true, false}, {3, false, false, true},
        {4, false, false, true}, {2, false, true, false},
    };
    for (const FaceCase& face : faces) {
        SCOPED_TRACE(face.page);
        m_screen.ShowPage(face.page);
        EXPECT_EQ(m_screen.CurrentPage(), face.page);
        EXPECT_EQ(Visible(m_screen.WMPViewer()), face.wmp);
        EXPECT_EQ(Visible(m_screen.RealViewer()), face.real);
        EXPECT_EQ(Visible(m_screen.PageWindow()), face.blank);
        EXPECT_TRUE(WelcomeHidden());
    }
    // A page outside 1 to 4 only hides the welcome texts.
    m_screen.ShowPage(7);
    // Page 7 leaves CurrentPage at 2 and the viewer of page 2 still showing.
    EXPECT_EQ(m_screen.CurrentPage(), 2);
    EXPECT_TRUE(Visible(m_screen.RealViewer()));

    // ShowWelcome returns to page 0 and hides all three windows although they all exist.
    m_screen.ShowWelcome();
    EXPECT_EQ(m_screen.CurrentPage(), 0);
    EXPECT_TRUE(WelcomeShown());
    EXPECT_FALSE(Visible(m_screen.WMPViewer()));
    EXPECT_FALSE(Visible(m_screen.RealViewer()));
    EXPECT_FALSE(Visible(m_screen.PageWindow()));
}

TEST_F(PlayerScreenTest, OtherPlayerTypesDoNothing) {
    ASSERT_TRUE(m_screen.CreateWMPViewer());
    // Types 0, 3 and -1 have no host: opening, playing and muting them change nothing, and the
    // queries answer -1 errors, empty status, state 0 and not muted.
    for (int type : {0, 3, -1}) {
        SCOPED_TRACE(type);
        m_screen.Open(type, test_media::Path(test_media::Kind::Wmv), true);
        m_screen.Play(type);
        m_screen.SetMute(type, true);
        EXPECT_EQ(m_screen.GetErrorCount(type), -1);
        EXPECT_EQ(m_screen.GetStatusText(type), "");
        EXPECT_EQ(m_screen.GetPlayState(type), 0);
        EXPECT_FALSE(m_screen.GetMute(type));
    }
    // The type 1 host exists but was never given a URL, so none of the calls above reached it.
    EXPECT_EQ(m_screen.WMPViewer()->GetURL(), "");
    EXPECT_EQ(m_screen.GetPlayState(1), 0);
}

TEST_F(PlayerScreenTest, OpeningOnePlayerStopsAndHidesTheOther) {
    const QString wmv = test_media::Path(test_media::Kind::Wmv);
    const QString rm = test_media::Path(test_media::Kind::Rm);
    ASSERT_FALSE(wmv.isEmpty());
    ASSERT_FALSE(rm.isEmpty());
    ASSERT_TRUE(m_screen.CreateWMPViewer());
    ASSERT_TRUE(m_screen.CreateRealViewer());

    m_screen.Open(1, wmv, true);
    // Opening is asynchronous: the state is polled for up to ten seconds until it reads 3 before
    // the face is shown or the volume set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_screen.GetPlayState(1) == 3; }, 10000));
    m_screen.ShowPage(1);
    m_screen.SetVolume(1, 42);
    // The volume 42 given for type 1 reaches the player's own settings unchanged.
    EXPECT_EQ(m_screen.WMPViewer()->Player().Settings()->GetVolume(), 42);

    m_screen.Open(2, rm, true);
    // Opening type 2 while type 1 plays first stops type 1, which then reads state 1, and hides
    // its viewer.
    EXPECT_EQ(m_screen.GetPlayState(1), 1) << "the Windows Media Player host was stopped";
    EXPECT_FALSE(Visible(m_screen.WMPViewer()));
    // The local path reaches the type 2 host prefixed with file: and two backslashes.
    EXPECT_EQ(m_screen.RealViewer()->GetURL(), "file:\\\\" + rm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_screen.GetPlayState(2) == 3; }, 10000));
    m_screen.ShowPage(2);

    m_screen.Open(1, wmv, true);
    // A stopped type 2 host reads state 0 while a stopped type 1 host reads 1, so the two hosts
    // report stop differently.
    EXPECT_EQ(m_screen.GetPlayState(2), 0) << "the RealPlayer host was stopped";
    EXPECT_FALSE(Visible(m_screen.RealViewer()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_screen.GetPlayState(1) == 3; }, 10000));
    EXPECT_EQ(m_screen.GetStatusText(1), "Playing");
    EXPECT_EQ(m_screen.GetErrorCount(1), 0);
    EXPECT_EQ(m_screen.GetErrorCount(2), 0);

    m_screen.SetMute(1, true);
    EXPECT_TRUE(m_screen.GetMute(1));
    m_screen.Pause(1);
    // Pause is asynchronous too and is polled for up to five seconds, whereas Stop is checked at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_screen.GetPlayState(1) == 2; }, 5000));
    m_screen.Stop(1);
    EXPECT_EQ(m_screen.GetPlayState(1), 1);
}

TEST_F(PlayerScreenTest, HostMenusPlaceTheMainWindowThroughTheHandler) {
    QList<bool> placed;
    // The handler collects each request to place the main window; menu item 4 of the type 2 host
    // must send exactly one true and save the flag in the settings.
    m_screen.SetMainWindowOnTopHandler([&](bool on) { placed << on; });
    ASSERT_TRUE(m_screen.CreateRealViewer());
    m_screen.RealViewer()->ActOnMenuItem(4);
    EXPECT_EQ(placed, QList<bool>({true}));
    EXPECT_TRUE(m_settings.GetOnTop());
}

// The program runs its main window through exec(): the players' "on top" items must keep that
// loop running.
TEST(PlayerScreenOnTop, HostMenuPlacesARunningMainWindowOnTopWithoutEndingIt) {
    QTemporaryDir dir;
    CMachineStore store(dir.path() + "/registry.reg");
    CLaunchRecorder launcher;
    CAppSettings settings(store, launcher);
    CPromptRecorder prompt;
    QDialog main;
    auto* screen = new CPlayerScreenDlg(settings, prompt, &main, Headless());
    bool onTop = false;
    bool stillRunning = false;
    // The zero-delay timer fires only once exec has started the dialog's loop, so the menu item
    // acts on a running window; the flag is read at once, and 100 ms later the dialog must still
    // be visible before done(42) ends it.
    QTimer::singleShot(0, &main, [&] {
        ASSERT_TRUE(screen->CreateRealViewer());
        screen->RealViewer()->ActOnMenuItem(4);  // "Keep player on top of other Window"
        onTop = main.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTimer::singleShot(100, &main, [&] {
            stillRunning = main.isVisible();
            main.done(42);
        });
    });
    // exec returning 42 shows the loop ended through done(42) and not through the menu item.
    EXPECT_EQ(main.exec(), 42);
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(stillRunning);
    EXPECT_TRUE(settings.GetOnTop());
}

namespace {

// The share of the image's pixels within a few steps of the colour.
double ShareOf(const QImage& image, QColor colour) {
    // Counts pixels whose red, green and blue each differ from the colour by less than 40; each
    // matching pixel adds 1 through the bool sum.
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            near += std::abs(pixel.red() - colour.red()) < 40 &&
                    std::abs(pixel.green() - colour.green()) < 40 &&
                    std::abs(pixel.blue() - colour.blue()) < 40;
        }
    return double(near) / (image.width() * image.height());
}

TEST_F(PlayerScreenTest, AStreamWithoutAPictureShowsTheStationAndTheSongInLargeText) {
    ASSERT_TRUE(m_screen.CreateWMPViewer());
    ASSERT_TRUE(m_screen.CreatePageWindow());
    // A grab before any card, used later to show that the card changed the picture.
    const QImage black = m_screen.grab().toImage();

    // Only over a player's page.
    const OnNow song{"Loop Radio", "Artist One - First Song", "Morning Show"};
    m_screen.ShowPage(4);
    m_screen.ShowSoundOnlyCard(song);
    // With page 4 current the card is not made at all, so SoundOnlyCard stays null.
    EXPECT_EQ(m_screen.SoundOnlyCard(), nullptr);

    m_screen.ShowPage(1);
    m_screen.ShowSoundOnlyCard(song);
    ASSERT_NE(m_screen.SoundOnlyCard(), nullptr);
    EXPECT_TRUE(m_screen.SoundOnlyCard()->isVisible());
    // The card covers the screen's contents rectangle, the same area the hosts fill.
    EXPECT_EQ(m_screen.SoundOnlyCard()->geometry(), m_screen.contentsRect());
    const QImage first = m_screen.grab().toImage();
    // The song is drawn in its own colour, the station in near white, over a dark ground.
    EXPECT_GT(ShareOf(first, QColor(0xff, 0xd8, 0x60)), 0.002);
    EXPECT_GT(ShareOf(first, QColor(0xf0, 0xf0, 0xf0)), 0.002);
    EXPECT_NE(first, black);

    m_screen.ShowSoundOnlyCard(OnNow{"Loop Radio", "Artist Two - Second Song", "Morning Show"});
    // Only the song title differs, and that alone must change the drawn image.
    EXPECT_NE(m_screen.grab().toImage(), first) << "the next song is drawn";

    // A picture, Stop or another face take it away.
    m_screen.ShowSoundOnlyCard(std::nullopt);
    // An empty value hides the card but keeps the widget, so SoundOnlyCard is still non-null here.
    EXPECT_FALSE(m_screen.SoundOnlyCard()->isVisible());
    m_screen.ShowSoundOnlyCard(song);
    m_screen.ShowWelcome();
    // Switching to the welcome face hides a card that was showing.
    EXPECT_FALSE(m_screen.SoundOnlyCard()->isVisible());
}

}  // namespace
