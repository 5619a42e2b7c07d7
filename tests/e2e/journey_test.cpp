#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <memory>

#include "support/desktop_session.h"
#include "support/test_environment.h"
#include "test_http_server.h"

// A user's first minutes, through the real windows of the built program on a desktop with a
// window manager: a catalogue made from a playlist, then one station after another from the
// Channels List, each judged by what is on screen.
namespace {

constexpr int kStartMs = 30000;
constexpr int kPictureMs = 30000;
constexpr int kLiveHoldMs = 15000;
constexpr int kRadioHoldMs = 15000;
// Where the player screen sits in the main window's client area, less a margin for its frame.
const QRect kPictureArea{115, 60, 360, 270};
// The Channels List's rows: the first one's centre and the spacing, in its client area.
constexpr int kListX = 60;
constexpr int kFirstRowY = 68;
constexpr int kRowHeight = 18;
// The Channels button of the main window.
const QPoint kChannelsButton{60, 226};
constexpr QRgb kNoPicture = 0;

struct Station {
    const char* name;
    const char* path;  // on the test server
    QRgb colour;       // what its picture shows; kNoPicture for radio
    bool live;
};

// In the order of their codes and of their names, which is the list's order either way. HLS
// comes first: the first play after start is where its picture used to fail.
const Station kStations[] = {
    {"Alpha Blue Film", "/media/vod/index.m3u8", 0x0000C0, false},
    {"Bravo Green Clip", "/media/green.wmv", 0x00C000, false},
    {"Charlie Red Live", "/media/live/index.m3u8", 0xC00000, true},
    {"Delta Radio", "/redirect/icy/radio.mp3", kNoPicture, false},
};

QString BuiltProgram(const char* name) {
    return QStringLiteral(ZENTAVO_PROGRAM_DIR "/") + QLatin1String(name);
}

bool RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    const bool ok = tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit &&
                    tool.exitCode() == 0;
    if (output != nullptr) *output = QString::fromUtf8(tool.readAll());
    return ok;
}

QStringList ColourInput(QRgb colour, int seconds) {
    const QString duration = seconds > 0 ? QStringLiteral(":duration=%1").arg(seconds) : "";
    return {"-f", "lavfi", "-i",
            QStringLiteral("color=c=0x%1:size=320x240:rate=25%2")
                .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                .arg(duration),
            "-f", "lavfi", "-i", "sine=frequency=440" + duration};
}

const QStringList kHlsOutput{"-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
                             "-c:a", "aac",     "-f",      "hls",       "-hls_time", "2"};

// The radio's mp3, which the server sends in a loop.
bool MakeRadio(const QString& dir) {
    QDir().mkpath(dir);
    return RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                              "sine=frequency=660:duration=20", "-c:a", "libmp3lame", "-b:a",
                              "128k", dir + "/radio.mp3"});
}

// A catalogue of these stations, made from a playlist as a user makes one.
QString WritePlaylist(const QString& path, const QList<QPair<QString, QString>>& stations) {
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly)) return {};
    list.write("#EXTM3U\n");
    for (const auto& [name, url] : stations)
        list.write(QStringLiteral("#EXTINF:-1,%1\n%2\n").arg(name, url).toUtf8());
    return path;
}

// The server's folder: a .wmv clip, a finished HLS film, an mp3 for the radio.
bool MakeMedia(const QString& dir) {
    QDir(dir).mkpath("vod");
    QDir(dir).mkpath("live");
    const QStringList quiet{"-v", "error", "-y"};
    return RunTool("ffmpeg", quiet + ColourInput(kStations[1].colour, 60) +
                                 QStringList{"-c:v", "wmv2", "-c:a", "wmav2", dir + "/green.wmv"}) &&
           RunTool("ffmpeg", quiet + ColourInput(kStations[0].colour, 40) + kHlsOutput +
                                 QStringList{"-hls_playlist_type", "vod", dir + "/vod/index.m3u8"}) &&
           MakeRadio(dir);
}

// A live channel: a sliding window of five segments, made in real time while the test runs.
std::unique_ptr<QProcess> StartLiveChannel(const QString& dir) {
    auto ffmpeg = std::make_unique<QProcess>();
    ffmpeg->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg->start("ffmpeg", QStringList{"-v", "error", "-y", "-re"} +
                                ColourInput(kStations[2].colour, 0) + kHlsOutput +
                                QStringList{"-hls_list_size", "5", "-hls_flags",
                                            "delete_segments+temp_file", dir + "/live/index.m3u8"});
    return ffmpeg;
}

// The HTTP server on a thread of its own, so it answers while the test waits on tools.
class CServerThread {
public:
    explicit CServerThread(const QString& dir) : m_server(new CTestHttpServer(dir)) {
        m_server->moveToThread(&m_thread);
        m_thread.start();
    }
    ~CServerThread() {
        QMetaObject::invokeMethod(m_server, &QObject::deleteLater);
        m_thread.quit();
        m_thread.wait();
    }
    bool Start() {
        bool ok = false;
        QMetaObject::invokeMethod(
            m_server, [&] { ok = m_server->Start(); }, Qt::BlockingQueuedConnection);
        return ok;
    }
    QString Url(const QString& path) const { return m_server->Url(path); }

private:
    QThread m_thread;
    CTestHttpServer* m_server;
};

// The program as a user has it: its files in a folder of their own, the catalogue beside it.
bool InstallProgram(const QString& dir, const QString& playlist) {
    for (const char* name : {"zentavo", "zentavo-regsvr"})
        if (!LinkOrCopy(BuiltProgram(name), dir + "/" + name)) return false;
    const QString catalogue = dir + "/zentavo.dat";
    return RunTool(BuiltProgram("zentavo-catalogue"), {"create", catalogue}) &&
           RunTool(BuiltProgram("zentavo-catalogue"), {"import-m3u", catalogue, playlist});
}

class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(desktop.Start()) << desktop.Error().toStdString();
    }

    // Clicks the main window's Channels button until the panel is on screen (the window
    // takes clicks once its start-up is over).
    qulonglong OpenChannelsList() {
        const QDeadlineTimer deadline(kStartMs);
        while (!deadline.hasExpired()) {
            const qulonglong panel = desktop.WaitForWindow("^Channels List$", 0);
            if (panel != 0) return panel;
            desktop.ClickAt(mainWindow, kChannelsButton);
            const qulonglong opened = desktop.WaitForWindow("^Channels List$", 2000);
            if (opened != 0) return opened;
        }
        return 0;
    }

    // Answers Yes to the question a second station asks, when it comes: the box is given the
    // focus first, and the key is sent again only if the box is still there.
    bool AnswerYes() {
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            QList<qulonglong> boxes = desktop.Windows("^Zentavo$");
            boxes.removeAll(mainWindow);
            if (boxes.isEmpty()) {
                QThread::msleep(100);
                continue;
            }
            desktop.Activate(boxes.first());
            desktop.Keys({"Return"});
            const QDeadlineTimer closing(3000);
            while (!closing.hasExpired()) {
                if (!desktop.Windows("^Zentavo$").contains(boxes.first())) return true;
                QThread::msleep(100);
            }
        }
        return false;
    }

    // What the program says of itself, for a failure's message.
    std::string PlayerState() {
        return QStringLiteral("; the player is %1 with \"%2\", %3 window(s) called Zentavo")
            .arg(PlaybackStatus(), Metadata().value("xesam:title").toString())
            .arg(desktop.Windows("^Zentavo$").size())
            .toStdString();
    }

    // Waits until the player screen shows the colour over most of its area.
    bool PictureShows(QRgb colour, int timeoutMs, double* share) {
        const QDeadlineTimer deadline(timeoutMs);
        do {
            const QRect window = desktop.Geometry(mainWindow);
            *share = ShareOfColour(desktop.Screenshot(kPictureArea.translated(window.topLeft())),
                                   colour, 40);
            if (*share > 0.8) return true;
            QThread::msleep(250);
        } while (!deadline.hasExpired());
        return false;
    }

    // A property of the program's media-control interface, read as the desktop reads it.
    QVariant PlayerProperty(const char* name) {
        QDBusConnection bus = QDBusConnection::connectToBus(desktop.BusAddress(), desktop.BusAddress());
        QDBusInterface properties("org.mpris.MediaPlayer2.zentavo", "/org/mpris/MediaPlayer2",
                                  "org.freedesktop.DBus.Properties", bus);
        const QDBusReply<QDBusVariant> reply =
            properties.call("Get", "org.mpris.MediaPlayer2.Player", name);
        return reply.isValid() ? reply.value().variant() : QVariant();
    }
    QString PlaybackStatus() { return PlayerProperty("PlaybackStatus").toString(); }
    QVariantMap Metadata() {
        return qdbus_cast<QVariantMap>(PlayerProperty("Metadata").value<QDBusArgument>());
    }

    // The song the radio names, as the desktop's sound menu shows it, and whether it follows
    // the next change of song.
    void ExpectSongsFollowed(const char* station) {
        QVariantMap metadata = Metadata();
        const QString first = metadata.value("xesam:title").toString();
        // The artist is told apart: the title is the song alone.
        EXPECT_TRUE(first.startsWith("Song ")) << first.toStdString();
        EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"Test Artist"});
        EXPECT_EQ(metadata.value("xesam:album").toString(), station);
        const QDeadlineTimer deadline(3 * kIcyTitleSeconds * 1000);
        while (Metadata().value("xesam:title").toString() == first && !deadline.hasExpired())
            QThread::msleep(250);
        EXPECT_NE(Metadata().value("xesam:title").toString(), first) << "the song never changed";
    }

    // Stays "Playing" for the whole time.
    bool KeepsPlaying(int forMs) {
        const QDeadlineTimer deadline(forMs);
        while (!deadline.hasExpired()) {
            if (PlaybackStatus() != "Playing") return false;
            QThread::msleep(500);
        }
        return true;
    }

    CDesktopSession desktop;
    qulonglong mainWindow = 0;
};

TEST_F(JourneyTest, StationsFromAPlaylistPlayOneAfterAnother) {
    const QString media = test_env::SandboxDir() + "/served";
    ASSERT_TRUE(MakeMedia(media)) << "ffmpeg could not make the test media";
    const auto live = StartLiveChannel(media);
    ASSERT_TRUE(live->waitForStarted());
    CServerThread server(media);
    ASSERT_TRUE(server.Start());

    QList<QPair<QString, QString>> stations;
    for (const Station& station : kStations)
        stations.append({station.name, server.Url(station.path)});
    const QString playlist = WritePlaylist(test_env::SandboxDir() + "/stations.m3u", stations);
    ASSERT_FALSE(playlist.isEmpty());
    ASSERT_TRUE(InstallProgram(desktop.ProgramFolder(), playlist));
    ASSERT_TRUE(desktop.StartProgram()) << desktop.Error().toStdString();
    mainWindow = desktop.MainWindow();
    desktop.Do({"windowmove", QString::number(mainWindow), "20", "40"});

    for (int row = 0; row < int(std::size(kStations)); ++row) {
        const Station& station = kStations[row];
        SCOPED_TRACE(station.name);
        const qulonglong panel = OpenChannelsList();
        ASSERT_NE(panel, 0u) << "the Channels List did not open";
        desktop.ClickAt(panel, {kListX, kFirstRowY + row * kRowHeight}, 2);
        if (row > 0) {
            ASSERT_TRUE(AnswerYes()) << "no question before replacing the stream";
        }
        if (station.colour == kNoPicture) {
            const QDeadlineTimer deadline(kPictureMs);
            while (PlaybackStatus() != "Playing" && !deadline.hasExpired()) QThread::msleep(250);
            EXPECT_TRUE(KeepsPlaying(kRadioHoldMs)) << "the radio did not keep playing";
            ExpectSongsFollowed(station.name);
            continue;
        }
        double share = 0;
        EXPECT_TRUE(PictureShows(station.colour, kPictureMs, &share))
            << "the picture is not on screen: " << share << " of the player screen"
            << PlayerState();
        if (station.live) {
            QThread::msleep(kLiveHoldMs);
            EXPECT_TRUE(PictureShows(station.colour, 2000, &share))
                << "the live picture went: " << share << " of the player screen" << PlayerState();
        }
    }
    EXPECT_EQ(desktop.WaitForWindow("^Zentavo$", 0), mainWindow)
        << "the main window was made anew";

    ASSERT_TRUE(desktop.EndProgram());
    // Every message box is written to standard error: only the questions came.
    const QStringList messages =
        desktop.ProgramOutput().split('\n').filter(QRegularExpression("^zentavo: "));
    for (const QString& message : messages) {
        EXPECT_TRUE(message.contains("Would you like to stop it and play the new one?"))
            << message.toStdString();
    }
    live->terminate();
    live->waitForFinished(5000);
}

// Logging out or shutting down sends SIGTERM: the program ends as its close box ends it, and a
// recording under way is whole (its end written, its length what was recorded).
TEST_F(JourneyTest, TheSessionsEndLeavesARecordingWhole) {
    const QString media = test_env::SandboxDir() + "/served-radio";
    ASSERT_TRUE(MakeRadio(media)) << "ffmpeg could not make the test media";
    CServerThread server(media);
    ASSERT_TRUE(server.Start());
    const QString playlist = WritePlaylist(test_env::SandboxDir() + "/radio.m3u",
                                           {{"Delta Radio", server.Url("/icy/radio.mp3")}});
    ASSERT_TRUE(InstallProgram(desktop.ProgramFolder(), playlist));
    const QString music = test_env::SandboxDir() + "/session-end-music";
    QDir(music).removeRecursively();
    ASSERT_TRUE(desktop.StartProgram({{"XDG_MUSIC_DIR", music}})) << desktop.Error().toStdString();
    mainWindow = desktop.MainWindow();

    const qulonglong panel = OpenChannelsList();
    ASSERT_NE(panel, 0u) << "the Channels List did not open";
    desktop.ClickAt(panel, {kListX, kFirstRowY}, 2);
    const QDeadlineTimer playing(kPictureMs);
    while (PlaybackStatus() != "Playing" && !playing.hasExpired()) QThread::msleep(250);
    ASSERT_EQ(PlaybackStatus(), "Playing");

    // The panel closed (the window waits for it), then File > Record (the menu's first item),
    // from the keyboard.
    if (desktop.WaitForWindow("^Channels List$", 0) != 0) {
        ASSERT_TRUE(desktop.Activate(panel));
        ASSERT_TRUE(desktop.Keys({"alt+F4"}));
        const QDeadlineTimer closed(5000);
        while (desktop.WaitForWindow("^Channels List$", 0) != 0 && !closed.hasExpired())
            QThread::msleep(100);
    }
    ASSERT_TRUE(desktop.Activate(mainWindow));
    ASSERT_TRUE(desktop.Keys({"F10", "Down", "Return"}));
    QString file;
    const QDeadlineTimer started(10000);
    while (file.isEmpty() && !started.hasExpired()) {
        const QStringList made = QDir(music + "/Zentavo").entryList({"*.mp3"}, QDir::Files);
        if (!made.isEmpty()) file = music + "/Zentavo/" + made.first();
        QThread::msleep(50);
    }
    ASSERT_FALSE(file.isEmpty()) << "no recording started: " << desktop.ProgramOutput().toStdString();
    QElapsedTimer recorded;
    recorded.start();
    QThread::msleep(8000);

    const double seconds = recorded.elapsed() / 1000.0;
    ASSERT_TRUE(desktop.EndProgram()) << "SIGTERM did not end the program";
    EXPECT_EQ(desktop.ExitCode(), 0);
    QString duration;
    ASSERT_TRUE(RunTool("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                    "csv=p=0", file},
                        &duration));
    EXPECT_NEAR(duration.trimmed().toDouble(), seconds, 1.0) << duration.toStdString();
    QString errors;
    EXPECT_TRUE(RunTool("ffmpeg", {"-v", "error", "-i", file, "-f", "null", "-"}, &errors));
    EXPECT_EQ(errors, "") << "the file is damaged";
}

// A radio has no picture: the player area names the station and the song in large letters
// instead of staying black (also after a film has shown its picture there), and the song's
// text follows the song.
TEST_F(JourneyTest, ARadioShowsItsStationAndSongInThePlayerArea) {
    const QString media = test_env::SandboxDir() + "/served-card";
    ASSERT_TRUE(MakeRadio(media)) << "ffmpeg could not make the test media";
    const Station& film = kStations[1];
    ASSERT_TRUE(RunTool("ffmpeg", QStringList{"-v", "error", "-y"} + ColourInput(film.colour, 20) +
                                      QStringList{"-c:v", "wmv2", "-c:a", "wmav2",
                                                  media + "/green.wmv"}));
    CServerThread server(media);
    ASSERT_TRUE(server.Start());
    const QString playlist = WritePlaylist(
        test_env::SandboxDir() + "/card.m3u",
        {{film.name, server.Url(film.path)}, {"Delta Radio", server.Url("/icy/radio.mp3")}});
    ASSERT_TRUE(InstallProgram(desktop.ProgramFolder(), playlist));
    ASSERT_TRUE(desktop.StartProgram()) << desktop.Error().toStdString();
    mainWindow = desktop.MainWindow();
    desktop.Do({"windowmove", QString::number(mainWindow), "20", "40"});

    auto playerArea = [&] {
        return desktop.Screenshot(kPictureArea.translated(desktop.Geometry(mainWindow).topLeft()));
    };
    const qulonglong panel = OpenChannelsList();
    ASSERT_NE(panel, 0u) << "the Channels List did not open";
    desktop.ClickAt(panel, {kListX, kFirstRowY}, 2);
    double share = 0;
    ASSERT_TRUE(PictureShows(film.colour, kPictureMs, &share)) << share << PlayerState();
    const QImage picture = playerArea();
    const qulonglong panelAgain = OpenChannelsList();
    ASSERT_NE(panelAgain, 0u) << "the Channels List did not open again";
    desktop.ClickAt(panelAgain, {kListX, kFirstRowY + kRowHeight}, 2);
    ASSERT_TRUE(AnswerYes()) << "no question before replacing the stream";
    auto songShown = [&] { return Metadata().value("xesam:title").toString().startsWith("Song "); };
    const QDeadlineTimer playing(kPictureMs);
    while (!songShown() && !playing.hasExpired()) QThread::msleep(250);
    ASSERT_TRUE(songShown()) << PlayerState();

    // Text drawn in several colours with smoothed edges, over most of the area: neither a
    // black rectangle nor the film's last picture.
    const QString song = Metadata().value("xesam:title").toString();
    QImage card;
    const QDeadlineTimer shown(5000);
    do {
        QThread::msleep(300);
        card = playerArea();
    } while ((ColourCount(card) < 16 || ShareOfColour(card, 0x000000, 24) > 0.5) &&
             !shown.hasExpired());
    EXPECT_LT(ShareOfColour(card, 0x000000, 24), 0.5) << "the player area is black";
    EXPECT_LT(ShareOfColour(card, film.colour, 40), 0.5) << "the film's picture stayed";
    EXPECT_GE(ColourCount(card), 16) << "no text is drawn in the player area";
    EXPECT_GT(ChangedPixels(picture, card), card.width() * card.height() / 2);

    // The next song: the area is drawn again, and only where the song's text is.
    const QDeadlineTimer next(3 * kIcyTitleSeconds * 1000);
    while (Metadata().value("xesam:title").toString() == song && !next.hasExpired())
        QThread::msleep(200);
    ASSERT_NE(Metadata().value("xesam:title").toString(), song) << "the song never changed";
    QImage nextSong;
    qint64 changed = 0;
    const QDeadlineTimer redrawn(3000);
    do {
        QThread::msleep(200);
        nextSong = playerArea();
        changed = ChangedPixels(card, nextSong);
    } while (changed <= 20 && !redrawn.hasExpired());
    EXPECT_GT(changed, 20) << "the song's text did not change";
    EXPECT_LT(changed, nextSong.width() * nextSong.height() / 4) << "more than the song changed";
    ASSERT_TRUE(desktop.EndProgram());
}

}  // namespace
