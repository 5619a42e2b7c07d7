// Catch-up, as a person sees it: the time from a double-click on a past programme in the TV
// guide to the first frame of that programme on the screen. The station's archive is a film of
// one colour (blue) served on 127.0.0.1, its live stream another (green); the playlist
// announces the archive (`catchup="default"`) and a guide names a programme that ended twenty
// minutes ago. Before each double-click the program shows the station live, so that the
// archive's colour is news. The floor, in the same run and in turn with the program: a bare mpv
// window given `loadfile` of the same archive address over its IPC socket, after the same live
// stream. The screen is watched at 50 frames per second (ffmpeg x11grab): 20 ms steps.
//
//     bench_catchup [PLAYS]    (5 of each unless told; it starts its own X server)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "bare_mpv.h"
#include "bench_figures.h"
#include "colour_channels.h"
#include "guide/guide_store.h"
#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "screen_watch.h"
#include "settings/app_settings.h"
#include "support/desktop_session.h"

namespace {

constexpr int kDefaultPlays = 5;
constexpr int kPlayTimeoutMs = 15000;
constexpr int kFirstPlayTimeoutMs = 60000;
// The films: 0 is the archive (blue), 1 the station live (green).
constexpr int kArchive = 0;
constexpr int kLive = 1;
// Where the player screen sits in the main window's client area, and the part of it watched.
const QRect kPlayerScreen{115, 60, 360, 270};
const QRect kWatched{20, 20, 320, 230};
// How the TV guide paints an ended programme its station's archive keeps.
constexpr QRgb kArchiveFill = qRgb(205, 228, 250);

const char kMprisService[] = "org.mpris.MediaPlayer2.zentavo";
const char kMprisPath[] = "/org/mpris/MediaPlayer2";
const char kMprisPlayer[] = "org.mpris.MediaPlayer2.Player";

QString Built(const char* name) {
    return QStringLiteral(ZENTAVO_PROGRAM_DIR "/") + QLatin1String(name);
}

QString XmltvTime(const QDateTime& time) {
    return time.toUTC().toString("yyyyMMddHHmmss") + " +0000";
}

bool WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Settings never open anything here.
class CNoLauncher : public CLauncher {
public:
    bool Open(const QUrl&) override { return false; }
};

QDBusMessage OpenUriCall(const QString& url) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kMprisService, kMprisPath, kMprisPlayer, "OpenUri");
    call << url;
    return call;
}

// The centre of the image's pixels of that colour; nothing when there are none.
std::optional<QPoint> CentreOfColour(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    if (box.isNull()) return std::nullopt;
    return box.center();
}

class CCatchupBench {
public:
    explicit CCatchupBench(QTemporaryDir& work) : m_work(work) {}

    bool SetUp();
    // One archive play by each, each after the station live.
    void Round();
    void Report() const;

private:
    bool InstallProgram();
    bool StartProgram();
    bool OpenGuide();
    bool StartBareMpv();
    // The program's picture back on the station live, by the media control (the first time,
    // as soon as the program takes it).
    bool ProgramShowsLive();
    void Note(Kind& kind, std::optional<double> ms);

    QTemporaryDir& m_work;
    CColourChannels m_films;
    CDesktopSession m_desktop;
    std::optional<CBareMpv> m_mpv;
    QString m_archiveAddress;
    QRect m_programArea, m_mpvArea;
    qulonglong m_guide = 0;
    QPoint m_pastProgramme;
    Kind m_doubleClick{"double-click in the TV guide", {}};
    Kind m_bare{"bare mpv, loadfile over IPC", {}};
};

bool CCatchupBench::SetUp() {
    if (!m_films.Start(m_work.filePath("served"))) {
        std::fprintf(stderr, "%s\n", qPrintable(m_films.Error()));
        return false;
    }
    if (!m_desktop.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(m_desktop.Error()));
        return false;
    }
    return InstallProgram() && StartProgram() && OpenGuide() && StartBareMpv();
}

// A catalogue and a guide made by the tool from a playlist and an XMLTV file, as a user makes
// them: one station with an archive, a programme of it that ended 20 minutes ago, and one on now.
bool CCatchupBench::InstallProgram() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime start = now.addSecs(-100 * 60);
    m_archiveAddress = m_films.Url(kArchive) + "?utc=" + QString::number(start.toSecsSinceEpoch());
    const QString playlist = m_work.filePath("channels.m3u");
    const QString guide = m_work.filePath("guide.xml");
    const QString catalogue = m_work.filePath("zentavo.dat");
    const bool written =
        WriteFile(playlist, QStringLiteral("#EXTM3U\n#EXTINF:-1 tvg-id=\"archive.tv\" "
                                           "catchup=\"default\" catchup-source=\"%1?utc={utc}\" "
                                           "catchup-days=\"3\",Archive TV\n%2\n")
                                .arg(m_films.Url(kArchive), m_films.Url(kLive))) &&
        WriteFile(guide,
                  QStringLiteral("<tv><channel id=\"archive.tv\"><display-name>Archive TV"
                                 "</display-name></channel>"
                                 "<programme start=\"%1\" stop=\"%2\" channel=\"archive.tv\">"
                                 "<title>Yesterday</title></programme>"
                                 "<programme start=\"%2\" stop=\"%3\" channel=\"archive.tv\">"
                                 "<title>On now</title></programme></tv>\n")
                      .arg(XmltvTime(start), XmltvTime(now.addSecs(-20 * 60)),
                           XmltvTime(now.addSecs(60 * 60))));
    const QString folder = m_desktop.ProgramFolder();
    return written && RunTool(Built("zentavo-catalogue"), {"create", catalogue}) &&
           RunTool(Built("zentavo-catalogue"), {"import-m3u", catalogue, playlist}) &&
           RunTool(Built("zentavo-catalogue"), {"import-xmltv", catalogue, guide}) &&
           m_desktop.InstallProgram(Built("zentavo"), catalogue) &&
           QFile::copy(GuideFilePath(catalogue), GuideFilePath(folder + "/zentavo.dat")) &&
           LinkOrCopy(Built("zentavo-regsvr"), folder + "/zentavo-regsvr");
}

bool CCatchupBench::StartProgram() {
    const QDir home(m_work.filePath("home"));
    home.mkpath(".");
    const QString registry = m_work.filePath("registry.reg");
    // As "Don't ask again" leaves it: a new play replaces the current one.
    CMachineStore store(registry);
    CNoLauncher launcher;
    if (!CAppSettings(store, launcher).SetAskBeforeReplacing(false)) return false;
    const QList<QPair<QString, QString>> environment{{"HOME", home.path()},
                                                     {"XDG_CONFIG_HOME", home.filePath("config")},
                                                     {"XDG_DATA_HOME", home.filePath("data")},
                                                     {"XDG_CACHE_HOME", home.filePath("cache")},
                                                     {"ZENTAVO_REGISTRY", registry}};
    if (!m_desktop.StartProgram(environment)) {
        std::fprintf(stderr, "%s\n", qPrintable(m_desktop.Error()));
        return false;
    }
    m_desktop.Do({"windowmove", QString::number(m_desktop.MainWindow()), "20", "20"});
    m_programArea = kWatched.translated(kPlayerScreen.topLeft())
                        .translated(m_desktop.Geometry(m_desktop.MainWindow()).topLeft());
    return true;
}

// File → TV Guide, the grid beside the main window, the past programme found on it.
bool CCatchupBench::OpenGuide() {
    const qulonglong main = m_desktop.MainWindow();
    m_desktop.Activate(main);
    m_desktop.Keys({"alt+f", "t"});
    m_guide = m_desktop.WaitForWindow("^TV Guide$", 20000);
    if (m_guide == 0) {
        std::fprintf(stderr, "File → TV Guide did not open the grid\n");
        return false;
    }
    const QRect window = m_desktop.Geometry(main);
    m_desktop.Do({"windowmove", QString::number(m_guide), QString::number(window.right() + 30),
                  QString::number(window.top())});
    QThread::msleep(500);
    const std::optional<QPoint> past = CentreOfColour(m_desktop.Shot(m_guide), kArchiveFill);
    if (!past) {
        std::fprintf(stderr, "the grid shows no programme to play from the archive\n");
        return false;
    }
    m_pastProgramme = *past;
    return true;
}

// Below the main window, its picture the size of the player screen's, on the station live.
bool CCatchupBench::StartBareMpv() {
    m_mpv.emplace(m_desktop.Environment(), m_work.filePath("mpv.socket"));
    const QRect window = m_desktop.Geometry(m_desktop.MainWindow());
    if (!m_mpv->Start(QRect(m_programArea.x() - kWatched.x(), window.bottom() + 40,
                            kPlayerScreen.width(), kPlayerScreen.height()))) {
        std::fprintf(stderr, "mpv did not start\n");
        return false;
    }
    const qulonglong mpv = m_desktop.WaitForWindow("^bare-mpv$", 20000);
    m_mpvArea = kWatched.translated(m_desktop.Geometry(mpv).topLeft());
    return true;
}

bool CCatchupBench::ProgramShowsLive() {
    QDBusConnection bus = QDBusConnection::connectToBus(m_desktop.BusAddress(), "bench");
    const QDeadlineTimer deadline(kFirstPlayTimeoutMs);
    while (bus.call(OpenUriCall(m_films.Url(kLive))).type() != QDBusMessage::ReplyMessage) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "the program never took OpenUri\n");
            return false;
        }
        QThread::msleep(200);
    }
    CScreenWatch watch(m_desktop.Environment());
    if (!watch.Start(m_programArea) ||
        !watch.FirstFrameOf(CColourChannels::kColours[kLive], 0, kPlayTimeoutMs)) {
        std::fprintf(stderr, "  the program did not show the station live\n");
        return false;
    }
    return true;
}

void CCatchupBench::Note(Kind& kind, std::optional<double> ms) {
    if (ms) kind.ms.push_back(*ms);
    std::printf("  %-30s %s\n", kind.name,
                ms ? qPrintable(QString::number(*ms, 'f', 0) + " ms") : "never shown");
    std::fflush(stdout);
}

void CCatchupBench::Round() {
    const QRgb live = CColourChannels::kColours[kLive];
    const QRgb archive = CColourChannels::kColours[kArchive];
    m_desktop.ProgramOutput();  // read, so that the program never waits to write
    Note(m_doubleClick,
         ProgramShowsLive()
             ? CScreenWatch::TimeChange(
                   m_desktop.Environment(), m_programArea, live, archive,
                   [&] { m_desktop.ClickAt(m_guide, m_pastProgramme, 2); }, kPlayTimeoutMs)
             : std::nullopt);
    m_mpv->Load(m_films.Url(kLive));
    Note(m_bare, CScreenWatch::TimeChange(
                     m_desktop.Environment(), m_mpvArea, live, archive,
                     [&] { m_mpv->Load(m_archiveAddress); }, kPlayTimeoutMs));
}

void CCatchupBench::Report() const {
    PrintTimes("command to programme", "plays", {&m_doubleClick, &m_bare});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int plays = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultPlays;
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    CCatchupBench bench(work);
    std::printf("load average before: %s\n", qPrintable(LoadAverage()));
    if (!bench.SetUp()) return 1;
    for (int round = 0; round < plays; ++round) {
        std::printf("round %d\n", round + 1);
        bench.Round();
    }
    bench.Report();
    std::printf("load average after: %s\n", qPrintable(LoadAverage()));
    return 0;
}
