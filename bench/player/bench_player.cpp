// Time from Open to the playing state in a player host, for a local .wmv and the same file
// over HTTP on 127.0.0.1, against the mpv command-line player showing its first frame of the
// same file (--frames=1, the whole process), when that program is installed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <clocale>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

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

CMediaEngineOptions Headless() {
    CMediaEngineOptions options;
    options.video = EngineVideo::None;
    options.audio = false;
    return options;
}

bool WaitForPlaying(CWMPViewer& host) {
    QElapsedTimer clock;
    clock.start();
    while (host.GetPlayState() != 3) {
        if (clock.elapsed() > 10000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void Record(const benchmark::State& state, const std::string& key, double totalMs) {
    if (state.iterations() > 0) g_meanMs[key] = totalMs / static_cast<double>(state.iterations());
}

void OpenToPlaying(benchmark::State& state, bool overHttp) {
    PlayerHostLinks links;
    links.engine = Headless();
    CWMPViewer host(nullptr, links);
    const QString source = overHttp ? HttpWmv() : LocalWmv();
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        host.Open(source, !overHttp);
        if (!WaitForPlaying(host)) {
            state.SkipWithError("the host never reached the playing state");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
        host.Stop();
    }
    Record(state, overHttp ? "host-http" : "host-local", totalMs);
}

// The same with a new host (and so a new engine instance) each time, closer to what the
// command-line player pays for starting.
void BM_NewHostOpenToPlaying_LocalWmv(benchmark::State& state) {
    PlayerHostLinks links;
    links.engine = Headless();
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto host = std::make_unique<CWMPViewer>(nullptr, links);
        host->Open(LocalWmv(), true);
        if (!WaitForPlaying(*host)) {
            state.SkipWithError("the host never reached the playing state");
            return;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
    }
    Record(state, "new-host-local", totalMs);
}

void BM_OpenToPlaying_LocalWmv(benchmark::State& state) {
    OpenToPlaying(state, false);
}
void BM_OpenToPlaying_HttpWmv(benchmark::State& state) {
    OpenToPlaying(state, true);
}

void MpvCliFirstFrame(benchmark::State& state, bool overHttp) {
    const QString mpv = QStandardPaths::findExecutable("mpv");
    if (mpv.isEmpty()) {
        state.SkipWithError("the mpv command-line player is not installed");
        return;
    }
    const QString source = overHttp ? HttpWmv() : LocalWmv();
    double totalMs = 0;
    for (auto _ : state) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(mpv, {"--no-config", "--really-quiet", "--vo=null", "--ao=null", "--ytdl=no",
                            "--frames=1", source});
        // The HTTP server runs on this thread: keep its events going while mpv reads.
        while (!process.waitForFinished(1)) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            if (process.state() == QProcess::NotRunning) break;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        if (process.exitCode() != 0) {
            state.SkipWithError("mpv failed on the clip");
            return;
        }
        state.SetIterationTime(ms / 1000);
        totalMs += ms;
    }
    Record(state, overHttp ? "cli-http" : "cli-local", totalMs);
}

void BM_MpvCliFirstFrame_LocalWmv(benchmark::State& state) {
    MpvCliFirstFrame(state, false);
}
void BM_MpvCliFirstFrame_HttpWmv(benchmark::State& state) {
    MpvCliFirstFrame(state, true);
}

BENCHMARK(BM_OpenToPlaying_LocalWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToPlaying_HttpWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewHostOpenToPlaying_LocalWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MpvCliFirstFrame_LocalWmv)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MpvCliFirstFrame_HttpWmv)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatio(const char* label, const std::string& engine, const std::string& cli) {
    const auto e = g_meanMs.find(engine);
    const auto c = g_meanMs.find(cli);
    if (e == g_meanMs.end() || c == g_meanMs.end() || c->second <= 0) return;
    std::printf("%s: host %.2f ms, mpv CLI %.2f ms, ratio host/CLI %.3f\n", label, e->second,
                c->second, e->second / c->second);
}

}  // namespace

int main(int argc, char** argv) {
    test_env::Isolate();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CTestHttpServer server(test_media::Dir());
    if (!server.Start() || LocalWmv().isEmpty()) {
        std::fprintf(stderr, "cannot serve or make the test clip\n");
        return 1;
    }
    g_server = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("local .wmv", "host-local", "cli-local");
    PrintRatio("HTTP .wmv", "host-http", "cli-http");
    PrintRatio("local .wmv, new host each time", "new-host-local", "cli-local");
    return 0;
}
