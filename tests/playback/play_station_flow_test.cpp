/*
 * Tests CPlayStationFlow, which takes a station code, a typed address or an archive programme and
 * looks it up in a temporary catalogue. It drives a screen double that logs each call as a string
 * such as "open 1 address online", a host double and a prompt recorder. The flow writes to a
 * shared CPlaybackState. Between plays the tests set its idle flag back, so the next play is not
 * taken as replacing a running one and no question comes. The archive tests add a guide with a
 * catch-up source, then wait on the event loop for the flow's follow-on plays.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "platform/user_prompt.h"
#include "playback/internet_connection.h"
#include "playback/play_station_flow.h"
#include "playback/playback_state.h"
#include "player_screen_double.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"

namespace {

// Every answer the flow asks of the host comes from a public field the test can set, and every
// action the flow asks for only increments a counter.
class CFlowHostDouble final : public CPlayFlowHost {
public:
    bool connected = true;
    bool wmpRegistered = true;
    bool realRegistered = true;
    bool muted = false;
    int volume = 50;
    int workerStarts = 0;
    int playingButtons = 0;

    bool IsInternetConnected() const override { return connected; }
    bool EnsureWMPRegistered() override { return wmpRegistered; }
    bool EnsureRealRegistered() override { return realRegistered; }
    void StartStatusWorker() override { ++workerStarts; }
    void ShowPlayingButtons() override { ++playingButtons; }
    bool IsMuted() const override { return muted; }
    int VolumePosition() const override { return volume; }
};

// Builds one Station row from code, name, stream address and player code, in that order.
CTempCatalogue::Row Station(const char* sn, const char* name, const char* url, const char* type) {
    return {{"StationSN", sn}, {"StationName", name}, {"StreamURL", url}, {"PlayerTypeSN", type}};
}

class PlayStationFlowTest : public ::testing::Test {
protected:
    // The rows cover a mixed-case code and address, an empty player code, a blank inside an
    // address, ftp, UNC and drive-letter addresses, a quote in a code, and two rows sharing one
    // code.
    PlayStationFlowTest() {
        catalogue.Insert("Station",
                         {Station("WMP1", "Radio Swiss Jazz", "HTTP://radio.example/jazz", "pt2"),
                          Station("RM1", "Real Talk", "rtsp://radio.example/talk", ""),
                          Station("GAP", "Blank Radio", "http://radio.example/ my stream", "PT2"),
                          Station("FTP", "Old Archive", "ftp://files.example/a.mp3", "PT2"),
                          Station("UNC", "Share", "\\\\server\\clip.wmv", "PT2"),
                          Station("LOC", "Home Video", "C:\\Media\\clip.wmv", "PT2"),
                          Station("O'K", "Quote FM", "mms://radio.example/quote", "PT2"),
                          Station("TWO", "Twin A", "http://radio.example/a", "PT2"),
                          Station("TWO", "Twin B", "http://radio.example/b", "PT2")});
    }

    int HistoryRows() { return catalogue.Count("History"); }

    CTempCatalogue catalogue;
    CPromptRecorder prompt;
    // Members are built in declaration order, so the catalogue file exists before db opens its
    // path, and the flow gets references to the objects declared above it.
    CClientDBManager db{catalogue.Path(), CataloguePassword(), prompt};
    CPlaybackState state;
    CPlayerScreenDouble screen;
    CFlowHostDouble host;
    CPlayStationFlow flow{state, db, screen, host, prompt, nullptr};
};

// The code "wmp1" matches the row "WMP1" regardless of case, and player code "pt2" selects player
// 1. The calls go in order: page 4, open online, mute off because host.muted is false, then volume
// 50 from the host. The state keeps the code as it was typed.
TEST_F(PlayStationFlowTest, PlaysAStationAndRecordsItInTheHistory) {
    EXPECT_EQ(flow.PlayStation("wmp1"), 0);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
    EXPECT_EQ(screen.calls, QStringList({"page 4", "open 1 HTTP://radio.example/jazz online",
                                         "mute 1 off", "volume 1 50"}));
    EXPECT_EQ(state.StationSN(), "wmp1");
    EXPECT_EQ(state.StationName(), "Radio Swiss Jazz");
    EXPECT_EQ(state.m_nPlayerType, 1);
    EXPECT_EQ(state.m_bIdle, 0);
    EXPECT_EQ(host.workerStarts, 1);
    EXPECT_EQ(host.playingButtons, 1);
    EXPECT_EQ(HistoryRows(), 1);
    EXPECT_TRUE(screen.IsPlayerCreated(1));
}

// The recorder is cleared before each case so each message is checked alone. The checks after the
// loop show that no case touched the screen, the idle flag or the history.
TEST_F(PlayStationFlowTest, RefusedStationsGiveTheirOwnMessageAndChangeNothing) {
    struct Case {
        const char* code;
        QString message;
    };
    const Case cases[] = {
        {"NONE", "Cannot find such station in database!"},
        {"FTP", "The online URL link is not valid!"},
        {"UNC", "The online URL link is not valid!"},
        {"LOC", "Cannot find the local file: C:\\Media\\clip.wmv!\tPlease try again!"},
    };
    for (const Case& c : cases) {
        prompt.Clear();
        EXPECT_EQ(flow.PlayStation(c.code), 0);
        EXPECT_EQ(prompt.Texts(), QStringList({c.message})) << c.code;
    }
    EXPECT_TRUE(screen.calls.isEmpty());
    EXPECT_EQ(state.m_bIdle, 1);
    EXPECT_EQ(HistoryRows(), 0);
}

TEST_F(PlayStationFlowTest, CodesAndAddressesAreTakenLiterally) {
    flow.PlayStation("RM1");  // empty player code: RealPlayer
    EXPECT_TRUE(screen.calls.contains("open 2 rtsp://radio.example/talk online"));

    // The idle flag is set back so that this play does not ask whether to replace the one before.
    state.m_bIdle = 1;
    flow.PlayStation("GAP");  // blanks removed from the address
    EXPECT_TRUE(screen.calls.contains("open 1 http://radio.example/mystream online"));

    state.m_bIdle = 1;
    flow.PlayStation("O'K");  // a quote in the code is searched for, not obeyed
    EXPECT_TRUE(screen.calls.contains("open 1 mms://radio.example/quote online"));
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

// Both "TWO" rows match. The user is told once, and the row inserted first, Twin A, is played.
TEST_F(PlayStationFlowTest, DuplicatedCodePlaysTheFirstAfterSayingSo) {
    flow.PlayStation("TWO");
    EXPECT_EQ(prompt.Texts(),
              QStringList({"find multi-stations in database, will play the first selected one"}));
    EXPECT_EQ(state.StationName(), "Twin A");
}

// Playing the current station again returns 1, only shows a page and writes no second history row.
// The page is 4 while no video is shown and 1 once m_bVideoShown is set, and a lower-case code
// still counts as the same station.
TEST_F(PlayStationFlowTest, ReplayingTheCurrentStationShowsItsPageWithoutAskingOrRecording) {
    flow.PlayStation("WMP1");
    screen.calls.clear();
    EXPECT_EQ(flow.PlayStation("WMP1"), 1);
    EXPECT_EQ(screen.calls, QStringList({"page 4"}));
    state.m_bVideoShown = 1;
    flow.PlayStation("wmp1");
    EXPECT_EQ(screen.calls.last(), "page 1");
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_EQ(HistoryRows(), 1);
}

// A queued No leaves the screen, the station and the button count as they were. A queued Yes stops
// player 1 before the new station opens on player 2, and adds a second history row.
TEST_F(PlayStationFlowTest, AnotherStationIsPlayedOnlyAfterTheUserAgrees) {
    flow.PlayStation("WMP1");
    screen.calls.clear();
    prompt.QueueAnswer(PromptAnswer::No);
    EXPECT_EQ(flow.PlayStation("RM1"), 0);
    EXPECT_EQ(prompt.Texts(), QStringList({"Player is playing a media now. Would you like to stop "
                                           "it and play the new one?"}));
    EXPECT_TRUE(screen.calls.isEmpty());
    EXPECT_EQ(state.StationSN(), "WMP1");
    EXPECT_EQ(host.playingButtons, 1);

    prompt.QueueAnswer(PromptAnswer::Yes);
    flow.PlayStation("RM1");
    ASSERT_GE(screen.calls.size(), 3);
    EXPECT_EQ(screen.calls.mid(0, 3),
              QStringList({"stop 1", "page 4", "open 2 rtsp://radio.example/talk online"}));
    EXPECT_EQ(state.StationSN(), "RM1");
    EXPECT_EQ(HistoryRows(), 2);
}

// The last argument of StartPlayback marks a local file. A local play writes no history row; an
// online one writes a row whose StationSN is the address itself.
TEST_F(PlayStationFlowTest, LocalFilesAreNotRecordedTypedAddressesAre) {
    flow.StartPlayback("/media/clip.wmv", "clip", "/media/clip.wmv", 1, true);
    EXPECT_EQ(HistoryRows(), 0);
    state.m_bIdle = 1;
    flow.StartPlayback("http://typed.example/live", "Media", "http://typed.example/live", 1, false);
    EXPECT_EQ(HistoryRows(), 1);
    auto history = db.OpenRecordset(TableCode::History, "select * from history");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->GetFieldValue("StationSN").toString(), "http://typed.example/live");
}

TEST_F(PlayStationFlowTest, AnAddressIsNamedAfterItsStationElseAfterItsHostAndFile) {
    catalogue.Insert("Station", {{{"StationSN", "DEL"},
                                  {"StationName", "Gone FM"},
                                  {"StreamURL", "http://radio.example/gone"},
                                  {"PlayerTypeSN", "PT2"},
                                  {"IsDeleted", "1"}}});
    const struct {
        const char* address;
        const char* name;
        bool serverMayRename;
    } cases[] = {
        {"HTTP://radio.example/jazz", "Radio Swiss Jazz", false},
        {"mms://radio.example/quote", "Quote FM", false},
        {"http://radio.example/gone", "radio.example/gone", true},  // deleted: not offered
        {"http://cdn.example:8000/live/stream.mp3?key=1", "cdn.example/stream.mp3", true},
        {"http://cdn.example/", "cdn.example", true},
        {"http://q.example/it's.mp3", "q.example/it's.mp3", true},
    };
    for (const auto& c : cases) {
        state.m_bIdle = 1;
        flow.PlayAddress(c.address);
        EXPECT_EQ(state.StationName(), c.name) << c.address;
        EXPECT_EQ(state.URL(), c.address);
        EXPECT_EQ(bool(state.m_bNameFromAddress), c.serverMayRename) << c.address;
    }
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
}

TEST_F(PlayStationFlowTest, PosixPathsAndFileUrlsPlayAsLocalFiles) {
    const QString clip = catalogue.Dir() + "/my clip.wmv";  // a blank of the file's own
    QFile(clip).open(QIODevice::WriteOnly);
    const QByteArray url = QUrl::fromLocalFile(clip).toEncoded();
    catalogue.Insert("Station", {Station("PSX", "Home", clip.toUtf8().constData(), "PT2"),
                                 Station("URL", "Home", url.constData(), "PT2"),
                                 Station("GONE", "Gone", "file:///nothing/here.wmv", "PT2")});
    // A path containing a blank, and its encoded file URL, both open as local with the address as
    // stored and leave no history row.
    flow.PlayStation("PSX");
    EXPECT_TRUE(screen.calls.contains("open 1 " + clip + " local"));
    state.m_bIdle = 1;
    flow.PlayStation("URL");
    EXPECT_TRUE(screen.calls.contains("open 1 " + QString(url) + " local"));
    EXPECT_EQ(HistoryRows(), 0);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();

    state.m_bIdle = 1;
    // A file URL to a missing file gets the local-file message quoting the URL as stored.
    flow.PlayStation("GONE");
    EXPECT_EQ(prompt.Texts(), QStringList({"Cannot find the local file: "
                                           "file:///nothing/here.wmv!\tPlease try again!"}));
}

// m_nPlayCount goes up only for plays that reach a player, including a repeat of the same station
// after a failure.
TEST_F(PlayStationFlowTest, EveryPlayHandedToAPlayerCountsAsANewPlay) {
    flow.PlayStation("RM1");
    EXPECT_EQ(state.m_nPlayCount, 1);
    state.m_bIdle = 1;  // it failed; the same station is played again
    flow.PlayStation("RM1");
    EXPECT_EQ(state.m_nPlayCount, 2);
    host.connected = false;  // refused before a player is reached
    flow.PlayStation("RM1");
    EXPECT_EQ(state.m_nPlayCount, 2);
}

// An empty file cannot be opened as the catalogue. LoadLookupTables fails and reports once, with
// the error title and the path. A later online play still opens, adds no second report for the
// history and leaves the file empty.
TEST(PlayStationFlow, ACatalogueThatCannotBeOpenedIsReportedOnceNotAgainForTheHistory) {
    CTempCatalogue catalogue;
    const QString empty = catalogue.Dir() + "/empty.dat";
    QFile(empty).open(QIODevice::WriteOnly);
    CPromptRecorder prompt;
    CClientDBManager db{empty, CataloguePassword(), prompt};
    EXPECT_FALSE(db.LoadLookupTables());  // start-up: the user is told
    ASSERT_EQ(prompt.Requests().size(), 1u);
    EXPECT_EQ(prompt.Requests().front().title, "Error Notification");
    EXPECT_TRUE(prompt.Texts().first().contains(empty));

    CPlaybackState state;
    CPlayerScreenDouble screen;
    CFlowHostDouble host;
    CPlayStationFlow flow{state, db, screen, host, prompt, nullptr};
    flow.StartPlayback("http://typed.example/live", "Media", "http://typed.example/live", 1, false);
    EXPECT_EQ(prompt.Requests().size(), 1u) << prompt.Texts().join('|').toStdString();
    EXPECT_TRUE(screen.calls.contains("open 1 http://typed.example/live online"));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

// When muted, the volume call that follows the mute in an unmuted play is left out, so the mute is
// the last screen call.
TEST_F(PlayStationFlowTest, MutedBarKeepsTheNewStreamMuted) {
    host.muted = true;
    flow.PlayStation("WMP1");
    EXPECT_EQ(screen.calls.last(), "mute 1 on");
}

// A failed registration returns 0 with no message. With registration working but no host
// creatable, player 1 gives two messages and player 2 gives one. The screen receives no call
// anywhere in this test.
TEST_F(PlayStationFlowTest, PlayerThatCannotBeMadeReadyStopsTheFlow) {
    host.wmpRegistered = false;  // the registration step has told the user already
    EXPECT_EQ(flow.PlayStation("WMP1"), 0);
    EXPECT_TRUE(prompt.Texts().isEmpty());

    host.wmpRegistered = true;
    screen.canCreateHosts = false;
    flow.PlayStation("WMP1");
    ASSERT_EQ(prompt.Texts().size(), 2);
    EXPECT_EQ(prompt.Texts().first(), "Not able to create WMP controler");
    prompt.Clear();
    flow.PlayStation("RM1");
    EXPECT_EQ(prompt.Texts(), QStringList({"failed to load rm control"}));
    EXPECT_TRUE(screen.calls.isEmpty());
}

// The connection is checked before any lookup or message, so an offline play leaves both the
// recorder and the screen empty.
TEST_F(PlayStationFlowTest, NoConnectionMeansNoPlayAndNoMessage) {
    host.connected = false;
    EXPECT_EQ(flow.PlayStation("WMP1"), 0);
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_TRUE(screen.calls.isEmpty());
}

}  // namespace

// With the flag set, only the value 0x20 itself gives false. 0x22, which contains it, still gives
// true, and a clear flag gives false whatever the value.
TEST(InternetConnection, OnlyTheExactOfflineValueCountsAsOffline) {
    EXPECT_TRUE(IsConnectedState(true, 0x02));
    EXPECT_TRUE(IsConnectedState(true, 0x22));  // offline bit among others: still connected
    EXPECT_FALSE(IsConnectedState(true, 0x20));
    EXPECT_FALSE(IsConnectedState(false, 0x02));
}

namespace {

// A programme played from the archive is named after the station and the programme; at its
// end the next programme follows from the archive, and the station live once the guide
// reaches the present. A programme the archive does not keep is refused with a reason.
// The station chosen live while one of its archive programmes plays replaces the programme,
// after the question (before, it was taken for the station already playing: nothing changed).
TEST_F(PlayStationFlowTest, TheStationLiveReplacesItsOwnArchiveProgramme) {
    // The guide entry ended an hour ago, and catch-up mode "append" adds the source to the stream
    // address, so PlayArchive can play it. The name joins station and programme with an en dash.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const GuideProgramme earlier{now.addSecs(-7200), now.addSecs(-3600), "Earlier", "", "", ""};
    AddGuide(catalogue, "WMP1", {{earlier.start, earlier.stop, "Earlier", ""}});
    catalogue.Execute(
        "UPDATE StationGuide SET CatchupMode = 'append', CatchupSource = '?from={utc}' "
        "WHERE StationSN = 'WMP1'");
    flow.PlayArchive("WMP1", earlier);
    ASSERT_EQ(state.StationName(), "Radio Swiss Jazz \u2013 Earlier");

    screen.calls.clear();
    prompt.QueueAnswer(PromptAnswer::Yes);
    // The same code now asks first, because an archive programme is not the station live. The
    // queued Yes lets the station replace the programme.
    flow.PlayStation("WMP1");
    EXPECT_EQ(prompt.Texts().size(), 1) << "the question comes";
    EXPECT_TRUE(screen.calls.contains("open 1 HTTP://radio.example/jazz online"))
        << screen.calls.join('|').toStdString();
    EXPECT_EQ(state.StationName(), "Radio Swiss Jazz");
}

// Live on the time-shift bar over an archive programme: the station live replaces it without
// the question (the user asked for exactly that); over the station live it does nothing.
TEST_F(PlayStationFlowTest, LiveOverAnArchiveProgrammePlaysTheStationWithoutAsking) {
    // PlayStationLive stops player 1 first, then opens the live address and clears m_bArchive and
    // m_bIdle without asking. Called again over the station live, it makes no call.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const GuideProgramme earlier{now.addSecs(-7200), now.addSecs(-3600), "Earlier", "", "", ""};
    AddGuide(catalogue, "WMP1", {{earlier.start, earlier.stop, "Earlier", ""}});
    catalogue.Execute(
        "UPDATE StationGuide SET CatchupMode = 'append', CatchupSource = '?from={utc}' "
        "WHERE StationSN = 'WMP1'");
    flow.PlayArchive("WMP1", earlier);
    ASSERT_EQ(state.m_bArchive, 1);

    screen.calls.clear();
    flow.PlayStationLive();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
    EXPECT_EQ(screen.calls.value(0), "stop 1") << screen.calls.join('|').toStdString();
    EXPECT_TRUE(screen.calls.contains("open 1 HTTP://radio.example/jazz online"))
        << screen.calls.join('|').toStdString();
    EXPECT_EQ(state.StationName(), "Radio Swiss Jazz");
    EXPECT_EQ(state.m_bArchive, 0);
    EXPECT_EQ(state.m_bIdle, 0);

    screen.calls.clear();
    flow.PlayStationLive();
    EXPECT_TRUE(screen.calls.isEmpty()) << screen.calls.join('|').toStdString();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
}

TEST_F(PlayStationFlowTest, AnArchivePlayGoesOnWithTheNextProgrammeThenLive) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime first = now.addSecs(-3 * 3600);
    const QDateTime second = first.addSecs(3600);
    const QDateTime third = second.addSecs(3600);
    // Three consecutive hour-long programmes reach an hour past now, and one entry is nine days
    // old. An archive address appends "?from=" with the start in epoch seconds; a start at
    // 1700000000 gives "jazz?from=1700000000".
    AddGuide(catalogue, "WMP1",
             {{first, second, "First", ""},
              {second, third, "Second", ""},
              {third, now.addSecs(3600), "On now", ""},
              {now.addDays(-9), now.addDays(-9).addSecs(60), "Long ago", ""}});
    catalogue.Execute(
        "UPDATE StationGuide SET CatchupMode = 'append', CatchupSource = '?from={utc}' "
        "WHERE StationSN = 'WMP1'");
    const auto archive = [](const QDateTime& start) {
        return QStringLiteral("open 1 HTTP://radio.example/jazz?from=%1 online")
            .arg(start.toSecsSinceEpoch());
    };

    flow.PlayArchive("WMP1", {first, second, "First", "", "", ""});
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
    EXPECT_TRUE(screen.calls.contains(archive(first))) << screen.calls.join('|').toStdString();
    EXPECT_EQ(state.StationName(), "Radio Swiss Jazz \u2013 First");
    EXPECT_EQ(HistoryRows(), 1);

    screen.calls.clear();
    screen.playState = 8;  // media ended
    // The follow-on play runs from the event loop, so the test waits for screen calls instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.calls.isEmpty(); }, 5000));
    EXPECT_TRUE(screen.calls.contains(archive(second))) << screen.calls.join('|').toStdString();
    EXPECT_EQ(state.StationName(), "Radio Swiss Jazz \u2013 Second");
    EXPECT_TRUE(prompt.Texts().isEmpty()) << "nothing asks to replace the ended programme";

    screen.calls.clear();
    // The next follow-on reaches the programme running now, so the station live plays instead of a
    // third archive address.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.calls.isEmpty(); }, 5000));
    EXPECT_TRUE(screen.calls.contains("open 1 HTTP://radio.example/jazz online"))
        << screen.calls.join('|').toStdString();
    EXPECT_EQ(state.StationName(), "Radio Swiss Jazz");

    screen.calls.clear();
    // More than a second with no call shows that the live play starts no further follow-on.
    QTest::qWait(1200);
    EXPECT_TRUE(screen.calls.isEmpty())
        << "live plays on: " << screen.calls.join('|').toStdString();

    // An entry nine days back falls outside what the archive keeps, so it is refused with a reason
    // and nothing is played.
    flow.PlayArchive("WMP1",
                     {now.addDays(-9), now.addDays(-9).addSecs(60), "Long ago", "", "", ""});
    EXPECT_EQ(prompt.Texts(),
              QStringList{"This programme is not in the station's archive (any more)."});
}

}  // namespace
