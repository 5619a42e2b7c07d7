// Recording a station: where the file goes and under which name, never over an existing
// file, and the one message when a recording cannot start or cannot go on. A real engine plays
// an Icecast-style radio and a .wmv clip from 127.0.0.1.
#include <gtest/gtest.h>

#include <iostream>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest/QTest>

#include "player_screen_double.h"
#include "playback/recording_file.h"
#include "playback/station_recorder.h"
#include "platform/user_prompt.h"
#include "player/media_engine.h"
#include "small_disk.h"
#include "support/test_environment.h"
#include "test_http_server.h"
#include "test_media.h"

namespace {

using test_media::Kind;

// Base names join the cleaned station name and the time; the cases show slash, colon, angle
// brackets and question mark becoming underscores, leading dots dropped, surrounding blanks
// trimmed with an inner tab becoming an underscore, and an empty or all-dot name replaced by
// Recording.
TEST(RecordingFileTest, NamesTheFileAfterTheStationAndTheTime) {
    const QDateTime when(QDate(2026, 12, 13), QTime(20, 5));
    const struct {
        const char* station;
        const char* name;
    } cases[] = {
        {"FIP", "FIP 2026-12-13 20-05"},
        {"AC/DC: Live <Radio>?", "AC_DC_ Live _Radio__ 2026-12-13 20-05"},
        {"..hidden", "hidden 2026-12-13 20-05"},
        {"  Radio\tOne  ", "Radio_One 2026-12-13 20-05"},
        {"", "Recording 2026-12-13 20-05"},
        {"...", "Recording 2026-12-13 20-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recording_file::BaseName(c.station, when), c.name) << c.station;
    // A 300-character station name is cut to its first 100 characters before the time is added.
    const QString longName = recording_file::BaseName(QString(300, 'x'), when);
    EXPECT_EQ(longName, QString(100, 'x') + " 2026-12-13 20-05");
}

TEST(RecordingFileTest, ChoosesTheContainerThatTakesTheStreamUnchanged) {
    // Sound-only mp3 keeps .mp3 and sound-only aac goes to .mka; anything with a picture goes to
    // .mkv, whatever the sound.
    EXPECT_EQ(recording_file::Extension({false, "mp3"}), ".mp3");
    EXPECT_EQ(recording_file::Extension({false, "aac"}), ".mka");
    EXPECT_EQ(recording_file::Extension({true, "aac"}), ".mkv");
    EXPECT_EQ(recording_file::Extension({true, "mp3"}), ".mkv");
}

TEST(RecordingFileTest, TheEnvironmentsMediaFoldersComeBeforeTheUsersSettingsFile) {
    const QString root = test_env::SandboxDir() + "/media-folders";
    // The settings file names one folder for sound and one for pictures; the program's own
    // subfolder is appended to each.
    ASSERT_TRUE(test_env::SetUserMediaFolders(root + "/file-music", root + "/file-videos"));
    const MediaContent sound{false, "mp3"};
    const MediaContent picture{true, "aac"};
    EXPECT_EQ(recording_file::Folder(sound), root + "/file-music/Zentavo");
    EXPECT_EQ(recording_file::Folder(picture), root + "/file-videos/Zentavo");

    // Absolute XDG variables, once set, take precedence over the settings file for both kinds.
    qputenv("XDG_MUSIC_DIR", (root + "/env-music").toUtf8());
    qputenv("XDG_VIDEOS_DIR", (root + "/env-videos").toUtf8());
    EXPECT_EQ(recording_file::Folder(sound), root + "/env-music/Zentavo");
    EXPECT_EQ(recording_file::Folder(picture), root + "/env-videos/Zentavo");

    // A relative path means nothing here: the file's folder holds.
    qputenv("XDG_MUSIC_DIR", "Music");
    // With only the music variable relative, the sound folder falls back to the settings file.
    EXPECT_EQ(recording_file::Folder(sound), root + "/file-music/Zentavo");
    // Both variables are cleared so later tests in the same process see the settings file again.
    qunsetenv("XDG_MUSIC_DIR");
    qunsetenv("XDG_VIDEOS_DIR");
}

TEST(RecordingFileTest, NeverTouchesAnExistingFile) {
    const QString folder = test_env::SandboxDir() + "/never-overwrite";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile taken(folder + "/FIP 2026-12-13 20-05.mp3");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("an earlier recording");
    taken.close();
    // A dangling symbolic link holds the (2) name, so that name counts as taken even though
    // nothing exists at its target.
    ASSERT_TRUE(QFile::link(folder + "/nowhere", folder + "/FIP 2026-12-13 20-05 (2).mp3"));

    QString error;
    const QString path = recording_file::Create(folder, "FIP 2026-12-13 20-05", ".mp3", &error);
    // The plain name and (2) are taken, so (3) is the first free name; the earlier file keeps its
    // content and the link's target is never created.
    EXPECT_EQ(path, folder + "/FIP 2026-12-13 20-05 (3).mp3") << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "an earlier recording");
    EXPECT_FALSE(QFileInfo::exists(folder + "/nowhere"));
}

class StationRecorderTest : public testing::Test {
protected:
    // Each test starts with a fresh user folder in the sandbox, Music and Videos registered as the
    // media folders, and the double handing out the real engine, so the recorder reaches it
    // through EngineOf.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        const QString root = test_env::SandboxDir() + "/user";
        QDir(root).removeRecursively();
        m_music = root + "/Music";
        m_videos = root + "/Videos";
        ASSERT_TRUE(test_env::SetUserMediaFolders(m_music, m_videos));
        m_screen.engine = &m_engine;
    }

    // Plays an endless Icecast-style radio.
    void PlayRadio() {
        const QString clip = test_media::LongPath(Kind::Mp3);
        ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
        PlayUrl(m_server.Url("/icy/" + QFileInfo(clip).fileName()));
    }
    void PlayUrl(const QString& url) {
        m_engine.Load(url);
        // Loading is asynchronous; the wait ends once the recorder reports that type 1 can be
        // recorded, or fails after 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_recorder.CanRecord(1); }, 30000));
    }

    static CMediaEngineOptions Headless() {
        CMediaEngineOptions options;
        options.video = EngineVideo::None;
        options.audio = false;
        return options;
    }

    // The server serves the generated media folder; the members are built in order, so the
    // recorder receives a double and a prompt recorder that already exist.
    CTestHttpServer m_server{test_media::Dir()};
    CMediaEngine m_engine{Headless()};
    CPlayerScreenDouble m_screen;
    CPromptRecorder m_prompt;
    CStationRecorder m_recorder{m_screen, m_prompt, nullptr};
    QString m_music;
    QString m_videos;
};

TEST_F(StationRecorderTest, RecordsSoundToMusicAndPicturesToVideos) {
    test_media::CLiveChannel channel("recorded-tv");
    ASSERT_TRUE(channel.WaitUntilReady()) << "ffmpeg could not make the channel";
    const QString radio = m_server.Url("/icy/" + QFileInfo(test_media::LongPath(Kind::Mp3)).fileName());
    const struct {
        QString url;
        const char* station;
        QString folder;
        const char* extension;
    } cases[] = {{radio, "Radio: One", m_music + "/Zentavo", ".mp3"},
                 {m_server.Url("/media/" + channel.PlaylistPath()), "TV/Two",
                  m_videos + "/Zentavo", ".mkv"}};
    // Each case plays a source, records three seconds, stops, then waits for the file to probe as
    // longer than one second.
    for (const auto& c : cases) {
        EXPECT_FALSE(m_recorder.IsRecording());
        PlayUrl(c.url);
        m_recorder.Start(1, c.station);
        ASSERT_TRUE(m_recorder.IsRecording()) << m_prompt.Texts().join(" | ").toStdString();
        const QFileInfo file(m_recorder.File());
        EXPECT_EQ(file.absolutePath(), c.folder);
        EXPECT_TRUE(file.fileName().startsWith(
            recording_file::BaseName(c.station, QDateTime::currentDateTime()).left(12)));
        EXPECT_TRUE(file.fileName().endsWith(c.extension)) << file.fileName().toStdString();
        // Straight after Start the elapsed time is zero, so the status begins with Recording 0:0.
        EXPECT_TRUE(m_recorder.StatusText().startsWith("Recording 0:0"));
        QTest::qWait(3000);
        m_recorder.Stop();
        EXPECT_FALSE(m_recorder.IsRecording());
        // Once stopped, the status is empty, so nothing is left for the transport bar to show.
        EXPECT_TRUE(m_recorder.StatusText().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return test_media::ProbeFile(file.filePath()).seconds > 1.0; }, 10000))
            << c.station;
    }
    // Neither the sound case nor the picture case raised a message.
    EXPECT_TRUE(m_prompt.Texts().isEmpty()) << m_prompt.Texts().join(" | ").toStdString();
}

TEST_F(StationRecorderTest, ARecordingEndsWithItsSourceQuietly) {
    PlayRadio();
    m_recorder.Start(1, "Radio One");
    ASSERT_TRUE(m_recorder.IsRecording());
    m_engine.Stop();
    // Stopping the engine ends the source; the next Refresh notices it and ends the recording
    // without a message.
    m_recorder.Refresh();
    EXPECT_FALSE(m_recorder.IsRecording());
    EXPECT_TRUE(m_prompt.Texts().isEmpty());
}

TEST_F(StationRecorderTest, AFolderThatCannotBeMadeIsToldOnceAndPlaybackGoesOn) {
    QFile blocker(test_env::SandboxDir() + "/user/not-a-folder");
    QDir().mkpath(test_env::SandboxDir() + "/user");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // A plain file stands where a folder is needed, so the recording folder beneath it cannot be
    // made.
    ASSERT_TRUE(test_env::SetUserMediaFolders(blocker.fileName() + "/Music", m_videos));
    PlayRadio();

    m_recorder.Start(1, "Radio One");
    EXPECT_FALSE(m_recorder.IsRecording());
    EXPECT_EQ(m_prompt.Texts(),
              QStringList{"Cannot record: the folder " + blocker.fileName() +
                          "/Music/Zentavo cannot be made."});
    // The failed Start left the engine's source open.
    EXPECT_TRUE(m_engine.IsSourceOpen()) << "playback goes on";
}

TEST_F(StationRecorderTest, NothingPlayingIsNothingToRecord) {
    // No source has been loaded, so CanRecord is false and Start gives its single message.
    EXPECT_FALSE(m_recorder.CanRecord(1));
    m_recorder.Start(1, "Radio One");
    EXPECT_FALSE(m_recorder.IsRecording());
    EXPECT_EQ(m_prompt.Texts(),
              QStringList{"Cannot record: nothing is playing that can be recorded."});
}

TEST_F(StationRecorderTest, AFullDiskIsToldOnceAndPlaybackGoesOn) {
    CSmallDisk disk(512);
    // When the small disk cannot be mounted the test is skipped with the disk's error.
    if (!disk.IsMounted()) GTEST_SKIP() << disk.Error().toStdString();
    ASSERT_TRUE(test_env::SetUserMediaFolders(disk.Path(), m_videos));
    PlayRadio();
    m_recorder.Start(1, "Radio One");
    ASSERT_TRUE(m_recorder.IsRecording()) << m_prompt.Texts().join(" | ").toStdString();
    const QString file = m_recorder.File();

    // As the transport bar's timer does.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            m_recorder.Refresh();
            return !m_recorder.IsRecording();
        },
        10000));
    // Five more Refresh calls after the recording ended must not add a second message.
    for (int tick = 0; tick < 5; ++tick) m_recorder.Refresh();
    EXPECT_EQ(m_prompt.Texts(), QStringList{"Recording stopped: the disk is full.\nNothing was recorded."});
    // The partial file is removed, as the message says.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(m_engine.IsSourceOpen()) << "playback goes on";
}

// The file taken away under a real recording, as a user's file manager, a clean-up or an
// unplugged disk does: noticed within a few seconds, told once, and playback goes on.
TEST_F(StationRecorderTest, AFileTakenAwayIsToldOnceAndPlaybackGoesOn) {
    // Each case takes the file away differently; only the unmount case records on its own disk,
    // and only that case is skipped, with a note, when the disk cannot be mounted.
    const struct {
        const char* what;
        bool onOwnDisk;
        void (*takeAway)(const QString& file, CSmallDisk* disk);
    } cases[] = {
        {"the file removed", false, [](const QString& file, CSmallDisk*) { QFile::remove(file); }},
        {"its folder removed", false,
         [](const QString& file, CSmallDisk*) {
             QDir(QFileInfo(file).absolutePath()).removeRecursively();
         }},
        {"its disk unmounted", true, [](const QString&, CSmallDisk* disk) { disk->Unmount(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages from the previous case are cleared so each case counts only its own.
        m_prompt.Clear();
        CSmallDisk disk(64 * 1024);
        if (c.onOwnDisk && !disk.IsMounted()) {
            std::cout << "skipped (" << c.what << "): " << disk.Error().toStdString() << "\n";
            continue;
        }
        ASSERT_TRUE(test_env::SetUserMediaFolders(c.onOwnDisk ? disk.Path() : m_music, m_videos));
        PlayRadio();
        m_recorder.Start(1, "Radio One");
        ASSERT_TRUE(m_recorder.IsRecording()) << m_prompt.Texts().join(" | ").toStdString();
        const QString file = m_recorder.File();
        // Two seconds of recording first, so the file exists and has data before it is taken away.
        QTest::qWait(2000);
        c.takeAway(file, &disk);
        QElapsedTimer noticed;
        noticed.start();
        // As the transport bar's timer does.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                m_recorder.Refresh();
                return !m_recorder.IsRecording();
            },
            10000));
        // The loss must be noticed less than three seconds after the file was taken away.
        EXPECT_LT(noticed.elapsed(), 3000);
        for (int tick = 0; tick < 5; ++tick) m_recorder.Refresh();
        EXPECT_EQ(m_prompt.Texts(),
                  QStringList{"Recording stopped: the file " + file +
                              " is gone (removed, or its folder or disk).\n"
                              "What was recorded went with it."});
        // The engine's source stays open after the recording ends.
        EXPECT_TRUE(m_engine.IsSourceOpen()) << "playback goes on";
    }
}

}  // namespace
