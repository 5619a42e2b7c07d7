// The station list with a hundred thousand rows: filling it, sorting it, scrolling it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cstdlib>
#include <random>

#include "skin/list_constants.h"
#include "skin/skin_list_ctrl.h"

namespace {

// The row count every benchmark fills the list with, except the 10000 case of
// BM_InsertRowsOneByOne.
constexpr int kRows = 100000;

// Station-like rows: code, name, bandwidth, country, and a random key to shuffle by.
QList<QStringList> MakeRows(int nCount) {
    // Names are two to six syllables drawn from this table, so short names repeat and a text sort
    // meets equal keys.
    static const char* const kSyllables[] = {"ra",  "dio",  "tel", "e",   "vi",  "sion", "news",
                                             "FM",  "jazz", "Ro",  "ck",  "Po",  "p",    "Klas",
                                             "sik", "Nord", "Sud", "One", "Hit", "zone"};
    static const char* const kCountries[] = {"Germany", "France", "Brazil", "Japan",
                                             "Chile",   "Norway", "Kenya",  "Canada"};
    // A fixed seed makes every run build the same rows, so timings compare between runs.
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> syllable(0, std::size(kSyllables) - 1);
    std::uniform_int_distribution<int> length(2, 6);
    std::uniform_int_distribution<int> bandwidth(16, 3000);
    std::uniform_int_distribution<int> country(0, std::size(kCountries) - 1);
    QList<QStringList> rows;
    rows.reserve(nCount);
    for (int i = 0; i < nCount; ++i) {
        QString strName;
        for (int n = length(random); n > 0; --n)
            strName += QLatin1String(kSyllables[syllable(random)]);
        // Codes run from ST000000 to ST099999, zero-padded to six digits. The last column holds a
        // raw random() value as text; SortBench shuffles by it.
        rows.append({QStringLiteral("ST%1").arg(i, 6, 10, QLatin1Char('0')), strName,
                     QStringLiteral("%1Kbps").arg(bandwidth(random)),
                     QString::fromLatin1(kCountries[country(random)]), QString::number(random())});
    }
    return rows;
}

const QList<QStringList>& Rows() {
    // Built once on the first call and shared by every benchmark. Each benchmark calls Rows()
    // before its timed loop, so building the rows is never timed.
    static const QList<QStringList> rows = MakeRows(kRows);
    return rows;
}

void AddColumns(CSkinListCtrl& list) {
    // Columns 0 and 4 get width 0, so only name, bandwidth and country take room. The list is
    // shown so that scrolling and painting act on a real viewport.
    list.InsertColumn(0, QStringLiteral("SN"), Qt::AlignLeft, 0);
    list.InsertColumn(1, QStringLiteral("Station Name"), Qt::AlignLeft, 120);
    list.InsertColumn(2, QStringLiteral("Bandwidth"), Qt::AlignLeft, 72);
    list.InsertColumn(3, QStringLiteral("Country"), Qt::AlignRight, 72);
    list.InsertColumn(4, QStringLiteral("Key"), Qt::AlignLeft, 0);
    list.resize(365, 250);
    list.show();
}

void BM_AppendRowsInOneStep(benchmark::State& state) {
    const QList<QStringList>& rows = Rows();
    for (auto _ : state) {
        CSkinListCtrl list;
        AddColumns(list);
        // All rows go in with one call; processEvents then runs inside the timed loop, so queued
        // work the list posted is counted too.
        list.AppendItems(rows);
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AppendRowsInOneStep)->Unit(benchmark::kMillisecond);

// As the My Channels panel fills it: redraw off, one row and three texts at a time.
void BM_InsertRowsWithRedrawOff(benchmark::State& state) {
    const QList<QStringList>& rows = Rows();
    for (auto _ : state) {
        CSkinListCtrl list;
        AddColumns(list);
        // Redraw stays off for the whole fill and is switched back on once, after the last row.
        list.SetRedraw(false);
        for (const QStringList& row : rows) {
            const int nItem = list.InsertItem(list.GetItemCount(), row[0]);
            for (int nCol = 1; nCol < 4; ++nCol) list.SetItemText(nItem, nCol, row[nCol]);
        }
        list.SetRedraw(true);
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertRowsWithRedrawOff)->Unit(benchmark::kMillisecond);

// One row at a time with redraw on: every row reaches the view on its own.
void BM_InsertRowsOneByOne(benchmark::State& state) {
    const QList<QStringList>& rows = Rows();
    // The argument sets how many rows are inserted: 10000 or all kRows.
    const int nCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CSkinListCtrl list;
        AddColumns(list);
        for (int i = 0; i < nCount; ++i) {
            const int nItem = list.InsertItem(list.GetItemCount(), rows[i][0]);
            for (int nCol = 1; nCol < 4; ++nCol) list.SetItemText(nItem, nCol, rows[i][nCol]);
        }
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    // Counts the rows actually inserted, so the per-item rates of the two arguments compare.
    state.SetItemsProcessed(state.iterations() * nCount);
}
BENCHMARK(BM_InsertRowsOneByOne)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond);

// Sorts by nCol as nType; before each run the rows are shuffled by the random key column.
void SortBench(benchmark::State& state, int nCol, int nType) {
    CSkinListCtrl list;
    AddColumns(list);
    list.AppendItems(Rows());
    // Puts the selection mark in the middle of the list before any sort runs.
    list.SetSelectionMark(kRows / 2);
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting by the key column, untimed, puts the rows back into the same key order before
        // every timed sort, so each iteration sorts identical input.
        list.SortByColumn(4, kSortInteger);
        state.ResumeTiming();
        list.SortByColumn(nCol, nType);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortByTextColumn(benchmark::State& state) {
    SortBench(state, 1, kSortText);
}
BENCHMARK(BM_SortByTextColumn)->Unit(benchmark::kMillisecond);

void BM_SortByIntegerColumn(benchmark::State& state) {
    // Sorts column 2, whose texts end in "Kbps", as integers; the decimal benchmark sorts the same
    // column, so the two differ only in sort type.
    SortBench(state, 2, kSortInteger);
}
BENCHMARK(BM_SortByIntegerColumn)->Unit(benchmark::kMillisecond);

void BM_SortByDecimalColumn(benchmark::State& state) {
    SortBench(state, 2, kSortDecimal);
}
BENCHMARK(BM_SortByDecimalColumn)->Unit(benchmark::kMillisecond);

// A page down anywhere in the list, painted.
void BM_ScrollAndPaintPage(benchmark::State& state) {
    CSkinListCtrl list;
    AddColumns(list);
    list.AppendItems(Rows());
    QScrollBar* pBar = list.verticalScrollBar();
    std::mt19937 random(7);
    // Scroll positions are drawn uniformly over the scroll bar's whole range, with a fixed seed.
    std::uniform_int_distribution<int> position(0, pBar->maximum());
    // One image of the viewport's size is reused for every render, so painting never reaches a
    // screen.
    QImage page(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pBar->setValue(position(random));
        list.viewport()->render(&page);
    }
}
BENCHMARK(BM_ScrollAndPaintPage)->Unit(benchmark::kMicrosecond);

// Cells painted, counted by the delegate that paints them.
class CCountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The counter is mutable because paint is const. It sums cells over every render until it
        // is reset.
        ++m_nPainted;
        QStyledItemDelegate::paint(painter, option, index);
    }
    mutable long m_nPainted = 0;
};

// From the top to the bottom of the list a page at a time, each page painted: the cells painted
// per page are those on screen, however many rows the list has.
void BM_ScrollTopToBottom(benchmark::State& state) {
    CSkinListCtrl list;
    AddColumns(list);
    list.AppendItems(Rows());
    // The delegate's parent is the list, so it is deleted together with the list.
    auto* pDelegate = new CCountingDelegate(&list);
    list.setItemDelegate(pDelegate);
    QScrollBar* pBar = list.verticalScrollBar();
    QImage page(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    long nPages = 0;
    for (auto _ : state) {
        nPages = 0;
        pDelegate->m_nPainted = 0;
        // Steps by pageStep and stops after painting the page whose value reached the maximum; the
        // scroll bar clamps an overshoot. With a maximum of 100 and a page step of 40, pages 0,
        // 40, 80 and 120 (shown as 100) make 4 pages.
        for (int nValue = 0;; nValue += pBar->pageStep()) {
            pBar->setValue(nValue);
            list.viewport()->render(&page);
            ++nPages;
            if (nValue >= pBar->maximum()) break;
        }
    }
    state.counters["pages"] = double(nPages);
    state.counters["cells_per_page"] = double(pDelegate->m_nPainted) / double(nPages);
}
// Runs one iteration, since a single pass covers the whole list and the counters describe that
// pass.
BENCHMARK(BM_ScrollTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Keeps a platform already set in the environment; otherwise uses offscreen, so the benchmarks
    // need no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
