#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QTest>

#include "app/app_texts.h"
#include "app/main_dlg.h"
#include "app/main_menu.h"
#include "app/splash_dlg.h"
#include "app_test_support.h"
#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/user_prompt.h"
#include "playback/player_screen_dlg.h"
#include "playback/transport_bar_dlg.h"
#include "skin/skin_button.h"
#include "skin/text_label.h"
#include "support/catalogue_fixture.h"
#include "support/test_environment.h"

namespace {

using app_test::StoreOnTop;
using app_test::WaitForStart;

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { catalogue.FillSample(); }
    ~MainWindowTest() override { StoreOnTop(0); }

    CTempCatalogue catalogue;
    CPromptRecorder prompt;
    CLaunchRecorder launcher;
};

TEST_F(MainWindowTest, MissingCatalogueIsReportedAndTheWindowStillWorks) {
    const QString missing = catalogue.Dir() + "/absent.dat";
    CMainDlg window(prompt, launcher, missing);
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    ASSERT_FALSE(prompt.Requests().empty());
    EXPECT_EQ(prompt.Requests().front().title, "Error Notification");
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.PlayerScreen()->IsPlayerCreated(3));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The program runs the window through exec(): placing it on top must not end that loop.
TEST_F(MainWindowTest, OnTopSettingTakesEffectAtTheFirstTickOnlyAndTheWindowRunsOn) {
    StoreOnTop(1);
    CMainDlg window(prompt, launcher, catalogue.Path());
    bool onTopBeforeStart = true;
    bool onTopAfterStart = false;
    bool stillRunning = false;
    QTimer::singleShot(0, &window, [&] {
        onTopBeforeStart = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (!WaitForStart(window)) return window.done(-1);
        onTopAfterStart = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Runs only if the dialog's loop is still going.
        QTimer::singleShot(200, &window, [&] {
            stillRunning = window.isVisible();
            window.done(42);
        });
    });
    EXPECT_EQ(window.exec(), 42);
    EXPECT_FALSE(onTopBeforeStart);
    EXPECT_TRUE(onTopAfterStart);
    EXPECT_TRUE(stillRunning);
    EXPECT_TRUE(window.Menu()->WindowAction(kCmdAlwaysOnTop)->isChecked());
}

TEST_F(MainWindowTest, ResizingKeepsTheBarAtTheBottomAndTheScreenBesideTheButtons) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    window.resize(700, 500);
    EXPECT_EQ(window.TransportBar()->geometry(), QRect(105, 465, 300, 35));
    EXPECT_EQ(window.PlayerScreen()->geometry(), QRect(105, 46, 585, 414));
}

TEST_F(MainWindowTest, LeftButtonsCarryTheirTextsAndHelpOpensTheFaq) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    struct Case {
        int command;
        const char* tip;
        const char* text;
        int y;
    };
    const Case cases[] = {
        {kCmdBrowse, "Click to browse a channel to watch", "Click to browse a channel to watch",
         46},
        {kCmdSearch, "Click to search a channel to watch", "Click to search a channel to watch",
         89},
        {kCmdFavourites, "Favorite Channels", "Favorite Channels", 132},
        {kCmdHistory, "Channels watched before", "Channels watched before", 175},
        {kCmdAllChannels, "Click to select a channel to watch",
         "click to select a channel to watch", 218},
        {kCmdLiveUpdate, "Live update", "Live update", 261},
        {kCmdHelp, "Help", "Help", 304},
    };
    for (const Case& c : cases) {
        CSkinButton* button = window.Button(c.command);
        ASSERT_NE(button, nullptr) << c.command;
        EXPECT_EQ(button->toolTip(), c.tip);
        EXPECT_EQ(button->text(), c.text);
        EXPECT_EQ(button->pos(), QPoint(11, c.y));
    }
    window.Button(kCmdHelp)->click();
    ASSERT_EQ(launcher.Targets().size(), 1u);
    EXPECT_TRUE(launcher.Targets()[0].toString().endsWith("/kvo/kvo_faq.html"));
}

TEST_F(MainWindowTest, EscapeEndsTheProgramsDialog) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
