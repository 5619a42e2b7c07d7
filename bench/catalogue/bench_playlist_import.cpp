// Playlist import: the public iptv-org index (about 10,500 entries) read and written into a
// new catalogue in one transaction, as `zentavo-catalogue import-m3u` does. The counters say
// how many entries became stations and why the others did not. Skipped when the playlist
// (../shared/data beside the repository) is not there.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/playlist_importer.h"

namespace {

void MakeEmptyCatalogue(CDaoDatabase& db, const QString& path) {
    db.Create(path, CatalogueConnectText(CataloguePassword()));
    db.BeginTrans();
    for (const QString& statement : CatalogueSchemaStatements()) db.Execute(statement);
    db.CommitTrans();
}

void BM_ImportIptvIndex(benchmark::State& state) {
    QFile playlist(QStringLiteral(ZENTAVO_IPTV_INDEX));
    if (!playlist.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no ../shared/data/iptv-org-iptv/gh-pages/index.m3u");
        return;
    }
    const QByteArray bytes = playlist.readAll();
    ImportCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CDaoDatabase db;
        MakeEmptyCatalogue(db, dir.filePath(QStringLiteral("import.dat")));
        state.ResumeTiming();

        CPlaylistImporter importer(db);
        importer.Add(ReadPlaylist(bytes, PlaylistFormat::M3u));
        importer.Apply();
        counts = importer.Counts();

        state.PauseTiming();
        db.Close();
        state.ResumeTiming();
    }
    state.counters["added"] = counts.added;
    state.counters["same_address"] = counts.alreadyKnown;
    state.counters["unplayable"] = counts.unsupported;
    state.counters["no_address"] = counts.withoutAddress;
}

}  // namespace

BENCHMARK(BM_ImportIptvIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
