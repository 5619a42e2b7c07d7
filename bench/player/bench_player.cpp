// Time from Open to the playing state in a player host, for a local .wmv and the same file
// over HTTP on 127.0.0.1, against a bare libmpv client in the same process doing the same
// work (load the file, first frame, playback starts), with a reused and with a new instance;
// and zapping: the switch from one playing source to another (two HLS films over HTTP, two
// local files), host against bare client.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <mpv/client.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "player/wmp_viewer.h"
#include "support/test_environment.h"
#include "test_http_server.h"
#include "test_media.h"

namespace {

CTestHttpServer* g_server = nullptr;
std::map<std::string, double> g_meanMs;  // per benchmark, for the ratios printed at the end

QString LocalWmv() {
    return test_media::Path(test_media::Kind::Wmv);
}
QString HttpWmv() {
    return g_server->Url("/media/" + test_media::FileName(test_media::Kind::Wmv));
}

// Two short HLS films (VOD, 2-s segments), made once into the media folder; empty on failure.
QString MakeHls(const QString& name) {
    const QString dir = test_media::Dir() + "/" + name;
    if (QFileInfo::exists(dir + "/index.m3u8")) return dir;
    QDir().mkpath(dir);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=320x240:rate=25:duration=20", "-f", "lavfi", "-i",
                            "sine=duration=20", "-c:v", "libx264", "-preset", "ultrafast", "-g",
                            "25", "-c:a", "aac", "-f", "hls", "-hls_time", "2",
                            "-hls_playlist_type", "vod", dir + "/index.m3u8"});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 ? dir : QString();
}
QString HlsUrl(const char* name) {
    return g_server->Url(QStringLiteral("/media/%1/index.m3u8").arg(QLatin1String(name)));
}

CMediaEngineOptions Headless() {
    CMediaEngineOptions options;
    options.video = EngineVideo::None;
    options.audio = false;
    return options;
}

// Sleeps until events come, as the bare client sleeps in mpv_wait_event: a busy loop here
// would take a core from libmpv's own threads. The engine's news arrives as events; the
// timer bounds each wait.
bool WaitForPlaying(CWMPViewer& host) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(1);
    while (host.GetPlayState() != 3) {
        if (clock.elapsed() > 10000) return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Record(const benchmark::State& state, const std::string& key, double totalMs) {
    if (state.iterations() > 0) g_meanMs[key] = totalMs / static_cast<double>(state.iterations());
}

// Times `play` (true once the clip plays) in every iteration; `after` runs untimed after it.
template <typename Play, typename After>
void TimePlays(benchmark::State& state, const std::string& key, Play&& play, After&& after) {
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!play()) {
            state.SkipWithError("the clip never reached the playing state");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
        after();
    }
    Record(state, key, totalMs);
}

void OpenToPlaying(benchmark::State& state, bool overHttp) {
    PlayerHostLinks links;
    links.engine = Headless();
    CWMPViewer host(nullptr, links);
    const QString source = overHttp ? HttpWmv() : LocalWmv();
    TimePlays(
        state, overHttp ? "host-http" : "host-local",
        [&] {
            host.Open(source, !overHttp);
            return WaitForPlaying(host);
        },
        [&] { host.Stop(); });
}

// The same with a new host (and so a new engine instance) each time.
void BM_NewHostOpenToPlaying_LocalWmv(benchmark::State& state) {
    PlayerHostLinks links;
    links.engine = Headless();
    std::unique_ptr<CWMPViewer> host;
    TimePlays(
        state, "new-host-local",
        [&] {
            host = std::make_unique<CWMPViewer>(nullptr, links);
            host->Open(LocalWmv(), true);
            return WaitForPlaying(*host);
        },
        [&] { host.reset(); });
}

// Zapping: the host plays one source; each iteration switches to the other one.
void HostSwitching(benchmark::State& state, const std::string& key, const QString& a,
                   const QString& b, bool isLocal) {
    PlayerHostLinks links;
    links.engine = Headless();
    CWMPViewer host(nullptr, links);
    host.Open(a, isLocal);
    if (!WaitForPlaying(host)) {
        state.SkipWithError("the first source never played");
        return;
    }
    bool toB = true;
    TimePlays(
        state, key,
        [&] {
            host.Open(toB ? b : a, isLocal);
            return WaitForPlaying(host);
        },
        [&] { toB = !toB; });
}

void BM_HostSwitch_Hls(benchmark::State& state) {
    HostSwitching(state, "switch-host-hls", HlsUrl("hls-a"), HlsUrl("hls-b"), false);
}
void BM_HostSwitch_LocalFiles(benchmark::State& state) {
    HostSwitching(state, "switch-host-local", LocalWmv(),
                  test_media::LongPath(test_media::Kind::Wmv), true);
}

void BM_OpenToPlaying_LocalWmv(benchmark::State& state) {
    OpenToPlaying(state, false);
}
void BM_OpenToPlaying_HttpWmv(benchmark::State& state) {
    OpenToPlaying(state, true);
}

// The floor: a bare libmpv client in this process doing the same work with the same
// options the engine sets that matter here (no config, no scripts, no ytdl, no picture or
// sound): load the file and wait until its first frame is decoded and playback starts.
class CBareClient {
public:
    CBareClient() : m_handle(mpv_create()) {
        if (m_handle == nullptr) return;
        for (const auto& [name, value] :
             {std::pair{"config", "no"}, std::pair{"load-scripts", "no"}, std::pair{"ytdl", "no"},
              std::pair{"terminal", "no"}, std::pair{"idle", "yes"}, std::pair{"vo", "null"},
              std::pair{"ao", "null"}})
            mpv_set_option_string(m_handle, name, value);
        if (mpv_initialize(m_handle) < 0) {
            mpv_terminate_destroy(m_handle);
            m_handle = nullptr;
        }
    }
    ~CBareClient() {
        if (m_handle != nullptr) mpv_terminate_destroy(m_handle);
    }
    CBareClient(const CBareClient&) = delete;
    CBareClient& operator=(const CBareClient&) = delete;

    // Loads the source and waits for playback to start; false on failure or after 10 s.
    bool PlayToFirstFrame(const QString& source) {
        if (m_handle == nullptr) return false;
        const QByteArray utf8 = source.toUtf8();
        const char* command[] = {"loadfile", utf8.constData(), nullptr};
        if (mpv_command(m_handle, command) < 0) return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            // The HTTP server runs on this thread: keep its events going while mpv reads.
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            const mpv_event* event = mpv_wait_event(m_handle, 0.001);
            if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) return true;
            if (event->event_id == MPV_EVENT_END_FILE) {
                const auto* end = static_cast<const mpv_event_end_file*>(event->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR) return false;
            }
        }
        return false;
    }
    void Stop() {
        const char* command[] = {"stop", nullptr};
        mpv_command(m_handle, command);
    }

private:
    mpv_handle* m_handle;
};

void BareClientFirstFrame(benchmark::State& state, bool overHttp) {
    CBareClient client;
    const QString source = overHttp ? HttpWmv() : LocalWmv();
    TimePlays(
        state, overHttp ? "bare-http" : "bare-local",
        [&] { return client.PlayToFirstFrame(source); }, [&] { client.Stop(); });
}

void BM_BareClientFirstFrame_LocalWmv(benchmark::State& state) {
    BareClientFirstFrame(state, false);
}
void BM_BareClientFirstFrame_HttpWmv(benchmark::State& state) {
    BareClientFirstFrame(state, true);
}

void BareSwitching(benchmark::State& state, const std::string& key, const QString& a,
                   const QString& b) {
    CBareClient client;
    if (!client.PlayToFirstFrame(a)) {
        state.SkipWithError("the first source never played");
        return;
    }
    bool toB = true;
    TimePlays(
        state, key, [&] { return client.PlayToFirstFrame(toB ? b : a); }, [&] { toB = !toB; });
}

void BM_BareSwitch_Hls(benchmark::State& state) {
    BareSwitching(state, "switch-bare-hls", HlsUrl("hls-a"), HlsUrl("hls-b"));
}
void BM_BareSwitch_LocalFiles(benchmark::State& state) {
    BareSwitching(state, "switch-bare-local", LocalWmv(),
                  test_media::LongPath(test_media::Kind::Wmv));
}

// Create, initialise, load, first frame: what a new host pays too.
void BM_NewBareClientFirstFrame_LocalWmv(benchmark::State& state) {
    std::unique_ptr<CBareClient> client;
    TimePlays(
        state, "new-bare-local",
        [&] {
            client = std::make_unique<CBareClient>();
            return client->PlayToFirstFrame(LocalWmv());
        },
        [&] { client.reset(); });
}

BENCHMARK(BM_OpenToPlaying_LocalWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToPlaying_HttpWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewHostOpenToPlaying_LocalWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareClientFirstFrame_LocalWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareClientFirstFrame_HttpWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewBareClientFirstFrame_LocalWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostSwitch_Hls)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSwitch_Hls)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostSwitch_LocalFiles)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSwitch_LocalFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatio(const char* label, const std::string& engine, const std::string& bare) {
    const auto e = g_meanMs.find(engine);
    const auto c = g_meanMs.find(bare);
    if (e == g_meanMs.end() || c == g_meanMs.end() || c->second <= 0) return;
    std::printf("%s: host %.2f ms, bare libmpv client %.2f ms, ratio host/bare %.3f\n", label,
                e->second, c->second, e->second / c->second);
}

}  // namespace

int main(int argc, char** argv) {
    test_env::Isolate();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CTestHttpServer server(test_media::Dir());
    if (!server.Start() || LocalWmv().isEmpty() || MakeHls("hls-a").isEmpty() ||
        MakeHls("hls-b").isEmpty() || test_media::LongPath(test_media::Kind::Wmv).isEmpty()) {
        std::fprintf(stderr, "cannot serve or make the test media\n");
        return 1;
    }
    g_server = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("local .wmv", "host-local", "bare-local");
    PrintRatio("HTTP .wmv", "host-http", "bare-http");
    PrintRatio("local .wmv, new host each time (first play)", "new-host-local", "new-bare-local");
    PrintRatio("switch between two HLS films over HTTP", "switch-host-hls", "switch-bare-hls");
    PrintRatio("switch between two local files", "switch-host-local", "switch-bare-local");
    return 0;
}
