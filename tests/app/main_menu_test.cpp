// The main window's menus and their commands, each chosen through its menu item, with the
// window running in Run() as the program runs it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "app/about_dlg.h"
#include "app/app_texts.h"
#include "app/options_dlg.h"
#include "app/main_dlg.h"
#include "app/main_menu.h"
#include "app/open_url_dlg.h"
#include "app_test_support.h"
#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/user_prompt.h"
#include "playback/player_screen_dlg.h"
#include "playback/transport_bar_dlg.h"
#include "settings/app_settings.h"
#include "skin/skin_button.h"
#include "skin/text_label.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"
#include "support/http_test_server.h"

namespace {

using app_test::StoreOnTop;
using app_test::WaitForStart;
using app_test::WhenModal;

// A menu as text: items by name, "-" for a separator, a sub-menu as "title[items]".
QString Describe(const QList<QAction*>& actions) {
    // Each sub-menu contributes its own text and then its items in brackets, through the same
    // function. A File menu holding Record, a separator and a sub-menu X with item A comes out as
    // "Record, -, X[A]". Texts keep their & marks, so the expected strings must spell them too.
    QStringList parts;
    for (QAction* action : actions) {
        if (action->isSeparator())
            parts << "-";
        else if (action->menu() != nullptr)
            parts << action->text() + "[" + Describe(action->menu()->actions()) + "]";
        else
            parts << action->text();
    }
    // An empty action list gives an empty string.
    return parts.join(", ");
}

// The files the open dialog lists in its folder, once it lists `count` of them (or after 5 s).
QStringList ListedFiles(QFileDialog& dialog, int count) {
    // If the dialog has no child named "listView", a one-item marker list is returned. It can
    // match no expected list, so the test fails instead of using a null view.
    auto* view = dialog.findChild<QAbstractItemView*>("listView");
    if (view == nullptr) return {"no list view"};
    QStringList names;
    (void)QTest::qWaitFor(
        [&] {
            // The list is rebuilt on every poll because rows can appear between polls. qWaitFor
            // returns once the count matches or after 5000 ms. Its result is dropped because the
            // caller compares the names itself.
            names.clear();
            // Rows are read under the folder the view shows, not under the model's root.
            const QModelIndex folder = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(folder); ++row)
                names << view->model()->index(row, 0, folder).data().toString();
            return names.size() == count;
        },
        5000);
    // Sorting makes the comparison independent of the order the model lists files in.
    names.sort();
    return names;
}

// Each test gets a fresh temporary catalogue filled with sample rows, plus recorders for prompts
// and launches. A test adds its own rows before calling MakeWindow.
class MainMenuTest : public testing::Test {
protected:
    MainMenuTest() { catalogue.FillSample(); }
    // Clears the stored on-top value after each test, so the 1 stored by the always-on-top test
    // does not carry into the next window.
    ~MainMenuTest() override { StoreOnTop(0); }

    CMainMenu& Menu() { return *window->Menu(); }
    // Triggers the pop-up or window-menu action for a command id. ASSERT_NE returns from this void
    // helper at once, so a missing action fails the test with the id in the message.
    void Choose(int id, bool fromPopup = false) {
        QAction* action = fromPopup ? Menu().PopupAction(id) : Menu().WindowAction(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // Runs the window as the program does; steps runs inside its loop once it has started.
    // True when the loop was still running afterwards (it then ends with 42).
    bool RunWindow(const std::function<void()>& steps) {
        // The zero-delay timer runs once Run's loop is processing events. If the window never
        // starts, done(-1) ends the loop and the result is false. Otherwise, 100 ms after the
        // steps, visibility is sampled and the loop ends with 42. If a step ends the loop itself,
        // Run returns another code and the result is false.
        bool stillRunning = false;
        // The lambdas capture locals by reference; Run blocks until the loop ends, so those locals
        // are still alive. Both timers take the window as context, so they do not fire after it is
        // gone.
        QTimer::singleShot(0, window.get(), [&] {
            if (!WaitForStart(*window)) return window->done(-1);
            steps();
            QTimer::singleShot(100, window.get(), [&] {
                stillRunning = window->isVisible();
                window->done(42);
            });
        });
        const int result = window->Run();
        return stillRunning && result == 42;
    }
    // The window reads the catalogue at this point, so rows inserted later do not reach it.
    void MakeWindow() { window = std::make_unique<CMainDlg>(prompt, launcher, catalogue.Path()); }

    // Members are destroyed in reverse order, so the window goes first and the recorders it was
    // given outlive it.
    CTempCatalogue catalogue;
    CPromptRecorder prompt;
    CLaunchRecorder launcher;
    std::unique_ptr<CMainDlg> window;
};

TEST_F(MainMenuTest, WindowMenuLosesOpenAndOptionsWhileThePopupsKeepEveryCommand) {
    MakeWindow();
    // The window's menu bar has no Open, Open URL or Options, while the File pop-up has all three.
    // The two sets also differ in the exact texts of their shared items.
    EXPECT_EQ(Describe(Menu().WindowMenu()->actions()),
              "&File[Record, &Add Playlist..., &Playlists..., &TV Guide, Update Programme Guide, -, Free Software Required[Down free Real Player, Download free "
              "Windows Media Player], -, Live Update, Always On Top, -, Exit], "
              "&Help[Zentavo Help, Visit Program Website, -, About]");
    EXPECT_EQ(Describe(Menu().FilePopup()->actions()),
              "Open..., Open URL..., Record, &Add Playlist..., &Playlists..., &TV Guide, Update Programme "
              "Guide, -, Free Software "
              "Required[Download Real Player, Download Windows Media Player], -, Live Update, "
              "Options, Always on top, -, Exit");
    EXPECT_EQ(Describe(Menu().HelpPopup()->actions()),
              "Zentavo Help, Visit Program Website, -, About Zentavo");
    // Only the window-menu item carries a check mark; the pop-up's item is plain.
    EXPECT_TRUE(Menu().WindowAction(kCmdAlwaysOnTop)->isCheckable());
    EXPECT_FALSE(Menu().WindowAction(kCmdAlwaysOnTop)->isChecked());
    EXPECT_FALSE(Menu().PopupAction(kCmdAlwaysOnTop)->isCheckable());
    EXPECT_EQ(Menu().WindowAction(kCmdTvGuide)->shortcut(), QKeySequence("Ctrl+G"));
    // The menu bar sits at the window's top-left and spans its full width.
    EXPECT_EQ(Menu().WindowMenu()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Menu().WindowMenu()->width(), window->width());
}

TEST_F(MainMenuTest, UpdateProgrammeGuideLoadsTheGuideThePlaylistNamedAndKeepsItOnFailure) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Formats a time as XMLTV does, "yyyyMMddHHmmss +0000"; the times passed in are UTC.
    const auto xmltv = [](const QDateTime& t) {
        return t.toString("yyyyMMddHHmmss").toUtf8() + " +0000";
    };
    QFile guide(catalogue.Dir() + "/guide.xml");
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    // The one programme runs from 10 minutes before now to 10 minutes after, so it is current when
    // loaded.
    guide.write("<?xml version=\"1.0\"?>\n<tv><channel id=\"S1.guide\"><display-name>France "
                "Inter</display-name></channel>\n<programme start=\"" + xmltv(now.addSecs(-600)) +
                "\" stop=\"" + xmltv(now.addSecs(600)) +
                "\" channel=\"S1.guide\"><title>Le journal</title></programme>\n</tv>\n");
    guide.close();
    AddGuide(catalogue, "S1", {});  // the playlist's tvg-id
    catalogue.Insert("GuideSource", {{{"Address", guide.fileName()}}});
    MakeWindow();
    // The first update goes through the pop-up and the second through the window menu, so both
    // routes are covered.
    EXPECT_TRUE(RunWindow([&] { Choose(kCmdUpdateGuide, true); }));
    EXPECT_EQ(prompt.Texts(),
              QStringList{"Loaded 1 programme of 1 channel from 1 source."});
    EXPECT_EQ(GuideProgrammeCount(catalogue), 1);

    // A guide that has gone leaves the one loaded before.
    QFile::remove(guide.fileName());
    // With the file removed the second load fails. The single message names the file and ends with
    // the unchanged-guide sentence, and the programme count stays at 1.
    prompt.Clear();
    EXPECT_TRUE(RunWindow([&] { Choose(kCmdUpdateGuide); }));
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts().first().contains(guide.fileName()))
        << prompt.Texts().first().toStdString();
    EXPECT_TRUE(prompt.Texts().first().endsWith("The guide is as it was."));
    EXPECT_EQ(GuideProgrammeCount(catalogue), 1);
}

// Cancel is final: the progress dialog stays up, saying so, until the load has stopped, and
// Update starts no second load meanwhile. The guide's server never answers, so the load is
// still under way whenever the steps come.
TEST_F(MainMenuTest, CancelledGuideUpdateStaysUpUntilItHasStoppedAndNoSecondOneStarts) {
    // A server that never answers keeps the load running for as long as the test needs.
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    server.StaySilent(CHttpTestServer::kAnyPath);
    AddGuide(catalogue, "S1", {});
    catalogue.Insert("GuideSource", {{{"Address", server.Url() + "/guide.xml"}}});
    MakeWindow();
    QString labelAfterCancel;
    bool shownAfterCancel = false;
    QTimer poll;
    poll.setInterval(50);
    // Every 50 ms this checks for a visible progress dialog. On the first hit it stops polling, so
    // the block runs once. It chooses Update again, which must only be refused, then clicks
    // Cancel.
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
        auto* progress = window->findChild<QProgressDialog*>();
        if (progress == nullptr || !progress->isVisible()) return;
        poll.stop();
        Choose(kCmdUpdateGuide);  // while the first runs
        QPushButton* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        // The dialog pointer is captured by value. The zero-delay timer reads the dialog after the
        // click's handling has returned to the event loop, and it is dropped if the dialog is
        // deleted first.
        QTimer::singleShot(0, progress, [&, progress] {
            shownAfterCancel = progress->isVisible();
            labelAfterCancel = progress->labelText();
        });
    });
    EXPECT_TRUE(RunWindow([&] {
        poll.start();
        Choose(kCmdUpdateGuide);
    }));
    EXPECT_TRUE(shownAfterCancel);
    EXPECT_EQ(labelAfterCancel, "Cancelling...");
    // The refusal comes first because the second Update was chosen before Cancel was clicked. The
    // cancellation message follows and names the address.
    EXPECT_EQ(prompt.Texts(), QStringList({"A programme guide is being loaded already.",
                                           server.Url() + "/guide.xml: cancelled. The guide is "
                                                          "as it was."}));
    // Nothing was loaded before the cancelled load, so the guide stays empty.
    EXPECT_EQ(GuideProgrammeCount(catalogue), 0);
}

TEST_F(MainMenuTest, PagesOpenInTheBrowserAndOptionsSetsTheQuestionAndTheTimeShiftLimit) {
    MakeWindow();
    // Every web target is the vendor base plus a page path. The download and website commands are
    // checked from both menus, and help only from the pop-up, where it opens the local help file
    // as a file URL.
    const QString site = CAppSettings::VendorPageUrl("");
    const struct {
        int id;
        bool fromPopup;
        QString target;
    } cases[] = {
        {kCmdRealDownload, false, site + "/kvo/kvo_download_real.html"},
        {kCmdWmpDownload, false, site + "/kvo/kvo_download_wmp.html"},
        {kCmdRealDownload, true, site + "/kvo/kvo_download_real.html"},
        {kCmdWmpDownload, true, site + "/kvo/kvo_download_wmp.html"},
        {kCmdWebsite, false, site + "/kvo/index.html"},
        {kCmdWebsite, true, site + "/kvo/index.html"},
        {kCmdHelpContents, true,
         QUrl::fromLocalFile(window->Settings().LocalHelpPath()).toString()},
    };
    for (const auto& c : cases) {
        // Each choice must add a launch, and the newest one is compared, so earlier launches do
        // not matter.
        Choose(c.id, c.fromPopup);
        ASSERT_FALSE(launcher.Targets().empty());
        EXPECT_EQ(launcher.Targets().back().toString(), c.target);
    }
    // The launch count before Options, so the test can show Options opens nothing.
    const std::size_t opened = launcher.Targets().size();
    // Options opens its dialog: the question before replacing what plays, unticked and
    // confirmed, and the time-shift limit are stored; Cancel leaves the settings as they were.
    ASSERT_TRUE(window->Settings().GetAskBeforeReplacing());
    // The handler is set before the command, and the settings are checked only after Choose
    // returns. The dialog shows the defaults, 30 minutes and 1024 MiB, and a limit of 0 MiB is
    // accepted.
    app_test::WhenModal<COptionsDlg>([](COptionsDlg* options) {
        EXPECT_EQ(options->TimeShiftMinutesBox()->value(), 30);
        EXPECT_EQ(options->TimeShiftMiBBox()->value(), 1024);
        options->AskBeforeReplacingBox()->setChecked(false);
        options->TimeShiftMinutesBox()->setValue(90);
        options->TimeShiftMiBBox()->setValue(0);
        options->accept();
    });
    Choose(kCmdOptions, true);
    EXPECT_FALSE(window->Settings().GetAskBeforeReplacing());
    EXPECT_EQ(window->Settings().GetTimeShiftMinutes(), 90);
    EXPECT_EQ(window->Settings().GetTimeShiftMiB(), 0);
    // The second dialog opens showing the stored values. Its changes are then discarded by
    // reject().
    app_test::WhenModal<COptionsDlg>([](COptionsDlg* options) {
        EXPECT_FALSE(options->AskBeforeReplacingBox()->isChecked());
        EXPECT_EQ(options->TimeShiftMiBBox()->value(), 0);
        options->AskBeforeReplacingBox()->setChecked(true);
        options->TimeShiftMiBBox()->setValue(512);
        options->reject();
    });
    Choose(kCmdOptions, true);
    EXPECT_FALSE(window->Settings().GetAskBeforeReplacing());
    EXPECT_EQ(window->Settings().GetTimeShiftMiB(), 0);
    EXPECT_EQ(launcher.Targets().size(), opened);
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

// Options turns the notices of new songs off and on again; the choice outlasts the program
// (a new start reads it from the machine store), and Cancel changes nothing.
TEST_F(MainMenuTest, OptionsTurnsTheSongNoticesOffAndOn) {
    MakeWindow();
    ASSERT_TRUE(window->Settings().GetSongNotices());
    // Reads a fresh settings object from the machine store, so it gives what a new start would
    // see, not the window's in-memory copy.
    auto storedNotices = [this] {
        CMachineStore store;
        CAppSettings stored(store, launcher);
        stored.Load();
        return stored.GetSongNotices();
    };
    // The notices start on, so false comes first. Each pass expects the box to show the previous
    // choice, the opposite of the one being made.
    for (const bool wanted : {false, true}) {
        WhenModal<COptionsDlg>([wanted](COptionsDlg* options) {
            EXPECT_EQ(options->SongNoticesBox()->isChecked(), !wanted);
            options->SongNoticesBox()->setChecked(wanted);
            options->accept();
        });
        Choose(kCmdOptions, true);
        EXPECT_EQ(window->Settings().GetSongNotices(), wanted);
        EXPECT_EQ(storedNotices(), wanted);
    }
    // Unticking and then cancelling leaves both the window's setting and the stored one on.
    WhenModal<COptionsDlg>([](COptionsDlg* options) {
        options->SongNoticesBox()->setChecked(false);
        options->reject();
    });
    Choose(kCmdOptions, true);
    EXPECT_TRUE(window->Settings().GetSongNotices());
    EXPECT_TRUE(storedNotices());
}

TEST_F(MainMenuTest, AlwaysOnTopTogglesWindowCheckMarkAndSettingWithoutEndingTheLoop) {
    // Stored before the window is made, so the check mark is set from it at start.
    StoreOnTop(1);
    MakeWindow();
    QAction* item = Menu().WindowAction(kCmdAlwaysOnTop);
    EXPECT_TRUE(item->isChecked()) << "checked from the setting at start";
    std::vector<std::tuple<bool, bool, bool, bool>> seen;  // flag, check, setting, visible
    // Changing a Qt widget's window flags hides it, so a true visibility means the window showed
    // itself again after each toggle.
    auto record = [&] {
        seen.emplace_back(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                          item->isChecked(), window->Settings().GetOnTop(), window->isVisible());
    };
    EXPECT_TRUE(RunWindow([&] {
        Choose(kCmdAlwaysOnTop);
        record();
        Choose(kCmdAlwaysOnTop);
        record();
        Choose(kCmdAlwaysOnTop, true);  // the pop-up's item keeps no check mark of its own
        record();
    }));
    using T = std::tuple<bool, bool, bool, bool>;
    // Starting from on, the toggles go off, on, off. The pop-up's item flips the state even though
    // it shows no check mark.
    EXPECT_EQ(seen, std::vector<T>({T{false, false, false, true}, T{true, true, true, true},
                                    T{false, false, false, true}}));
    EXPECT_FALSE(Menu().PopupAction(kCmdAlwaysOnTop)->isChecked());

    // The store afterwards holds 0, the state left by the last toggle.
    CMachineStore store;
    auto key = store.OpenKey("SOFTWARE\\Quorvane\\Zentavo");
    ASSERT_TRUE(key);
    EXPECT_EQ(RegDataToDword(key->QueryValue("ontop").data), 0u);
}

TEST_F(MainMenuTest, ExitEndsTheLoopAsTheCloseBoxDoes) {
    MakeWindow();
    bool ran = false;
    // ran shows the window had started, so the Rejected result really came from Exit.
    QTimer::singleShot(0, window.get(), [&] {
        if (!WaitForStart(*window)) return;
        ran = true;
        Choose(kCmdExit, true);
    });
    EXPECT_EQ(window->Run(), QDialog::Rejected);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainMenuTest, RightClicksOpenTheFileAndHelpPopups) {
    MakeWindow();
    // The window is shown outside Run, since only event delivery is needed here.
    window->show();
    ASSERT_TRUE(WaitForStart(*window));
    // On the player screen's welcome page and on the window's own background.
    for (QWidget* area :
         {static_cast<QWidget*>(window->PlayerScreen()), static_cast<QWidget*>(window.get())}) {
        const QPoint at(2, 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
        // The event goes to the child at the point, if there is one, as a real click would. Both
        // the player screen's page and the bare window open only the File pop-up.
        QApplication::sendEvent(area->childAt(at) != nullptr ? area->childAt(at) : area, &click);
        EXPECT_TRUE(Menu().FilePopup()->isVisible());
        EXPECT_FALSE(Menu().HelpPopup()->isVisible());
        // Closed before the next area is clicked, so the next visibility checks start fresh.
        Menu().FilePopup()->close();
    }

    // A context event on the title label opens the Help pop-up instead.
    QContextMenuEvent onTitle(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              window->TitleLabel()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window->TitleLabel(), &onTitle);
    EXPECT_TRUE(Menu().HelpPopup()->isVisible());
    EXPECT_FALSE(Menu().FilePopup()->isVisible());
    Menu().HelpPopup()->close();
}

TEST_F(MainMenuTest, AboutShowsTheProductAndItsLinksOpenMailAndWeb) {
    MakeWindow();
    // With every launch failing, each link click leads to its own prompt.
    launcher.SetResult(false);  // no mail program and no browser: each link says so
    QStringList texts;
    QColor background;
    WhenModal<CAboutDlg>([&](CAboutDlg* about) {
        // Label texts and the colour are read while the dialog still exists.
        for (QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
        background = about->palette().color(QPalette::Window);
        for (int id :
             {CAboutDlg::kSupportLinkId, CAboutDlg::kSalesLinkId, CAboutDlg::kWebsiteLinkId}) {
            CTextLabel* link = about->Link(id);
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
        }
        about->accept();
    });
    Choose(kCmdAbout);
    EXPECT_TRUE(texts.contains("Zentavo"));
    EXPECT_TRUE(texts.contains("Version 2.0 Build 160"));
    EXPECT_TRUE(texts.contains("Technical Support:"));
    EXPECT_TRUE(texts.contains("Sales Support:"));
    EXPECT_TRUE(texts.contains("Website Address:"));
    EXPECT_EQ(background, QColor(181, 211, 211));
    // The launches follow the click order: support mail, sales mail, website. The support address
    // is shown as a label, and the sales address differs from it.
    ASSERT_EQ(launcher.Targets().size(), 3u);
    EXPECT_EQ(launcher.Targets()[0].scheme(), "mailto");
    EXPECT_TRUE(texts.contains(launcher.Targets()[0].path()));
    EXPECT_EQ(launcher.Targets()[1].scheme(), "mailto");
    EXPECT_NE(launcher.Targets()[1], launcher.Targets()[0]);
    EXPECT_EQ(launcher.Targets()[2].toString(), CAppSettings::VendorPageUrl(""));
    EXPECT_EQ(prompt.Texts(), QStringList({"We are unable to locate your default e-mail program.",
                                           "We are unable to locate your default e-mail program.",
                                           "We are unable to locate your default browser."}));
}

TEST_F(MainMenuTest, OpenUrlStaysOpenOnAnEmptyFieldAndCancelPlaysNothing) {
    MakeWindow();
    bool stayedOpen = false;
    QString title;
    // Accepting with an empty field leaves the dialog open and shows a prompt. The following
    // reject closes it, so nothing is played.
    WhenModal<COpenURLDlg>([&](COpenURLDlg* dialog) {
        title = dialog->windowTitle();
        dialog->AddressField()->clear();
        dialog->accept();
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    Choose(kCmdOpenUrl, true);
    EXPECT_EQ(title, "Open URL");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompt.Texts(), QStringList{"Please enter a url address to play, or click Cancel "
                                          "to close this dialog."});
    EXPECT_TRUE(window->TransportBar()->State().m_bIdle);
}

TEST_F(MainMenuTest, OpenOffersEveryMediaTypeAndRefusesAnExtensionInCapitals) {
    // Song.WMA has a capitalised media extension, and README has no extension at all.
    QTemporaryDir dir;
    const QString song = dir.path() + "/Song.WMA";
    // Opening a QFile for writing creates the empty file. The temporary closes it again.
    QFile(song).open(QIODevice::WriteOnly);
    QFile(dir.path() + "/README").open(QIODevice::WriteOnly);
    MakeWindow();
    QStringList filters;
    QString selected;
    QStringList listedByMedia, listedByAll;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        dialog->selectFile(song);  // before the file name field takes the focus
        // The first filter already lists Song.WMA, so the dialog's matching ignores case.
        // Accepting it then brings "Unsupported media type!" and nothing plays.
        listedByMedia = ListedFiles(*dialog, 1);
        // value(3) gives an empty filter instead of failing if fewer than four filters exist.
        dialog->selectNameFilter(filters.value(3));
        listedByAll = ListedFiles(*dialog, 2);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides its accept()
    });
    Choose(kCmdOpenFile, true);
    const QStringList expected = {
        "Media files (all types) (*.asf *.wmv *.wma *.rm *.ram *.ra *.avi *.smi *.smil *.mp3 "
        "*.wav *.mp2 *.mpa *.mkv *.mka)",
        "Windows Media file (*.asf *.wmv *.wma)",
        "Real Media files (*.rm *.ram *.ra *.avi *.smi *.smil)", "All Files (*)"};
    EXPECT_EQ(filters, expected);
    EXPECT_EQ(selected, expected[0]);
    EXPECT_EQ(listedByMedia, QStringList{"Song.WMA"}) << "README is no media file";
    EXPECT_EQ(listedByAll, QStringList({"README", "Song.WMA"}))
        << "all files, with or without a dot";
    EXPECT_EQ(prompt.Texts(), QStringList{"Unsupported media type!"});
    EXPECT_TRUE(window->TransportBar()->State().m_bIdle);
}

TEST_F(MainMenuTest, LiveUpdateFromTheButtonAndTheMenuAsksTheVendorSite) {
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    // Every path gets the same version document. The variable is set before the window is made and
    // removed only after both checks.
    server.Answer(CHttpTestServer::kAnyPath, 200, R"(<kvo version="020"/>)");
    qputenv("ZENTAVO_VENDOR_URL", server.Url().toLatin1());
    MakeWindow();
    // Forcing the connection check true keeps the outcome independent of the machine's network.
    window->TransportBar()->SetConnectionCheck([] { return true; });
    // The button and the menu item each send one request to the same path, and each gets the same
    // up-to-date prompt.
    window->Button(kCmdLiveUpdate)->click();
    Choose(kCmdMenuLiveUpdate);
    qunsetenv("ZENTAVO_VENDOR_URL");
    EXPECT_EQ(prompt.Texts(), QStringList({"Zentavo is up to date!", "Zentavo is up to date!"}));
    EXPECT_EQ(server.Paths(), QStringList({"/kvo/kvo_up.xml", "/kvo/kvo_up.xml"}));
}

}  // namespace
