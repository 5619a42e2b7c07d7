/*
 * These tests drive the main window on a real X server and skip without one. Each test builds a
 * window over a temporary catalogue, with recorders for prompts and launches, and waits for it to
 * start. It then acts through the transport bar, the menus, the guide list, the open dialogs or
 * the keyboard. Results are mostly read from the title label's status line, which always starts
 * with a blank while playing, and from History rows and recorded prompts. Media comes from a local
 * HTTP server over clips made by ffmpeg, so waits run up to 30 s.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/app_texts.h"
#include "app/main_dlg.h"
#include "app/main_menu.h"
#include "app/media_opener.h"
#include "app/open_url_dlg.h"
#include "app/splash_dlg.h"
#include "app_test_support.h"
#include "guide/ui/guide_dlg.h"
#include "mychannels/channels_list_dlg.h"
#include "platform/launcher.h"
#include "platform/user_prompt.h"
#include "playback/player_screen_dlg.h"
#include "playback/station_recorder.h"
#include "playback/time_shift_bar.h"
#include "playback/transport_bar_dlg.h"
#include "player/player_constants.h"
#include "player/player_control_base.h"
#include "player/wmp_viewer.h"
#include "settings/app_settings.h"
#include "skin/text_label.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"
#include "support/test_environment.h"
#include "test_http_server.h"
#include "test_media.h"

// The main window on a real X server: exact window placement, and stations that really play
// from a server on 127.0.0.1. The first wait for playing is an assertion: when nothing plays,
// every later step would wait out its own time-out (a player repair alone may take a minute).
namespace {

using app_test::WaitForStart;
using app_test::WhenModal;

class MainWindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp skips the test body, and the catalogue is filled only when the test
        // runs.
        if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
        catalogue.FillSample();
    }

    CTempCatalogue catalogue;
    CPromptRecorder prompt;
    CLaunchRecorder launcher;
};

TEST_F(MainWindowDisplayTest, SplashFollowsTheWindowUntilTheCatalogueHasLoaded) {
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.move(40, 30);
    window.show();
    EXPECT_EQ(window.TitleLabel()->text(), " Zentavo ");
    EXPECT_EQ(window.windowTitle(), "Zentavo");
    ASSERT_TRUE(window.Splash()->isVisible());
    // At start the splash sits 150 pixels right of and below the window frame's top-left.
    EXPECT_EQ(window.Splash()->pos(), window.frameGeometry().topLeft() + QPoint(150, 150));
    const QPoint before = window.Splash()->pos();
    window.move(90, 70);
    // The short wait lets the move be handled before the splash is measured. A move of (50, 40)
    // moves the splash by the same amount.
    QTest::qWait(50);
    EXPECT_EQ(window.Splash()->pos() - before, QPoint(50, 40)) << "dragged by the window's travel";

    ASSERT_TRUE(WaitForStart(window));
    EXPECT_FALSE(window.Splash()->isVisible());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(window.PlayerScreen()->IsPlayerCreated(3)) << "the blank page comes with the start";
    // After start the splash is hidden and no longer follows the window.
    const QPoint splashAt = window.Splash()->pos();
    window.move(10, 10);
    EXPECT_EQ(window.Splash()->pos(), splashAt);
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

TEST_F(MainWindowDisplayTest, StationPlaysStopsAndADeadOneIsReportedOnce) {
    // A clip long enough to be still playing however slow the machine is.
    const QString clip = test_media::LongPath(test_media::Kind::Wmv);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    CTestHttpServer server(test_media::Dir());
    ASSERT_TRUE(server.Start());
    // The port comes from UnusedPort, so connecting to this address fails.
    const QString deadUrl = QString("http://127.0.0.1:%1/gone.wmv").arg(UnusedPort());
    catalogue.Insert("Station",
                     {{{"StationSN", "LIVE"},
                       {"StationName", "Loopback TV"},
                       {"PlayerTypeSN", "PT2"},
                       {"StreamURL", server.Url("/media/" + QFileInfo(clip).fileName())}},
                      {{"StationSN", "DEAD"},
                       {"StationName", "Gone FM"},
                       {"PlayerTypeSN", "PT2"},
                       {"StreamURL", deadUrl}}});

    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    CTransportBarDlg* bar = window.TransportBar();
    bar->SetConnectionCheck([] { return true; });
    CTextLabel* title = window.TitleLabel();

    bar->PlayStation("LIVE");
    // The line for a playing station is a blank, the station name and ", Playing". A play also
    // adds one History row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return title->text() == " Loopback TV, Playing"; }, 30000))
        << title->text().toStdString();
    EXPECT_EQ(window.PlayerScreen()->CurrentPage(), 1);
    EXPECT_EQ(catalogue.Count("History"), 1);

    // Stop returns the line to the idle text, with its leading blank.
    bar->OnCommand(kCmdStop);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return title->text() == " Please select one station!"; }, 10000))
        << title->text().toStdString();

    bar->PlayStation("DEAD");
    const QString failure = "Channel Gone FM is not available now! Please try again later!";
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompt.Texts().contains(failure); }, 30000));
    // Right after the message the line has no leading blank; the next poll finds the player
    // idle and writes the usual line.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return title->text() == "Please select one station!"; }, 5000));
    EXPECT_EQ(window.PlayerScreen()->CurrentPage(), 0);
    // The 1.5 s wait lets further polls run. The failure must not be reported again, and the
    // leading blank must come back.
    QTest::qWait(1500);
    EXPECT_EQ(prompt.Texts().count(failure), 1) << prompt.Texts().join(" | ").toStdString();
    EXPECT_EQ(title->text(), " Please select one station!");
}

// Yesterday's programme chosen in the station's Guide list plays from the station's archive:
// the address made from the playlist's template is one the server has (else it answers 404
// and the play fails), and the play is named after the station and the programme. The
// time-shift bar spans the programme, and its Live plays the station live in its place.
TEST_F(MainWindowDisplayTest, APastProgrammeChosenInTheGuideListPlaysFromTheArchive) {
    const QString clip = test_media::LongPath(test_media::Kind::Wmv);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The programme starts 26 hours ago and lasts 1800 s. Its archive file is named from the start
    // in epoch seconds and the duration, to match the {utc}-{duration} template; a start of 1000
    // would give news-1000-1800.wmv. Both archive names are links to the one clip.
    const QDateTime start = now.addSecs(-26 * 3600);
    const QDateTime stop = start.addSecs(1800);
    QTemporaryDir archive;
    ASSERT_TRUE(QFile::link(
        clip, archive.filePath(QStringLiteral("news-%1-1800.wmv").arg(start.toSecsSinceEpoch()))));
    ASSERT_TRUE(QFile::link(clip, archive.filePath("live.wmv")));
    CTestHttpServer server(archive.path());
    ASSERT_TRUE(server.Start());
    catalogue.Insert("Station", {{{"StationSN", "ARCH"},
                                  {"StationName", "Archive TV"},
                                  {"PlayerTypeSN", "PT2"},
                                  {"StreamURL", server.Url("/media/live.wmv")}}});
    // Two programmes: the past one to play from the archive, and a current one titled "Now".
    AddGuide(
        catalogue, "ARCH",
        {{start, stop, "Yesterday's news", ""}, {now.addSecs(-600), now.addSecs(600), "Now", ""}});
    // The catch-up template is the server's address, and 2 catch-up days cover a programme 26
    // hours old.
    catalogue.Execute("UPDATE StationGuide SET CatchupMode = 'default', CatchupSource = '" +
                      server.Url("/media/news-{utc}-{duration}.wmv") +
                      "', CatchupDays = 2 WHERE StationSN = 'ARCH'");

    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    bool chosen = false;
    // The first row is the past programme, and its fourth column must read "Catch-up". Return
    // plays it.
    WhenModal<CGuideDlg>([&](CGuideDlg* guide) {
        guide->List()->setCurrentItem(guide->List()->topLevelItem(0));
        chosen = guide->List()->topLevelItem(0)->text(3) == "Catch-up";
        QTest::keyClick(guide->List(), Qt::Key_Return);
    });
    // ShowGuide opens the guide dialog that the handler above acts on.
    window.ChannelsPanel()->ShowGuide("ARCH", "Archive TV");
    EXPECT_TRUE(chosen);
    CTextLabel* title = window.TitleLabel();
    // The line names the programme that plays, never what the guide has on the station now
    // (before, "... Playing \u2014 Now").
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return title->text().startsWith(" Archive TV \u2013 Yesterday's news, Playing"); },
        30000))
        << title->text().toStdString();
    // A few polls later the line must still name the programme, not the guide's current one.
    QTest::qWait(1500);  // a few polls of the status line
    EXPECT_FALSE(title->text().contains(QStringLiteral("\u2014 Now"))) << title->text().toStdString();
    EXPECT_EQ(window.PlayerScreen()->CurrentPage(), 1);

    // The bar spans the archive's recording of the programme (the served clip's 30 s).
    CTimeShiftBar* timeShift = window.TransportBar()->TimeShiftBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return timeShift->isVisible(); }, 5000));
    // The slider spans the clip's 30 s, and the label shows a position between 00:00 and 00:29.
    EXPECT_EQ(timeShift->Slider()->maximum(), 30);
    EXPECT_TRUE(QRegularExpression("^00:[0-2]\\d / 00:30$")
                    .match(timeShift->BehindLabel()->text())
                    .hasMatch())
        << timeShift->BehindLabel()->text().toStdString();
    // After one Right press the position must reach at least 10 within 3 s.
    QTest::keyClick(timeShift->Slider(), Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return timeShift->Slider()->value() >= 10; }, 3000))
        << timeShift->Slider()->value();

    // Live plays the station's own stream, and the line names the station again.
    QTest::mouseClick(timeShift->LiveButton(), Qt::LeftButton);
    // Live again: the line names the station, and then what the guide has on it now.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return title->text().startsWith(" Archive TV, Playing"); }, 30000))
        << title->text().toStdString();
    // The station's own stream here is a file with an end: nothing to shift in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timeShift->isVisible(); }, 5000));
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(" | ").toStdString();
}

// A File menu as the user opens it: its items are brought up to date first.
QAction* OpenedRecordItem(QMenu* menu) {
    // Popping the menu up runs its updates, so enabled and checked are current. The action found
    // is the one whose data is kCmdRecord, or null if none is. The caller hides the menu again.
    menu->popup(QPoint(20, 20));
    QAction* record = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toInt() == kCmdRecord) record = action;
    return record;
}

TEST_F(MainWindowDisplayTest, RecordFromTheFileMenuAndStopFromThePlayersMenu) {
    const QString clip = test_media::LongPath(test_media::Kind::Mp3);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    CTestHttpServer server(test_media::Dir());
    ASSERT_TRUE(server.Start());
    // The user's Music and Videos folders are pointed into the sandbox, and the recording is
    // looked for under Music.
    const QString music = test_env::SandboxDir() + "/record-menu/Music";
    ASSERT_TRUE(test_env::SetUserMediaFolders(music, music + "/../Videos"));
    catalogue.Insert("Station",
                     {{{"StationSN", "RADIO"},
                       {"StationName", "Radio One"},
                       {"PlayerTypeSN", "PT2"},
                       {"StreamURL", server.Url("/icy/" + QFileInfo(clip).fileName())}}});

    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    CTextLabel* title = window.TitleLabel();
    QMenu* popup = window.Menu()->FilePopup();
    QAction* record = OpenedRecordItem(popup);
    ASSERT_NE(record, nullptr);
    // Record is disabled while nothing plays.
    EXPECT_FALSE(record->isEnabled()) << "nothing plays yet";
    popup->hide();

    window.TransportBar()->PlayStation("RADIO");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return title->text().startsWith(" Radio One, Playing"); }, 30000))
        << title->text().toStdString();
    // Recording becomes possible only some time after play starts, so this waits for it before
    // opening the menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.TransportBar()->CanRecord(); }, 10000));
    record = OpenedRecordItem(popup);
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(record->isChecked());
    record->trigger();
    popup->hide();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return title->text().startsWith(" Radio One, Playing, Recording 0:0"); }, 5000))
        << title->text().toStdString();
    // The tooltip holds the whole line without its leading blank.
    EXPECT_EQ(title->toolTip(), title->text().trimmed()) << "the whole line, however narrow";

    // The window menu's File menu is the parent of its Record action. Its item is checked while
    // recording, just like the pop-up's.
    auto* windowFile = qobject_cast<QMenu*>(window.Menu()->WindowAction(kCmdRecord)->parent());
    EXPECT_TRUE(OpenedRecordItem(windowFile)->isChecked());
    windowFile->hide();

    // Three seconds of recording, so the file can exceed the 2 s checked at the end.
    QTest::qWait(3000);
    CPlayerViewerBase* host = window.PlayerScreen()->WMPViewer();
    bool checkedInPlayerMenu = false;
    // The player's own menu lists Record as enabled and checked. If several entries match, the
    // last one decides.
    for (const PlayerMenuItem& item : host->ContextMenuItems())
        if (item.id == kMenuRecord) checkedInPlayerMenu = item.enabled && item.checked;
    EXPECT_TRUE(checkedInPlayerMenu);
    host->ActOnMenuItem(kMenuRecord);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString line = title->text();
            return line.startsWith(" Radio One, Playing") && !line.contains("Recording");
        },
        5000))
        << title->text().toStdString();

    // Exactly one file, named after the station and a blank. Its length is polled for up to 10 s
    // after the stop.
    const QStringList files = QDir(music + "/Zentavo").entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("Radio One ")) << files.first().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return test_media::ProbeFile(music + "/Zentavo/" + files.first()).seconds > 2.0; },
        10000));
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(" | ").toStdString();
}

TEST_F(MainWindowDisplayTest, LocalFileFromTheCommandLinePlaysWithoutAHistoryRow) {
    const QString clip = test_media::LongPath(test_media::Kind::Wmv);
    ASSERT_FALSE(clip.isEmpty());
    CMainDlg window(prompt, launcher, catalogue.Path());
    // The request is set before show, so the clip plays as the window starts. A local file adds no
    // History row.
    LaunchRequest request;
    request.target = LaunchRequest::Target::File;
    request.text = clip;
    window.SetLaunchRequest(request);
    window.show();
    // completeBaseName drops only the last extension, so the line names the clip without its type.
    const QString expected = " " + QFileInfo(clip).completeBaseName() + ", Playing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.TitleLabel()->text() == expected; }, 30000))
        << window.TitleLabel()->text().toStdString();
    EXPECT_EQ(catalogue.Count("History"), 0);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(" | ").toStdString();
}

TEST_F(MainWindowDisplayTest, OpenPlaysAChosenFileAndOpenUrlATypedAddressWithAHistoryRow) {
    const QString clip = test_media::LongPath(test_media::Kind::Wmv);
    ASSERT_FALSE(clip.isEmpty());
    CTestHttpServer server(test_media::Dir());
    ASSERT_TRUE(server.Start());
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    CTextLabel* title = window.TitleLabel();

    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(clip);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides its accept()
    });
    // The file is chosen through the pop-up's Open; a local file again adds no row.
    window.Menu()->PopupAction(kCmdOpenFile)->trigger();
    const QString fileLine = " " + QFileInfo(clip).completeBaseName() + ", Playing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return title->text() == fileLine; }, 30000))
        << title->text().toStdString();
    EXPECT_EQ(catalogue.Count("History"), 0);

    const QString url = server.Url("/media/" + QFileInfo(clip).fileName());
    WhenModal<COpenURLDlg>([&](COpenURLDlg* dialog) {
        dialog->AddressField()->setText(url);
        dialog->accept();
    });
    // Yes with "Don't ask again" ticked: replace what plays, and stop asking.
    prompt.SetCheckBoxAnswer(true);
    window.Menu()->PopupAction(kCmdOpenUrl)->trigger();
    // An address outside the catalogue is named after its host and file.
    const QString urlLine = " 127.0.0.1/" + QFileInfo(clip).fileName() + ", Playing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return title->text() == urlLine; }, 30000))
        << title->text().toStdString();
    EXPECT_EQ(catalogue.Count("History"), 1);
    EXPECT_EQ(prompt.Texts(), QStringList{"Player is playing a media now. Would you like to stop "
                                          "it and play the new one?"});
    ASSERT_FALSE(prompt.Requests().empty());
    EXPECT_EQ(prompt.Requests().back().checkBoxText, "Don't ask again");
    EXPECT_FALSE(window.Settings().GetAskBeforeReplacing());

    // The next switch goes without a question.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(clip);
        static_cast<QDialog*>(dialog)->accept();
    });
    // With the question off, this switch brings no new prompt, so the count stays 1.
    window.Menu()->PopupAction(kCmdOpenFile)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return title->text() == fileLine; }, 30000))
        << title->text().toStdString();
    EXPECT_EQ(prompt.Texts().size(), 1) << prompt.Texts().join(" | ").toStdString();
}

// F11 in the window shows the picture full screen; F11, F or Escape there return it. Escape
// while a recording runs asks before it ends the program.
TEST_F(MainWindowDisplayTest, FullScreenKeysAndEscapeWhileRecording) {
    // A radio, sent as it plays: there is always more of it to record.
    const QString radio = test_media::LongPath(test_media::Kind::Mp3);
    ASSERT_FALSE(radio.isEmpty());
    CTestHttpServer server(test_media::Dir());
    ASSERT_TRUE(server.Start());
    CMainDlg window(prompt, launcher, catalogue.Path());
    window.show();
    ASSERT_TRUE(WaitForStart(window));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    // PlayAddress plays the address directly, without a dialog.
    window.Opener().PlayAddress(server.Url("/icy/" + QFileInfo(radio).fileName()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.TitleLabel()->text().contains("Playing"); }, 30000))
        << window.TitleLabel()->text().toStdString();
    CPlayerControlBase* control = nullptr;
    // The last visible player control among the screen's children is the one acted on.
    for (auto* candidate : window.PlayerScreen()->findChildren<CPlayerControlBase*>())
        if (candidate->isVisible()) control = candidate;
    ASSERT_NE(control, nullptr);

    // Each round enters full screen with F11 on the window and leaves with one of the three keys
    // on the picture. Entering is waited for; leaving is checked at once.
    for (Qt::Key leave : {Qt::Key_F11, Qt::Key_F, Qt::Key_Escape}) {
        QTest::keyClick(&window, Qt::Key_F11);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->IsFullScreen(); }, 5000)) << leave;
        QTest::keyClick(control, leave);
        EXPECT_FALSE(control->IsFullScreen()) << leave;
    }
    // With the picture focused, F asks for full screen too.
    QTest::keyClick(control, Qt::Key_F);
    EXPECT_TRUE(control->IsFullScreen());
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(control->IsFullScreen());
    EXPECT_TRUE(window.isVisible()) << "Escape in full screen only leaves it";

    // Recording must have started before Escape is pressed; if not, the recorded prompts show why.
    window.TransportBar()->ToggleRecording();
    ASSERT_TRUE(window.TransportBar()->Recorder().IsRecording())
        << prompt.Texts().join(" | ").toStdString();
    prompt.Clear();
    // The answer is queued before the key, because the question is asked while the key is handled.
    // No keeps the window and the recording; Yes closes the window and stops the recording.
    prompt.QueueAnswer(PromptAnswer::No);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(prompt.Texts(), QStringList{"A recording is running. Stop it and quit?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.TransportBar()->Recorder().IsRecording());
    prompt.QueueAnswer(PromptAnswer::Yes);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.TransportBar()->Recorder().IsRecording());
}

}  // namespace
