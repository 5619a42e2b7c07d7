// The engine recording what a source sends, unchanged: a live radio and a live TV channel on
// 127.0.0.1, the ends a recording meets, and a file that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "player/media_engine.h"
#include "player_fixture.h"
#include "small_disk.h"

using namespace player_test;
using test_media::Kind;

namespace {

// An empty clip path gives an empty address, which callers assert against.
QString RadioUrl() {
    const QString clip = test_media::LongPath(Kind::Mp3);
    return clip.isEmpty() ? QString() : Server().Url("/icy/" + QFileInfo(clip).fileName());
}

// Makes the folder if needed and removes a file left by an earlier run, so the probe sees only the
// new recording.
QString RecordingPath(const QString& name) {
    const QString dir = test_media::Dir() + "/recordings";
    QDir().mkpath(dir);
    QFile::remove(dir + "/" + name);
    return dir + "/" + name;
}

bool StartPlaying(CMediaEngine& engine, const QString& url) {
    engine.Load(url);
    return WaitFor([&] { return engine.Status().phase == EnginePhase::Playing; });
}

// The recording is complete once the engine has closed it: until then it may lack its end.
test_media::Probe ProbeWhenClosed(const QString& path) {
    // Polls for up to 10 s until the probe reports a positive duration. On time-out the last probe
    // is returned as it is.
    test_media::Probe probe;
    WaitFor([&] { return (probe = test_media::ProbeFile(path)).seconds > 0; }, 10000);
    return probe;
}

// name names the test, file names the recording, and streams lists the stream types the probe must
// find.
struct LiveCase {
    const char* name;
    const char* file;
    QStringList streams;
};

class LiveRecordingTest : public testing::TestWithParam<LiveCase> {};

TEST_P(LiveRecordingTest, KeepsTenSecondsOfWhatPlaysWhilePlaybackGoesOn) {
    const LiveCase& c = GetParam();
    std::unique_ptr<test_media::CLiveChannel> channel;
    QString url = RadioUrl();
    // A video case uses its own live HLS channel, served as a playlist from the media folder. The
    // audio case uses the radio address.
    if (c.streams.contains("video")) {
        channel = std::make_unique<test_media::CLiveChannel>("live-recording");
        ASSERT_TRUE(channel->WaitUntilReady()) << "ffmpeg could not make the channel";
        url = Server().Url("/media/" + channel->PlaylistPath());
    }
    ASSERT_FALSE(url.isEmpty()) << "ffmpeg could not make the clip";
    CMediaEngine engine(HeadlessEngine(10000));
    ASSERT_TRUE(StartPlaying(engine, url));

    const QString path = RecordingPath(c.file);
    ASSERT_TRUE(engine.StartRecording(path));
    EXPECT_EQ(engine.Status().recordingFile, path);
    // Records for 10 s while playing; the probe must then find 10 s, within 2.
    QTest::qWait(10000);
    engine.StopRecording();
    EXPECT_TRUE(engine.Status().recordingFile.isEmpty());
    // Stopping the recording leaves the source open.
    EXPECT_TRUE(engine.IsSourceOpen()) << "playback goes on";

    const test_media::Probe probe = ProbeWhenClosed(path);
    EXPECT_NEAR(probe.seconds, 10.0, 2.0);
    EXPECT_EQ(probe.streamTypes, c.streams);
    EXPECT_EQ(engine.Status().recordingFailures, 0u);

    // A second engine plays the file back to show the recording is usable.
    CMediaEngine player(HeadlessEngine());
    EXPECT_TRUE(StartPlaying(player, path)) << "the recording does not play back";
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LiveRecordingTest,
    testing::Values(LiveCase{"IcecastRadio", "radio.mp3", {"audio"}},
                    LiveCase{"LiveHls", "channel.mkv", {"video", "audio"}}),
    [](const testing::TestParamInfo<LiveCase>& info) { return std::string(info.param.name); });

TEST(RecordingTest, EndsWithItsSourceAndIsComplete) {
    const QString url = RadioUrl();
    ASSERT_FALSE(url.isEmpty()) << "ffmpeg could not make the clip";
    // Each case ends a 3 s recording in a different way: by Stop, by loading another source, or by
    // destroying the engine.
    const struct {
        const char* what;
        void (*end)(std::unique_ptr<CMediaEngine>&);
    } cases[] = {
        {"stop", [](std::unique_ptr<CMediaEngine>& e) { e->Stop(); }},
        {"another source",
         [](std::unique_ptr<CMediaEngine>& e) { e->Load(test_media::Path(Kind::Wma)); }},
        {"the program's end", [](std::unique_ptr<CMediaEngine>& e) { e.reset(); }},
    };
    for (const auto& c : cases) {
        auto engine = std::make_unique<CMediaEngine>(HeadlessEngine());
        ASSERT_TRUE(StartPlaying(*engine, url)) << c.what;
        const QString path = RecordingPath(QString("ended by %1.mp3").arg(c.what));
        ASSERT_TRUE(engine->StartRecording(path)) << c.what;
        QTest::qWait(3000);
        c.end(engine);
        // In the program's-end case the engine is null, so its status is checked only in the other
        // two cases.
        if (engine) {
            EXPECT_TRUE(engine->Status().recordingFile.isEmpty()) << c.what;
        }
        // More than 1 s of the 3 s recorded must be readable in each case.
        EXPECT_GT(ProbeWhenClosed(path).seconds, 1.0) << c.what;
    }
}

// Recording with nothing loaded is refused and leaves no recording file in the status.
TEST(RecordingTest, NeedsAnOpenSource) {
    CMediaEngine engine(HeadlessEngine());
    EXPECT_FALSE(engine.StartRecording(RecordingPath("nothing.mka")));
    EXPECT_TRUE(engine.Status().recordingFile.isEmpty());
}

// What a recording that cannot go on looks like: told once, and playback goes on.
void ExpectFailedOnceWhilePlaying(CMediaEngine& engine, const char* what) {
    // Waits for exactly one failure. The 2 s pause afterwards checks that the count does not rise
    // to 2.
    EXPECT_TRUE(WaitFor([&] { return engine.Status().recordingFailures == 1; }, 30000)) << what;
    QTest::qWait(2000);
    const EngineStatus status = engine.Status();
    EXPECT_EQ(status.recordingFailures, 1u) << what;
    EXPECT_FALSE(status.recordingError.isEmpty()) << what;
    EXPECT_TRUE(status.recordingFile.isEmpty()) << what;
    EXPECT_TRUE(engine.IsSourceOpen()) << what << ": playback goes on";
}

TEST(RecordingTest, AFileThatCannotBeOpenedEndsTheRecordingOnceAndPlaybackGoesOn) {
    const QString url = RadioUrl();
    ASSERT_FALSE(url.isEmpty()) << "ffmpeg could not make the clip";
    CMediaEngine engine(HeadlessEngine());
    ASSERT_TRUE(StartPlaying(engine, url));
    // StartRecording still returns true for a folder that does not exist; the failure shows up
    // later through the status.
    ASSERT_TRUE(engine.StartRecording(RecordingPath("gone") + "/radio.mp3"));  // no such folder
    ExpectFailedOnceWhilePlaying(engine, "folder gone");
}

TEST(RecordingTest, AFullDiskEndsTheRecordingOnceAndPlaybackGoesOn) {
    // A raw mp3 recording does not notice failed writes: the disk's free space tells. This
    // disk is nearly full from the start, as a disk that fills up ends.
    CSmallDisk disk(512);
    // When the small disk cannot be mounted on this machine, the test is skipped with the disk's
    // reason.
    if (!disk.IsMounted()) GTEST_SKIP() << disk.Error().toStdString();
    const QString url = RadioUrl();
    ASSERT_FALSE(url.isEmpty()) << "ffmpeg could not make the clip";
    CMediaEngine engine(HeadlessEngine());
    ASSERT_TRUE(StartPlaying(engine, url));
    const QString path = disk.Path() + "/radio.mp3";
    ASSERT_TRUE(engine.StartRecording(path));
    ExpectFailedOnceWhilePlaying(engine, "full disk");
    // The error text names the full disk.
    EXPECT_EQ(engine.Status().recordingError, "the disk is full");
}

}  // namespace
