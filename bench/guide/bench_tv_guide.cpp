// The TV guide's scroll step on a guide of 1,000 stations over 7 days: the time from a scroll
// (a row, a screen of rows, an hour, a day) to the grid drawn again, rows and days read from
// the guide file as they come into view. A step has about 16 ms to stay smooth at 60 Hz.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdlib>
#include <memory>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "generated_guide.h"
#include "guide/guide_lookup.h"
#include "guide/ui/tv_guide_model.h"
#include "guide/ui/tv_guide_stations.h"
#include "guide/ui/tv_guide_view.h"

namespace {

constexpr GeneratedGuideShape kShape{1000, 7};
constexpr QSize kViewSize{1200, 800};

// The catalogue and its guide, made once for every case; the guide begins three days ago.
class CGuideOnDisk {
public:
    CGuideOnDisk() {
        m_path = m_dir.filePath("zentavo.dat");
        MakeGuideCatalogue(m_path, kShape);
        const QDate today = QDate::currentDate();
        m_programmes = WriteGeneratedGuideFile(
            m_path, QDateTime(today.addDays(-3), QTime(0, 0)).toUTC(), kShape);
        m_db.Open(m_path, false, false, CatalogueConnectText(CataloguePassword()));
    }
    CDaoDatabase& Database() { return m_db; }
    int Programmes() const { return m_programmes; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_programmes = 0;
    CDaoDatabase m_db;
};

CGuideOnDisk& Guide() {
    static CGuideOnDisk guide;
    return guide;
}

// A grid of every station at the present moment, drawn once.
struct Grid {
    Grid() : model(Guide().Database()), view(model) {
        model.SetStations(CTvGuideStations(Guide().Database()).Stations({}));
        view.resize(kViewSize);
        view.show();
        while (!view.windowHandle()->isExposed()) QApplication::processEvents();
        view.Reset();
        Draw();
    }
    // Paints it at once into its window's backing store, as a scroll on screen does.
    void Draw() { view.viewport()->repaint(); }

    CTvGuideModel model;
    CTvGuideView view;
};

void Report(benchmark::State& state, const Grid& grid) {
    state.counters["programmes"] = Guide().Programmes();
    state.counters["rows"] = grid.model.RowCount();
    state.counters["visible_rows"] = grid.view.VisibleRowCount();
}

void BM_OpenAllStations(benchmark::State& state) {
    for (auto _ : state) {
        Grid grid;
        benchmark::DoNotOptimize(grid.model.RowCount());
    }
}

// Down by `rows` rows a step; back at the top, everything read is forgotten (outside the
// time), so that every step reads rows it has not read before.
void ScrollDown(benchmark::State& state, int rows) {
    Grid grid;
    QScrollBar* bar = grid.view.verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() + rows > bar->maximum()) {
            state.PauseTiming();
            bar->setValue(0);
            grid.model.Forget();
            state.ResumeTiming();
        }
        grid.view.ScrollByRows(rows);
        grid.Draw();
    }
    Report(state, grid);
}

// Along the week by `minutes` a step, from its start again at its end.
void ScrollAlong(benchmark::State& state, int minutes) {
    Grid grid;
    QScrollBar* bar = grid.view.horizontalScrollBar();
    grid.view.ScrollByMinutes(-3 * 24 * 60);
    const int weekStart = bar->value();
    for (auto _ : state) {
        if (bar->value() + minutes > weekStart + kShape.days * 24 * 60) {
            state.PauseTiming();
            bar->setValue(weekStart);
            grid.model.Forget();
            state.ResumeTiming();
        }
        grid.view.ScrollByMinutes(minutes);
        grid.Draw();
    }
    Report(state, grid);
}

void BM_ScrollRow(benchmark::State& state) {
    ScrollDown(state, 1);
}
void BM_ScrollScreen(benchmark::State& state) {
    Grid probe;
    ScrollDown(state, probe.view.VisibleRowCount());
}
void BM_ScrollHour(benchmark::State& state) {
    ScrollAlong(state, 60);
}
void BM_ScrollDay(benchmark::State& state) {
    ScrollAlong(state, 24 * 60);
}

// What a row costs the first time it is shown: its guide channel found.
void BM_FindChannel(benchmark::State& state) {
    const CGuideLookup lookup(Guide().Database());
    const std::vector<TvGuideStation> stations = CTvGuideStations(Guide().Database()).Stations({});
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup.FindChannel(stations[next].stationSN));
        next = (next + 1) % stations.size();
    }
}

// What a row costs for each few hours that come into view: its programmes read.
void BM_ReadHours(benchmark::State& state) {
    const CGuideLookup lookup(Guide().Database());
    std::vector<GuideChannel> channels;
    for (const TvGuideStation& station : CTvGuideStations(Guide().Database()).Stations({}))
        channels.push_back(lookup.FindChannel(station.stationSN));
    const QDateTime from = QDateTime::currentDateTimeUtc();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup.Programmes(channels[next], from, from.addSecs(6 * 3600)));
        next = (next + 1) % channels.size();
    }
}

BENCHMARK(BM_ReadHours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindChannel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAllStations)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScrollRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollHour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
