// Process start to the enabled main window: the program is started with "--screenshot FILE
// --after 0", which writes the window once the deferred start-up (catalogue opened, lookup
// tables loaded, panels filled) is done, and quits. Run under an X server (bench/run.sh).
// peak_MB is the largest resident size a started program reached.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
    CInstall() {
        QFile::copy(ZENTAVO_PROGRAM, Program());
        MakeLargeCatalogue(m_dir.filePath("zentavo.dat"));
    }
    QString Program() const { return m_dir.filePath("zentavo"); }
    QString Screenshot() const { return m_dir.filePath("shot.png"); }
    const QTemporaryDir& Dir() const { return m_dir; }

private:
    QTemporaryDir m_dir;
};

void RunStartup(benchmark::State& state, const CInstall& install) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZENTAVO_REGISTRY", install.Dir().filePath("registry.reg"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        process.start(install.Program(), {"--screenshot", install.Screenshot(), "--after", "0"});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the program did not start and end cleanly");
            return;
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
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
    static const CInstall install;
    RunStartup(state, install);
}
BENCHMARK(BM_StartupLargeCatalogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
