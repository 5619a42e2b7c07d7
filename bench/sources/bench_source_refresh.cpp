// Refreshing a source of 10,000 entries of which 100 changed (40 renamed, 30 moved, 30 replaced
// by new ones), against importing the same playlist into an empty catalogue. The refresh runs as
// the window runs it: on a worker thread with a connection of its own, while this thread's event
// loop ticks every millisecond and notes its longest wait (the window's longest stall).
// Counters: import_ms, refresh_ms, ratio (refresh / import; at most 2 is the aim) and
// max_stall_ms (at most 50 is the aim).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <thread>

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/playlist_importer.h"
#include "sources/source_job.h"
#include "sources/source_updater.h"

namespace {

constexpr int kEntries = 10000;
constexpr int kRenamed = 40;
constexpr int kMoved = 30;
// 40 + 30 + 30 = 100 changed entries out of 10000.
constexpr int kReplaced = 30;

// The playlist; `changed` applies the 100 changes, spread over the list.
QByteArray Playlist(bool changed) {
    QByteArray text = "#EXTM3U\n";
    // With 10000 entries and 100 changes, the step is 100, so entries 0, 100, …, 9900 are the
    // changed ones.
    const int step = kEntries / (kRenamed + kMoved + kReplaced);
    for (int i = 0; i < kEntries; ++i) {
        // The change number i / step, from 0 to 99, picks the kind of change. 0–39 are renamed,
        // 40–69 moved and 70–99 replaced; for example, i = 4500 gives change 45, a move.
        const int change = changed && i % step == 0 ? i / step : -1;
        QByteArray name = "Station " + QByteArray::number(i);
        QByteArray address = "http://streams.example/live/" + QByteArray::number(i) + ".m3u8";
        QByteArray id = "station" + QByteArray::number(i) + ".tv";
        if (change >= 0 && change < kRenamed) {
            name += " HD";
        } else if (change >= kRenamed && change < kRenamed + kMoved) {
            address = "http://cdn.example/moved/" + QByteArray::number(i) + ".m3u8";
        } else if (change >= kRenamed + kMoved) {
            name = "New " + name;
            address = "http://new.example/" + QByteArray::number(i) + ".m3u8";
            // A replaced entry gets a new name, address and tvg-id, so it no longer matches its
            // old entry.
            id = "new" + QByteArray::number(i) + ".tv";
        }
        // Each entry falls into one of 40 groups, chosen by i % 40.
        text += "#EXTINF:-1 tvg-id=\"" + id + "\" tvg-country=\"DE\" group-title=\"Group " +
                QByteArray::number(i % 40) + "\"," + name + "\n" + address + "\n";
    }
    return text;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString EmptyCatalogue(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    CDaoDatabase db;
    // Creates the catalogue file and runs every schema statement inside one transaction.
    db.Create(path, CatalogueConnectText(CataloguePassword()));
    db.BeginTrans();
    for (const QString& statement : CatalogueSchemaStatements()) db.Execute(statement);
    db.CommitTrans();
    return path;
}

CDaoDatabase* Open(CDaoDatabase& db, const QString& path) {
    // Returns the database it was given, so callers can pass *Open(db, path) straight into a
    // constructor.
    db.Open(path, false, false, CatalogueConnectText(CataloguePassword()));
    return &db;
}

void BM_RefreshAgainstImport(benchmark::State& state) {
    QTemporaryDir dir;
    const QString first = WriteFile(dir, "first.m3u", Playlist(false));
    const QString second = WriteFile(dir, "second.m3u", Playlist(true));
    double importMs = 0;
    double refreshMs = 0;
    double maxStallMs = 0;
    int updated = 0;
    for (auto _ : state) {
        // Each iteration imports into a fresh empty catalogue and removes it afterwards, so runs
        // never build on earlier data.
        const QString importPath = EmptyCatalogue(dir, "import.dat");
        QElapsedTimer clock;
        {
            CDaoDatabase db;
            // The clock starts before the importer is built, so the import time includes reading
            // the playlist and Apply.
            clock.start();
            CPlaylistImporter importer(*Open(db, importPath));
            QFile file(first);
            file.open(QIODevice::ReadOnly);
            importer.Add(ReadPlaylist(file, PlaylistFormat::M3u));
            importer.Apply();
            importMs += double(clock.nsecsElapsed()) / 1e6;
        }
        QFile::remove(importPath);

        const QString sourcePath = EmptyCatalogue(dir, "source.dat");
        SourceRecord source;
        source.name = "Provider";
        source.address = first;
        {
            CDaoDatabase db;
            // Adds the source with the first playlist, so the catalogue holds the unchanged 10000
            // entries. The stored record is then reloaded by name and pointed at the second
            // playlist, so the refresh reads the 100 changes.
            CSourceUpdater(*Open(db, sourcePath)).Add(source);
            source = CSourceStore(db).Find(source.name).value();
            source.address = second;
            CSourceStore(db).Save(source);
        }

        // The refresh on its worker thread while this thread's loop ticks.
        QEventLoop loop;
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        // Each tick records the time since the previous tick. With a 1 ms timer, the largest gap
        // is how long this thread's event loop was kept from running.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        SourceOutcome outcome;
        clock.restart();
        sinceTick.start();
        tick.start(1);
        // RunSourceWork opens its own connection from the path on the worker thread. The lambda
        // refreshes the source and ignores the loss-confirmation callback.
        std::thread worker([&] {
            outcome =
                RunSourceWork(sourcePath,
                              [&](CSourceUpdater& updater, const CSourceUpdater::ConfirmLoss&) {
                                  return updater.Refresh(source);
                              },
                              nullptr, {}, {});
            // Queued, so quit runs on this thread's event loop even when the worker finishes
            // before loop.exec() starts.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        // The refresh time is read as soon as the loop quits, before the worker thread is joined.
        refreshMs += double(clock.nsecsElapsed()) / 1e6;
        worker.join();
        tick.stop();
        maxStallMs = std::max(maxStallMs, longest);
        // Only the last iteration's counts are reported.
        updated = outcome.counts.updated + outcome.counts.added;
        if (!outcome.Ok()) state.SkipWithError(outcome.message.toUtf8().constData());
        QFile::remove(sourcePath);
    }
    const double runs = double(state.iterations());
    state.counters["import_ms"] = importMs / runs;
    state.counters["refresh_ms"] = refreshMs / runs;
    // A ratio of two totals over the same number of runs, which equals the ratio of the two means.
    state.counters["ratio"] = refreshMs / importMs;
    state.counters["max_stall_ms"] = maxStallMs;
    state.counters["changed_entries"] = updated;
}

}  // namespace

// A fixed three iterations; each builds and removes two catalogues of 10000 entries.
BENCHMARK(BM_RefreshAgainstImport)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
