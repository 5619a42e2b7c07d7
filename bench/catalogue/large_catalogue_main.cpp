// The main of every benchmark that runs on the 100,000-station catalogue: it finds or makes
// the catalogue once, then runs the benchmarks the program registered.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "large_catalogue.h"

namespace {
QString g_catalogue;
}  // namespace

const QString& LargeCataloguePath() {
    return g_catalogue;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_catalogue = FindOrMakeLargeCatalogue(dir);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
