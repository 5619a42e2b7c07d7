// Process start to the enabled main window: the program is started with "--screenshot FILE
// --after 0", which writes the window once the deferred start-up (catalogue opened, lookup
// tables loaded, panels filled) is done, completes the channels list that fills in after it,
// and quits. The time is that of the screenshot file (the enabled window); list_ready_ms is
// the program's end (the all-channels list in). Run under an X server (bench/run.sh).
// Each iteration also starts the floor, a bare Qt widgets program that shows one window of the
// same size and writes it the same way once painted (bare_window), right after the program, so
// that both see the same load of the machine: floor_ms is its mean, ratio the program's mean
// over it. peak_MB is the largest resident size a started program reached.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

#include <sys/resource.h>

#include "large_catalogue.h"

namespace {

// A folder holding a copy of the program and a catalogue beside it, as at install time.
class CInstall {
public:
    explicit CInstall(const QString& catalogue) {
        QFile::copy(ZENTAVO_PROGRAM, Program());
        QFile::copy(catalogue, m_dir.filePath("zentavo.dat"));
    }
    // A catalogue of that many stations: the file `reuse` names when it exists, else a new one.
    CInstall(int stations, const char* reuse) {
        QFile::copy(ZENTAVO_PROGRAM, Program());
        const QString given = qEnvironmentVariable(reuse);
        if (!given.isEmpty() && QFileInfo::exists(given)) {
            QFile::copy(given, m_dir.filePath("zentavo.dat"));
            return;
        }
        std::fprintf(stderr, "Making a catalogue of %d stations...\n", stations);
        LargeCatalogueShape shape;
        shape.stations = stations;
        MakeLargeCatalogue(m_dir.filePath("zentavo.dat"), shape);
    }
    QString Program() const { return m_dir.filePath("zentavo"); }
    QString Screenshot() const { return m_dir.filePath("shot.png"); }
    const QTemporaryDir& Dir() const { return m_dir; }

private:
    QTemporaryDir m_dir;
};

// Starts `program` with `arguments` and waits for its end; the milliseconds from its start to
// the last write of `shot`, or nothing when it failed. `endedMs` receives the time to its end.
std::optional<double> TimeToShot(const QString& program, const QStringList& arguments,
                                 const QString& shot, const QProcessEnvironment& environment,
                                 double* endedMs) {
    QFile::remove(shot);
    QProcess process;
    process.setProcessEnvironment(environment);
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return std::nullopt;
    *endedMs = double(QDateTime::currentMSecsSinceEpoch() - started);
    const QDateTime written = QFileInfo(shot).fileTime(QFileDevice::FileModificationTime);
    if (!written.isValid()) return std::nullopt;
    return double(written.toMSecsSinceEpoch() - started);
}

void RunStartup(benchmark::State& state, const CInstall& install) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZENTAVO_REGISTRY", install.Dir().filePath("registry.reg"));
    const QString floorShot = install.Dir().filePath("floor.png");
    double programMs = 0, floorMs = 0, listReadyMs = 0;
    for (auto _ : state) {
        double ended = 0;
        const std::optional<double> program =
            TimeToShot(install.Program(), {"--screenshot", install.Screenshot(), "--after", "0"},
                       install.Screenshot(), environment, &ended);
        if (!program) {
            state.SkipWithError("the program did not start, write its window and end cleanly");
            return;
        }
        listReadyMs += ended;
        const std::optional<double> floor =
            TimeToShot(ZENTAVO_BARE_WINDOW, {floorShot}, floorShot, environment, &ended);
        if (!floor) {
            state.SkipWithError("the bare window did not start, write its window and end");
            return;
        }
        state.SetIterationTime(*program / 1e3);
        programMs += *program;
        floorMs += *floor;
    }
    const double iterations = double(state.iterations());
    state.counters["list_ready_ms"] = listReadyMs / iterations;
    state.counters["floor_ms"] = floorMs / iterations;
    state.counters["ratio"] = programMs / floorMs;
    // The largest peak resident size of any program run so far in this process.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["peak_MB"] = double(children.ru_maxrss) / 1024;
}

void BM_StartupSampleCatalogue(benchmark::State& state) {
    static const CInstall install(ZENTAVO_SAMPLE_CATALOGUE);
    RunStartup(state, install);
}
BENCHMARK(BM_StartupSampleCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupLargeCatalogue(benchmark::State& state) {
    static const CInstall install(100000, "ZENTAVO_LARGE_CATALOGUE");
    RunStartup(state, install);
}
BENCHMARK(BM_StartupLargeCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A million stations (the file ZENTAVO_MILLION_CATALOGUE names is reused: making one takes
// minutes). Last, so that its peak_MB is its own only when it runs alone (--benchmark_filter).
void BM_StartupMillionCatalogue(benchmark::State& state) {
    static const CInstall install(1000000, "ZENTAVO_MILLION_CATALOGUE");
    RunStartup(state, install);
}
BENCHMARK(BM_StartupMillionCatalogue)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
