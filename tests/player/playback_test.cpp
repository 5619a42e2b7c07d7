// Both player hosts playing real media through libmpv: from a local file and over HTTP, the
// transport and sound round trips, status texts, and how failures are reported.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "player/media_engine.h"
#include "player/rm_player_wrapper.h"
#include "player/rm_viewer.h"
#include "player/wmp_player_ex.h"
#include "player/wmp_viewer.h"
#include "player_fixture.h"

using namespace player_test;
using test_media::Kind;

namespace {

// Short host names used in parameterised test names and in traces.
const char* HostName(HostKind kind) {
    return kind == HostKind::Wmp ? "Wmp" : "Rm";
}

// The kind passed must be the one the host was made with, or the static_cast picks the wrong type.
CPlayerControlBase& Control(CPlayerViewerBase& host, HostKind kind) {
    if (kind == HostKind::Wmp) return static_cast<CWMPViewer&>(host).Player();
    return static_cast<CRMViewer&>(host).Player();
}

// One playback case: which host, which media kind, and whether the file is fetched from the test
// server or opened as a local path.
struct PlayCase {
    HostKind host;
    Kind media;
    bool overHttp;
};

// Builds a name gtest accepts by turning dots in the file name into underscores. For example, a
// file x.wmv over HTTP on the Wmp host gives Wmp_x_wmv_http.
std::string PlayCaseName(const testing::TestParamInfo<PlayCase>& info) {
    const QString file = test_media::FileName(info.param.media).replace('.', '_');
    return std::string(HostName(info.param.host)) + "_" + file.toStdString() +
           (info.param.overHttp ? "_http" : "_local");
}

// Every combination: 2 hosts x 4 media kinds x 2 transports = 16 cases, with the host varying
// slowest.
std::vector<PlayCase> AllPlayCases() {
    std::vector<PlayCase> cases;
    for (HostKind host : {HostKind::Wmp, HostKind::Rm})
        for (Kind media : {Kind::Wmv, Kind::Wma, Kind::Mp3, Kind::Rm})
            for (bool overHttp : {false, true}) cases.push_back({host, media, overHttp});
    return cases;
}

}  // namespace

// A precondition for every other test here: an engine can be created at all.
TEST(MediaEngineTest, CanBeCreatedWithoutVideoOrSound) {
    EXPECT_TRUE(CMediaEngine::CanCreate());
}

class PlaysMediaTest : public testing::TestWithParam<PlayCase> {};

TEST_P(PlaysMediaTest, ReachesPlayingWithoutErrors) {
    const PlayCase& c = GetParam();
    // Long clips: "playing" cannot be over before a busy machine gets to look.
    const QString path = test_media::LongPath(c.media);
    // An empty path means the clip could not be made, so the case stops instead of opening
    // nothing.
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not make the clip";
    auto host = MakeHost(c.host, HeadlessEngine());
    // Over HTTP only the file name is sent, since the server serves the media folder. Open's
    // second argument is true for a local path and false for a remote address.
    if (c.overHttp)
        host->Open(Server().Url("/media/" + QFileInfo(path).fileName()), false);
    else
        host->Open(path, true);

    // On time-out the message shows the state number and status text actually reached.
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }))
        << "state " << host->GetPlayState() << ", status " << host->GetStatusText().toStdString();
    // A good source must leave the error count at 0.
    EXPECT_EQ(host->GetErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, PlaysMediaTest, testing::ValuesIn(AllPlayCases()), PlayCaseName);

class HostRoundTripTest : public testing::TestWithParam<HostKind> {};

// The state numbers differ by host: paused is 2 for Wmp and 4 for Rm, stopped is 1 and 0, and
// playing is 3 for both.
TEST_P(HostRoundTripTest, PauseStopMuteAndVolume) {
    const HostKind kind = GetParam();
    auto host = MakeHost(kind, HeadlessEngine());
    // A long clip, so that it cannot reach its end between the steps on a slow machine.
    host->Open(test_media::LongPath(Kind::Wmv), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    EXPECT_EQ(host->GetStatusText(), "Playing");

    host->Pause();
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == PausedState(kind); }));
    EXPECT_EQ(host->GetStatusText(), "Paused");

    host->Play();
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));

    host->SetMute(true);
    EXPECT_TRUE(host->GetMute());
    host->SetMute(false);
    EXPECT_FALSE(host->GetMute());

    // The volume is read back from where each control keeps it: the Wmp player's settings object,
    // or the Rm player itself.
    host->SetVolume(37);
    int volume = -1;
    if (kind == HostKind::Wmp)
        volume = static_cast<CWMPViewer&>(*host).Player().Settings()->GetVolume();
    else
        volume = static_cast<CRMViewer&>(*host).Player().GetVolume();
    EXPECT_EQ(volume, 37);

    host->Stop();
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == StoppedState(kind); }));
    // A stopped Windows Media Player says so; a stopped RealPlayer host says nothing.
    EXPECT_EQ(host->GetStatusText(), kind == HostKind::Wmp ? "Stopped" : "");

    // Play after stop starts the same address again.
    host->Play();
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    // No error may be counted over the whole round trip, the restart included.
    EXPECT_EQ(host->GetErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostRoundTripTest, testing::Values(HostKind::Wmp, HostKind::Rm),
                         [](const auto& info) { return std::string(HostName(info.param)); });

// Both hosts are tested in one test, with the plain MP3 clip rather than the long one, so that
// playback reaches its end.
TEST(PlayerEndTest, MediaThatPlaysToItsEndIsNoError) {
    for (HostKind kind : {HostKind::Wmp, HostKind::Rm}) {
        SCOPED_TRACE(HostName(kind));
        // The clip must exist in the media folder before the server is asked for /media/clip.mp3.
        ASSERT_FALSE(test_media::Path(Kind::Mp3).isEmpty());
        auto host = MakeHost(kind, HeadlessEngine());
        // States are read as each change is published, so a short-lived one is never missed
        // however late the test gets to run.
        QList<int> states;
        auto record = [&] {
            const int state = host->GetPlayState();
            // Only changes are kept: reading 3, 3, 1 is stored as 3, 1.
            if (states.isEmpty() || states.back() != state) states << state;
        };
        QObject watcher;
        // The watcher object is the connection's context. It is declared after host, so it is
        // destroyed first and the connection ends before the host goes.
        QObject::connect(&Control(*host, kind).Engine(), &CMediaEngine::StatusChanged, &watcher,
                         record);
        host->Open(Server().Url("/media/clip.mp3"), false);
        ASSERT_TRUE(WaitFor([&] {
            // record is also called from the poll, so the current state is caught even when no
            // signal came.
            record();
            // Requiring that playing was seen keeps a stopped state reached without ever playing
            // from passing.
            return states.contains(PlayingState()) && host->GetPlayState() == StoppedState(kind);
        })) << "states seen: "
            << testing::PrintToString(std::vector<int>(states.begin(), states.end()));
        // The Windows Media Player reports "media ended" before it counts as stopped.
        if (kind == HostKind::Wmp) {
            EXPECT_TRUE(states.contains(8));
        }
        EXPECT_EQ(host->GetErrorCount(), 0);
    }
}

// Sound is turned on here, unlike HeadlessEngine's default. By the test's name, playback must
// reach playing with no error whether or not the machine has a sound device.
TEST(PlayerSoundTest, PlaysSoundWithOrWithoutASoundDevice) {
    CMediaEngineOptions options = HeadlessEngine();
    options.audio = true;
    auto host = MakeHost(HostKind::Wmp, options);
    host->SetMute(true);  // a test makes no noise
    host->Open(test_media::LongPath(Kind::Mp3), true);
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    EXPECT_EQ(host->GetErrorCount(), 0);
}

// Radio stations often give a playlist whose entry is the stream itself.
TEST(PlaylistTest, PlaysThePlaylistsEntryAndReportsADeadOneOnce) {
    const QString clip = test_media::LongPath(Kind::Mp3);
    ASSERT_FALSE(clip.isEmpty());
    // Writes a one-entry extended M3U into the media folder so the shared server can serve it.
    // Truncate replaces a list left from an earlier run.
    auto writeList = [](const QString& name, const QString& entry) {
        QFile file(test_media::Dir() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("#EXTM3U\n" + entry + "\n").toUtf8());
    };
    writeList("good.m3u", Server().Url("/media/" + QFileInfo(clip).fileName()));
    writeList("dead.m3u", Server().Url("/media/gone.mp3"));

    auto host = MakeHost(HostKind::Wmp, HeadlessEngine());
    host->Open(Server().Url("/media/good.m3u"), false);
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    EXPECT_EQ(host->GetErrorCount(), 0);

    // The dead list points at a file the server does not have.
    host->Open(Server().Url("/media/dead.m3u"), false);
    int count = 0;
    // count keeps the first non-zero read, because reading the count again returns 0.
    ASSERT_TRUE(WaitFor([&] { return (count = host->GetErrorCount()) != 0; }));
    EXPECT_EQ(count, 1);
    // The pause gives a repeated report time to arrive. Reading 0 afterwards shows the dead entry
    // was counted only once.
    QTest::qWait(300);
    EXPECT_EQ(host->GetErrorCount(), 0);
}

// Out-of-range volumes are clamped to 0..100: 250 becomes 100 and -5 becomes 0.
TEST(PlayerVolumeTest, LevelsOutsideTheRangeAreClamped) {
    auto host = MakeHost(HostKind::Wmp, HeadlessEngine());
    auto& settings = *static_cast<CWMPViewer&>(*host).Player().Settings();
    host->SetVolume(250);
    EXPECT_EQ(settings.GetVolume(), 100);
    host->SetVolume(-5);
    EXPECT_EQ(settings.GetVolume(), 0);
}

// Addresses that cannot play, each reported once by the Windows Media Player host.
struct BadSource {
    // Used as the test-name suffix.
    const char* name;
    // A function rather than a string, so each address is built when the test runs, once the
    // server is running or an unused port can be found.
    std::function<QString()> url;
};

class BadSourceTest : public testing::TestWithParam<BadSource> {};

// For Wmp, the first non-zero read is 1 and the next read is 0, so one failure is delivered once.
// The state must not be playing.
TEST_P(BadSourceTest, WmpCountsTheFailureOnce) {
    auto host = MakeHost(HostKind::Wmp, HeadlessEngine());
    host->Open(GetParam().url(), false);
    int count = 0;
    ASSERT_TRUE(WaitFor([&] { return (count = host->GetErrorCount()) != 0; }));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(host->GetErrorCount(), 0);
    EXPECT_NE(host->GetPlayState(), PlayingState());
}

// For Rm, reading does not clear the count: after 600 ms it still reads at least 1 and the status
// text stays empty. Opening a new address resets the count to 0 at once, before the new source
// plays.
TEST_P(BadSourceTest, RmIndicatorStaysUntilANewAddress) {
    auto host = MakeHost(HostKind::Rm, HeadlessEngine());
    host->Open(GetParam().url(), false);
    ASSERT_TRUE(WaitFor([&] { return host->GetErrorCount() >= 1; }));
    QTest::qWait(600);
    EXPECT_GE(host->GetErrorCount(), 1);
    EXPECT_EQ(host->GetStatusText(), "");

    host->Open(test_media::LongPath(Kind::Mp3), true);
    EXPECT_EQ(host->GetErrorCount(), 0);
    EXPECT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
}

// Five addresses, each built at run time: a port nothing listens on, a path the server lacks, an
// unknown scheme, a file that is not media, and a path with no file.
INSTANTIATE_TEST_SUITE_P(
    Sources, BadSourceTest,
    testing::Values(
        BadSource{"DeadPort",
                  [] { return QStringLiteral("http://127.0.0.1:%1/a.wmv").arg(UnusedPort()); }},
        BadSource{"NotFound", [] { return Server().Url("/media/missing.wmv"); }},
        BadSource{"UnknownProtocol", [] { return QStringLiteral("zzproto://127.0.0.1/a.wmv"); }},
        BadSource{"NotMedia", [] { return test_media::NotMediaPath(); }},
        BadSource{"MissingFile", [] { return test_media::Dir() + "/nothing-here.wmv"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two failures arrive before the host reads its count. The player's own queue shows 2, the host
// reports 2 in a single read, and the next read gives 0.
TEST(WmpErrorQueueTest, TwoFailuresBetweenReadsCountTwoOnce) {
    auto host = MakeHost(HostKind::Wmp, HeadlessEngine());
    auto& player = static_cast<CWMPViewer&>(*host).Player();
    const QString dead = QStringLiteral("http://127.0.0.1:%1/a.wmv").arg(UnusedPort());
    host->Open(dead, false);
    // The player's error queue is polled directly. It does not clear when read, so it can be
    // waited on from 1 to 2 without losing either value.
    ASSERT_TRUE(WaitFor([&] { return player.Errors()->GetErrorCount() == 1; }));
    host->Open(Server().Url("/media/missing.wmv"), false);
    ASSERT_TRUE(WaitFor([&] { return player.Errors()->GetErrorCount() == 2; }));
    EXPECT_EQ(host->GetErrorCount(), 2);
    EXPECT_EQ(host->GetErrorCount(), 0);
}

// The /stall/ address sends nothing. The time-out is 2000 and the wait allows 4 x 2000 = 8000.
TEST(StallTest, SilentSourceEndsAsAnErrorWithinTheTimeOut) {
    const int timeoutMs = 2000;
    for (HostKind kind : {HostKind::Wmp, HostKind::Rm}) {
        SCOPED_TRACE(HostName(kind));
        // Called so the clip exists in the media folder; the returned path is not needed.
        test_media::Path(Kind::Wmv);
        auto host = MakeHost(kind, HeadlessEngine(timeoutMs));
        host->Open(Server().Url("/stall/clip.wmv"), false);
        int count = 0;
        // Well before the default time-out, and ended by the engine's own watchdog rather than
        // by the network layer's slower time-out (no clock reading that a busy machine upsets).
        ASSERT_TRUE(WaitFor([&] { return (count = host->GetErrorCount()) != 0; }, 4 * timeoutMs));
        EXPECT_EQ(count, 1);
        // The reason kept in the engine status shows that the stall, not some other failure, ended
        // it.
        EXPECT_EQ(Control(*host, kind).Engine().Status().lastError,
                  "the source stopped sending data");
        EXPECT_NE(host->GetPlayState(), PlayingState());
    }
}

// /stall-half/ sends part of the clip and then goes silent, so playback first reaches playing with
// no error.
TEST(StallTest, StreamThatStopsSendingWhilePlayingEndsAsAnError) {
    const int timeoutMs = 2000;
    ASSERT_FALSE(test_media::Path(Kind::Mp3).isEmpty());
    auto host = MakeHost(HostKind::Wmp, HeadlessEngine(timeoutMs));
    host->Open(Server().Url("/stall-half/clip.mp3"), false);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    EXPECT_EQ(host->GetErrorCount(), 0);
    // Half the clip plays (about 1.5 s), then the watchdog ends the silent stream.
    int count = 0;
    // The wait allows 4 x 2000 = 8000 for the watchdog to end the stream.
    ASSERT_TRUE(WaitFor([&] { return (count = host->GetErrorCount()) != 0; }, 4 * timeoutMs));
    EXPECT_EQ(count, 1);
    EXPECT_NE(host->GetPlayState(), PlayingState());
}
