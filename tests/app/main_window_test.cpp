/*
 * Each test builds a CMainDlg on a temporary catalogue filled with sample data, plus recorders
 * that keep the prompts the window shows and the targets it launches. The tests then drive the
 * window with clicks, keys and timers. They check the layout, the accessible names, which of the
 * window and its panels is enabled, and what the catalogue and the recorders hold afterwards. Most
 * tests call WaitForStart before touching anything that start-up fills. A dialog opened by a click
 * is reached through a zero-delay timer queued before the click, because the click returns only
 * after that dialog closes.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/app_texts.h"
#include "app/main_dlg.h"
#include "app/main_menu.h"
#include "app/splash_dlg.h"
#include "app_test_support.h"
#include "browse/browse_tree_driver.h"
#include "browse/quick_browse_dlg.h"
#include "browse/search_channels_dlg.h"
#include "mychannels/channels_list_ctrl.h"
#include "mychannels/channels_list_dlg.h"
#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/user_prompt.h"
#include "playback/playback_texts.h"
#include "playback/player_screen_constants.h"
#include "playback/player_screen_dlg.h"
#include "playback/transport_bar_dlg.h"
#include "skin/skin_button.h"
#include "skin/skin_slider.h"
#include "skin/text_label.h"
#include "support/catalogue_fixture.h"
#include "support/test_environment.h"

namespace {

using app_test::StoreOnTop;
using app_test::WaitForStart;

// Each test gets a fresh catalogue and fresh recorders, so prompts and launches from one test
// never show up in another.
class MainWindowTest : public ::testing::Test {
protected:
    // The sample rows are in place before any test body constructs a window on the catalogue's
    // path.
    MainWindowTest() { catalogue.FillSample(); }
    // Resets the stored always-on-top setting to 0, so the StoreOnTop(1) in the on-top test does
    // not reach the tests after it.
    ~MainWindowTest() override { StoreOnTop(0); }

    CTempCatalogue catalogue;
    CPromptRecorder prompt;
    CLaunchRecorder launcher;
};

// A catalogue path that does not exist must raise one error prompt and leave the window usable.
TEST_F(MainWindowTest, MissingCatalogueIsReportedAndTheWindowStillWorks) {
    const QString missing = catalogue.Dir() + "/absent.dat";
    CMainDlg window(prompt, launcher, missing);
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    ASSERT_FALSE(prompt.Requests().empty());
    EXPECT_EQ(prompt.Requests().front().title, "Error Notification");
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.PlayerScreen()->IsPlayerCreated(3));
    // Opening the missing path must not create the file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// The program runs the window through Run(): placing it on top must not end that loop.
TEST_F(MainWindowTest, OnTopSettingTakesEffectAtTheFirstTickOnlyAndTheWindowRunsOn) {
    // The setting is stored before the window is constructed, so the window finds it already set
    // when it starts.
    StoreOnTop(1);
    CMainDlg window(prompt, launcher, catalogue.Path());
    bool onTopBeforeStart = true;
    bool onTopAfterStart = false;
    bool stillRunning = false;
    // A zero-delay single shot fires only once Run() has entered its event loop, so the first flag
    // check sees the window before start-up work has run.
    QTimer::singleShot(0, &window, [&] {
        onTopBeforeStart = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Failing to start ends the loop with -1, so Run() returns and the EXPECT_EQ on 42 fails
        // instead of the test hanging.
        if (!WaitForStart(window)) return window.done(-1);
        onTopAfterStart = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Runs only if the dialog's loop is still going.
        QTimer::singleShot(200, &window, [&] {
            // Changing window flags on a shown Qt widget hides it, so being visible here shows the
            // window came back after the on-top flag was applied.
            stillRunning = window.isVisible();
            window.done(42);
        });
    });
    // Run() returns 42 only if the inner 200 ms timer fired, which proves the loop survived the
    // flag change.
    EXPECT_EQ(window.Run(), 42);
    EXPECT_FALSE(onTopBeforeStart);
    EXPECT_TRUE(onTopAfterStart);
    EXPECT_TRUE(stillRunning);
    // The menu item mirrors the stored setting of 1.
    EXPECT_TRUE(window.Menu()->WindowAction(kCmdAlwaysOnTop)->isChecked());
}

TEST_F(MainWindowTest, ResizingKeepsTheBarAtTheBottomAndTheScreenBesideTheButtons) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    window.resize(700, 500);
    // At 700×500 the bar starts at x 105 and is 585 wide (700 − 105 − 10, a 10-pixel right
    // margin), and it sits its 35 pixels at the foot (500 − 35 = 465).
    EXPECT_EQ(window.TransportBar()->geometry(), QRect(105, 465, 585, 35)) << "under the screen";
    // The screen runs from y 46 down to 460, which is 5 pixels above the bar's top at 465, and
    // matches the bar's x and width.
    EXPECT_EQ(window.PlayerScreen()->geometry(), QRect(105, 46, 585, 414));
    // The status line stays centred over the screen: it moves by half the growth.
    EXPECT_EQ(window.TitleLabel()->geometry(), QRect(179 + (700 - 522) / 2, 20, 240, 19));
    window.resize(522, 403);
    // Back at the base size the label returns to exactly 179, so its offset is relative to that
    // size and not accumulated.
    EXPECT_EQ(window.TitleLabel()->geometry(), QRect(179, 20, 240, 19));
}

TEST_F(MainWindowTest, LeftButtonsCarryTheirTextsAndHelpOpensTheFaq) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    struct Case {
        int command;
        const char* tip;
        const char* text;
        int y;
    };
    // Buttons step down by 43 pixels from y 46. Only the all-channels entry has a text that
    // differs from its tooltip, by its lowercase first letter.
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
    // Help must record exactly one launch, a URL ending in the FAQ page.
    window.Button(kCmdHelp)->click();
    ASSERT_EQ(launcher.Targets().size(), 1u);
    EXPECT_TRUE(launcher.Targets()[0].toString().endsWith("/kvo/kvo_faq.html"));
}

// What a screen reader says: the words on the buttons, the tooltips as descriptions, and the
// volume with its value.
TEST_F(MainWindowTest, ControlsAreNamedAsTheyReadForScreenReaders) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    const std::pair<CSkinButton*, const char*> buttons[] = {
        {window.Button(kCmdBrowse), "Browse"},
        {window.Button(kCmdSearch), "Search"},
        {window.Button(kCmdFavourites), "Favourites"},
        {window.Button(kCmdHistory), "History"},
        {window.Button(kCmdAllChannels), "Channels"},
        {window.Button(kCmdLiveUpdate), "Update"},
        {window.Button(kCmdHelp), "Help"},
        {window.TransportBar()->Button(kCmdPlay), "Play"},
        {window.TransportBar()->Button(kCmdPause), "Pause"},
        {window.TransportBar()->Button(kCmdStop), "Stop"},
        {window.TransportBar()->Button(kCmdMute), "Mute"},
        {window.TransportBar()->Button(kCmdSound), "Sound"},
    };
    // The accessible name is the short button word, not the tooltip; the tooltip becomes the
    // description.
    for (const auto& [button, name] : buttons) {
        ASSERT_NE(button, nullptr) << name;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->role(), QAccessible::Button) << name;
        EXPECT_EQ(face->text(QAccessible::Name), name);
        EXPECT_EQ(face->text(QAccessible::Description), button->toolTip()) << name;
        // A non-empty tooltip is required, otherwise the description check above would pass with
        // both empty.
        EXPECT_FALSE(button->toolTip().isEmpty()) << name;
    }
    QAccessibleInterface* volume =
        QAccessible::queryAccessibleInterface(window.TransportBar()->VolumeSlider());
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->role(), QAccessible::Slider);
    EXPECT_EQ(volume->text(QAccessible::Name), "Volume");
    ASSERT_NE(volume->valueInterface(), nullptr);
    // The volume slider starts at 50.
    EXPECT_EQ(volume->valueInterface()->currentValue().toInt(), 50);
    // The panels inside the window are named groups, not dialogs of their own.
    const std::pair<QWidget*, const char*> panels[] = {
        {window.PlayerScreen(), "Player screen"}, {window.TransportBar(), "Playback controls"}};
    for (const auto& [panel, name] : panels) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(panel);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->role(), QAccessible::Grouping) << name;
        EXPECT_EQ(face->text(QAccessible::Name), name);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Dialog);
}

TEST_F(MainWindowTest, EscapeAndEnterEndTheProgramsDialog) {
    // A new window is built for each key, because the previous key already hid its window.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        CMainDlg window(prompt, launcher, catalogue.Path());
        window.show();
        ASSERT_TRUE(WaitForStart(window));
        QTest::keyClick(&window, key);
        EXPECT_FALSE(window.isVisible()) << key;
    }
}

TEST_F(MainWindowTest, BrowseShowsTheTreeAndTakesInputWhileTheWindowIsDisabled) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    window.Button(kCmdBrowse)->click();
    CQuickBrowseDlg& browse = *window.QuickBrowse();
    EXPECT_TRUE(browse.isVisible());
    // While browsing, the main window is disabled but the browse dialog itself still takes input.
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(browse.isEnabled());

    CBrowseTreeCtrl& tree = *browse.Tree();
    browse_test::Click(tree, browse_test::ItemAt(tree, {"By Country", "France", "France Inter"}));
    // Selecting a station leaf under a category path is what enables Play.
    EXPECT_TRUE(browse.PlayButton()->isEnabled());
    // Escape hides the browse dialog and gives input back to the main window.
    QTest::keyClick(&browse, Qt::Key_Escape);
    EXPECT_FALSE(browse.isVisible());
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(MainWindowTest, BrowseMenuAddsToTheDefaultFavouritesGroup) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    window.Button(kCmdBrowse)->click();
    CBrowseTreeCtrl& tree = *window.QuickBrowse()->Tree();
    const QModelIndex station = browse_test::ItemAt(tree, {"By Genre", "Music", "Schön Radio"});
    // The same station is added twice, yet only one favourite link exists, so a repeat does not
    // add a second row.
    browse_test::ChooseFromMenu(tree, station, "Add to My Favorite");
    browse_test::ChooseFromMenu(tree, station, "Add to My Favorite");
    EXPECT_EQ(catalogue.Count("MyFavourLink"), 1);
    // No prompt appears after either add.
    EXPECT_TRUE(prompt.Requests().empty());  // the tree reports no result

    // Without a group nothing is linked.
    catalogue.Execute("delete from MyFavour");
    // Neither the category node "News" nor a station under it adds a link; the count stays at the
    // earlier 1.
    browse_test::ChooseFromMenu(tree, browse_test::ItemAt(tree, {"By Genre", "News"}),
                                "Add to My Favorite");
    browse_test::ChooseFromMenu(tree,
                                browse_test::ItemAt(tree, {"By Genre", "News", "France Inter"}),
                                "Add to My Favorite");
    EXPECT_EQ(catalogue.Count("MyFavourLink"), 1);
}

TEST_F(MainWindowTest, StartUpListsAllChannelsAndTheButtonsShowThePanelsViews) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    CChannelsListDlg* panel = window.ChannelsPanel();
    EXPECT_EQ(panel->GetListKind(), ListKind::AllChannels);
    EXPECT_EQ(panel->List()->GetItemCount(), 4);  // the sample's live stations
    // The panel is filled at start-up but stays hidden until a button shows it.
    EXPECT_FALSE(panel->isVisible());
    const std::pair<int, int> buttons[] = {{kCmdFavourites, kViewFavourites},
                                           {kCmdHistory, kViewHistory},
                                           {kCmdAllChannels, kViewAllChannels}};
    // Each button shows the panel on its own view and disables the window until HidePanel enables
    // it again.
    for (const auto& [command, view] : buttons) {
        window.Button(command)->click();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->isEnabled());
        EXPECT_EQ(panel->CurrentView(), view);
        EXPECT_FALSE(window.isEnabled());
        panel->HidePanel();
        EXPECT_TRUE(window.isEnabled());
    }
    // Switching views leaves the list's four rows as they were.
    EXPECT_EQ(panel->List()->GetItemCount(), 4);
}

TEST_F(MainWindowTest, ASearchThatListsStationsShowsThemInThePanel) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    // Queued before the click, because clicking Search opens a modal dialog and this timer runs
    // inside that dialog's loop.
    QTimer::singleShot(0, [] {
        auto* search = qobject_cast<CSearchChannelsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        QTest::keyClicks(search->KeywordEdit(), "radio");
        search->Button(kCmdSimpleSearch)->click();
    });
    window.Button(kCmdSearch)->click();
    CChannelsListDlg* panel = window.ChannelsPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(window.isEnabled());
    // The search result replaces the list with a custom query labelled "Search Result".
    EXPECT_EQ(panel->GetListKind(), ListKind::CustomQuery);
    EXPECT_EQ(panel->CustomLabel(), "Search Result");
    EXPECT_EQ(panel->List()->GetItemCount(), 2);  // Radio O'Brien, Schön Radio
    EXPECT_EQ(panel->CurrentView(), kViewSearchResult);
    // Channels after it lists every station again, not the result.
    panel->HidePanel();
    window.Button(kCmdAllChannels)->click();
    // The Channels button reloads all stations rather than keeping the two-row result.
    EXPECT_EQ(panel->GetListKind(), ListKind::AllChannels);
    EXPECT_EQ(panel->List()->GetItemCount(), 4);
    EXPECT_TRUE(prompt.Requests().empty());
}

TEST_F(MainWindowTest, PlayOnAnIdleBarPlaysThePanelsSelection) {
    // Adds station F1, whose stream is a local file path that does not exist.
    catalogue.Insert("Station", {{{"StationSN", "F1"},
                                  {"StationName", "Lost file"},
                                  {"StreamURL", "Z:\\zentavo-f1.wmv"},
                                  {"PlayerTypeSN", "PT1"},
                                  {"IsDeleted", 0}}});
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    // The connection check always reports true, so Play goes on to look at the selection.
    window.TransportBar()->SetConnectionCheck([] { return true; });
    window.TransportBar()->Button(kCmdPlay)->click();
    // With no selection, Play only asks for a channel to be selected.
    EXPECT_EQ(prompt.Texts(), QStringList{kMsgSelectChannel});

    CChannelsListDlg* panel = window.ChannelsPanel();
    // Finds the row whose station-number column is F1 and marks it as selected.
    for (int i = 0; i < panel->List()->GetItemCount(); ++i) {
        if (panel->List()->GetItemText(i, kColStationSN) == "F1")
            panel->List()->SetSelectionMark(i);
    }
    // Clears the earlier prompt, so the next check sees only what the second Play produced.
    prompt.Clear();
    window.TransportBar()->Button(kCmdPlay)->click();
    // The selected station's own address was looked up.
    EXPECT_EQ(prompt.Texts(), QStringList{QString(kMsgLocalFileMissingPrefix) +
                                          "Z:\\zentavo-f1.wmv" + kMsgLocalFileMissingSuffix});
}

}  // namespace

// The welcome page offers "Add a playlist..." only while the catalogue has no station; the link
// opens the Add Playlist dialog.
TEST(MainWindowEmptyCatalogue, TheWelcomePageOffersToAddAPlaylist) {
    CTempCatalogue catalogue;
    catalogue.FillSample();
    CPromptRecorder prompt;
    CLaunchRecorder launcher;
    {
        CMainDlg window(prompt, launcher, catalogue.Path());
        window.show();
        ASSERT_TRUE(app_test::WaitForStart(window));
        // With live stations present, the welcome page hides the add-playlist link.
        EXPECT_FALSE(window.PlayerScreen()->Link(kCmdAddPlaylistLink)->isVisible());
    }
    // Marks every station deleted, so the next window sees an empty catalogue.
    catalogue.Execute("UPDATE Station SET IsDeleted=1");
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(app_test::WaitForStart(window));
    CTextLabel* link = window.PlayerScreen()->Link(kCmdAddPlaylistLink);
    ASSERT_TRUE(link->isVisible());
    QString opened;
    // Runs inside the modal loop that the link click opens; it records the dialog's title and
    // closes it so the click can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->windowTitle();
            dialog->close();
        }
    });
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(opened, "Add Playlist");
    // This test has no fixture destructor, so it resets the on-top setting itself.
    app_test::StoreOnTop(0);
}
