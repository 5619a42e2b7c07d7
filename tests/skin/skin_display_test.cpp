// Shaped windows on a real X server: the cut-out pixels of the splash and of a button let
// what lies behind show through and let clicks through.
#include <gtest/gtest.h>

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "skin/skin_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_resource_ids.h"
#include "skin/skinable_dialog.h"
#include "support/test_environment.h"

namespace {

const QColor kBehind(0, 200, 0);

// A plain green window under the window being tested.
class Backdrop : public QWidget {
public:
    Backdrop() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette green = palette();
        green.setColor(QPalette::Window, kBehind);
        setPalette(green);
        setGeometry(0, 0, 600, 400);
    }
};

QImage GrabScreen(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(ShapedWindow, SplashCornersShowWhatIsBehind) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
    Backdrop backdrop;
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));

    CSkinableDialog splash(221);
    ASSERT_TRUE(splash.ApplySkin(kBmpSplash, kSkinKeyColour));
    splash.move(150, 150);
    splash.show();
    splash.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    SkinBitmap skin;
    ASSERT_TRUE(LoadSkinBitmap(skin, kBmpSplash));
    const QImage bitmap = skin.image.convertToFormat(QImage::Format_RGB32);

    const QRect area(splash.geometry());
    QImage shown;
    // The window system applies shape, position and contents asynchronously: wait until the
    // whole picture is on the screen, corners and inside alike, then check each point.
    auto settled = [&] {
        return QColor(shown.pixel(0, 0)) == kBehind && QColor(shown.pixel(196, 48)) == kBehind &&
               QColor(shown.pixel(196, 0)) == kBehind &&
               shown.pixel(98, 24) == bitmap.pixel(98, 24) &&
               shown.pixel(60, 30) == bitmap.pixel(60, 30);
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shown = GrabScreen(area);
            return settled();
        },
        30000));
    EXPECT_EQ(QColor(shown.pixel(0, 0)), kBehind);
    EXPECT_EQ(QColor(shown.pixel(196, 48)), kBehind);
    EXPECT_EQ(QColor(shown.pixel(196, 0)), kBehind);
    EXPECT_EQ(shown.pixel(98, 24), bitmap.pixel(98, 24));
    EXPECT_EQ(shown.pixel(60, 30), bitmap.pixel(60, 30));
}

TEST(ShapedWindow, ButtonCornerLetsTheClickThrough) {
    if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 200, 100);
    auto* button = new CSkinButton;
    ASSERT_TRUE(button->CreateSkinButton(QStringLiteral("Help"), kSkinButtonVisible, kBmpHelpNormal,
                                         kBmpHelpHover, kBmpHelpPressed, kBmpHelpNormal,
                                         kSkinKeyColour, &window, 12108));
    button->move(11, 46);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy commands(button, &CSkinButton::Command);

    // Clicks go through the window, which finds the widget under the pointer by its shape.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(11, 46));
    EXPECT_EQ(commands.count(), 0);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(11 + 40, 46 + 9));
    EXPECT_EQ(commands.count(), 1);
}

}  // namespace
