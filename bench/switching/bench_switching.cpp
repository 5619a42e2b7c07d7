// Switching what plays, as a person sees it: the time from a command to the first frame of the
// screen where the player area shows the new channel. Two HLS channels, each a solid colour,
// are served on 127.0.0.1; the program runs on a desktop of its own (Xvfb, openbox, a session
// bus) and is switched between them by the desktop's media control (OpenUri over the session
// bus) and by Enter in its Channels List (with the replace question turned off, as "Don't ask
// again" leaves it). The floor, in the same run and in turn with the program: a bare mpv
// window of the player screen's size given `loadfile` over its IPC socket. The screen is
// watched at 50 frames per second (ffmpeg x11grab), so times come in 20 ms steps.
//
//     bench_switching [SWITCHES]    (5 of each kind unless told; it starts its own X server)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "bare_mpv.h"
#include "bench_figures.h"
#include "colour_channels.h"
#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "screen_watch.h"
#include "settings/app_settings.h"
#include "support/desktop_session.h"

namespace {

constexpr int kDefaultSwitches = 5;
constexpr int kSwitchTimeoutMs = 15000;
constexpr int kFirstPlayTimeoutMs = 60000;
// Where the player screen sits in the main window's client area, and the part of it watched
// (its middle, clear of the frame); the bare window gets the screen's size.
const QRect kPlayerScreen{115, 60, 360, 270};
const QRect kWatched{20, 20, 320, 230};
// The Channels button of the main window and the first row of the Channels List.
const QPoint kChannelsButton{60, 226};
const QPoint kFirstRow{60, 68};
// The list is sorted by name: row i plays channel i.
const char* const kStationNames[2] = {"Alpha Blue", "Bravo Green"};
constexpr int kRowHeight = 18;

const char kMprisService[] = "org.mpris.MediaPlayer2.zentavo";
const char kMprisPath[] = "/org/mpris/MediaPlayer2";
const char kMprisPlayer[] = "org.mpris.MediaPlayer2.Player";

QString Built(const char* name) {
    return QStringLiteral(ZENTAVO_PROGRAM_DIR "/") + QLatin1String(name);
}

// The program and its helper in the desktop's program folder, with a catalogue of the two
// channels made from a playlist, as a user makes one.
bool InstallProgram(CDesktopSession& desktop, const CColourChannels& channels,
                    const QString& work) {
    const QString playlist = work + "/channels.m3u";
    QFile list(playlist);
    if (!list.open(QIODevice::WriteOnly)) return false;
    list.write("#EXTM3U\n");
    for (int channel = 0; channel < 2; ++channel)
        list.write(QStringLiteral("#EXTINF:-1,%1\n%2\n")
                       .arg(kStationNames[channel], channels.Url(channel))
                       .toUtf8());
    list.close();
    const QString catalogue = work + "/zentavo.dat";
    const QString folder = desktop.ProgramFolder();
    return RunTool(Built("zentavo-catalogue"), {"create", catalogue}) &&
           RunTool(Built("zentavo-catalogue"), {"import-m3u", catalogue, playlist}) &&
           desktop.InstallProgram(Built("zentavo"), catalogue) &&
           LinkOrCopy(Built("zentavo-regsvr"), folder + "/zentavo-regsvr");
}

// Settings never open anything here.
class CNoLauncher : public CLauncher {
public:
    bool Open(const QUrl&) override { return false; }
};

// The machine store as "Don't ask again" leaves it: a new play replaces the current one.
bool StopAskingBeforeReplacing(const QString& registry) {
    CMachineStore store(registry);
    CNoLauncher launcher;
    return CAppSettings(store, launcher).SetAskBeforeReplacing(false);
}

QDBusMessage OpenUriCall(const QString& url) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kMprisService, kMprisPath, kMprisPlayer, "OpenUri");
    call << url;
    return call;
}

class CSwitchingBench {
public:
    explicit CSwitchingBench(QTemporaryDir& work) : m_work(work) {}

    bool SetUp();
    // One switch of each kind, each to the channel its player is not showing.
    void Round();
    void Report() const;

private:
    bool StartProgram();
    bool PlayFirst();
    // Opens the Channels List (a play closes it) beside the main window, the row selected.
    bool SelectInChannelsList(int row);
    // Watches `area` while `command` runs; the milliseconds from the command to the first
    // frame of the channel's colour, or nothing when it never came.
    std::optional<double> TimeSwitch(const QRect& area, int channel,
                                     const std::function<void()>& command);
    // Keeps the time; true when the switch was seen.
    bool Note(Kind& kind, std::optional<double> ms);

    QTemporaryDir& m_work;
    CColourChannels m_channels;
    CDesktopSession m_desktop;
    std::optional<CBareMpv> m_mpv;
    QRect m_programArea, m_mpvArea;
    qulonglong m_panel = 0;
    int m_programShows = 0, m_mpvShows = 0;  // the channel each shows now
    Kind m_openUri{"OpenUri (media control)", {}};
    Kind m_listEnter{"Enter in the Channels List", {}};
    Kind m_bare{"bare mpv, loadfile over IPC", {}};
};

bool CSwitchingBench::SetUp() {
    if (!m_channels.Start(m_work.filePath("served"))) {
        std::fprintf(stderr, "%s\n", qPrintable(m_channels.Error()));
        return false;
    }
    if (!m_desktop.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(m_desktop.Error()));
        return false;
    }
    if (!InstallProgram(m_desktop, m_channels, m_work.path()) || !StartProgram()) return false;
    if (!PlayFirst()) return false;
    // The bare window below the main window, its picture the size of the player screen's.
    m_mpv.emplace(m_desktop.Environment(), m_work.filePath("mpv.socket"));
    const QRect window = m_desktop.Geometry(m_desktop.MainWindow());
    const QRect mpvWindow(m_programArea.x() - kWatched.x(), window.bottom() + 40,
                          kPlayerScreen.width(), kPlayerScreen.height());
    if (!m_mpv->Start(mpvWindow)) {
        std::fprintf(stderr, "mpv did not start\n");
        return false;
    }
    const qulonglong mpv = m_desktop.WaitForWindow("^bare-mpv$", 20000);
    m_mpvArea = kWatched.translated(m_desktop.Geometry(mpv).topLeft());
    CScreenWatch watch(m_desktop.Environment());
    if (!watch.Start(m_mpvArea) || !m_mpv->Load(m_channels.Url(0)) ||
        !watch.FirstFrameOf(CColourChannels::kColours[0], 0, kFirstPlayTimeoutMs)) {
        std::fprintf(stderr, "the bare mpv window never showed the first channel\n");
        return false;
    }
    return true;
}

bool CSwitchingBench::StartProgram() {
    const QDir home(m_work.filePath("home"));
    home.mkpath(".");
    const QString registry = m_work.filePath("registry.reg");
    if (!StopAskingBeforeReplacing(registry)) return false;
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

// The first play, asked for until the program has finished starting.
bool CSwitchingBench::PlayFirst() {
    QDBusConnection bus = QDBusConnection::connectToBus(m_desktop.BusAddress(), "bench");
    const QDeadlineTimer deadline(kFirstPlayTimeoutMs);
    while (bus.call(OpenUriCall(m_channels.Url(0))).type() != QDBusMessage::ReplyMessage) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "the program never took OpenUri\n");
            return false;
        }
        QThread::msleep(200);
    }
    CScreenWatch watch(m_desktop.Environment());
    if (!watch.Start(m_programArea) ||
        !watch.FirstFrameOf(CColourChannels::kColours[0], 0, kFirstPlayTimeoutMs)) {
        std::fprintf(stderr, "the program never showed the first channel\n");
        return false;
    }
    return true;
}

bool CSwitchingBench::SelectInChannelsList(int row) {
    const qulonglong window = m_desktop.MainWindow();
    m_panel = m_desktop.WaitForWindow("^Channels List$", 0);
    if (m_panel != 0) return m_desktop.ClickAt(m_panel, kFirstRow + QPoint(0, row * kRowHeight));
    const QDeadlineTimer deadline(30000);
    while (m_panel == 0 && !deadline.hasExpired()) {
        m_desktop.ClickAt(window, kChannelsButton);
        m_panel = m_desktop.WaitForWindow("^Channels List$", 2000);
    }
    if (m_panel == 0) {
        std::fprintf(stderr, "the Channels List did not open\n");
        return false;
    }
    const QRect main = m_desktop.Geometry(window);
    m_desktop.Do({"windowmove", QString::number(m_panel), QString::number(main.right() + 30),
                  QString::number(main.top())});
    return m_desktop.ClickAt(m_panel, kFirstRow + QPoint(0, row * kRowHeight));
}

std::optional<double> CSwitchingBench::TimeSwitch(const QRect& area, int channel,
                                                  const std::function<void()>& command) {
    m_desktop.ProgramOutput();  // read, so that the program never waits to write
    // A switch counts only from the other channel's picture.
    return CScreenWatch::TimeChange(m_desktop.Environment(), area,
                                    CColourChannels::kColours[1 - channel],
                                    CColourChannels::kColours[channel], command, kSwitchTimeoutMs);
}

bool CSwitchingBench::Note(Kind& kind, std::optional<double> ms) {
    if (ms) kind.ms.push_back(*ms);
    std::printf("  %-30s %s\n", kind.name,
                ms ? qPrintable(QString::number(*ms, 'f', 0) + " ms") : "never shown");
    std::fflush(stdout);
    return ms.has_value();
}

void CSwitchingBench::Round() {
    QDBusConnection bus = QDBusConnection::connectToBus(m_desktop.BusAddress(), "bench");
    int target = 1 - m_programShows;
    const QString uri = m_channels.Url(target);
    if (Note(m_openUri,
             TimeSwitch(m_programArea, target, [&] { bus.asyncCall(OpenUriCall(uri)); })))
        m_programShows = target;

    target = 1 - m_programShows;
    if (SelectInChannelsList(target) && Note(m_listEnter, TimeSwitch(m_programArea, target, [&] {
                                                 m_desktop.Do({"key", "Return"});
                                             })))
        m_programShows = target;

    target = 1 - m_mpvShows;
    if (Note(m_bare, TimeSwitch(m_mpvArea, target, [&] { m_mpv->Load(m_channels.Url(target)); })))
        m_mpvShows = target;
}

void CSwitchingBench::Report() const {
    PrintTimes("command to new picture", "switches", {&m_openUri, &m_listEnter, &m_bare});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int switches = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultSwitches;
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    CSwitchingBench bench(work);
    std::printf("load average before: %s\n", qPrintable(LoadAverage()));
    if (!bench.SetUp()) return 1;
    for (int round = 0; round < switches; ++round) {
        std::printf("round %d\n", round + 1);
        bench.Round();
    }
    bench.Report();
    std::printf("load average after: %s\n", qPrintable(LoadAverage()));
    return 0;
}
