// The My Channels panel on a 100,000-station catalogue: the all-channels list, a simple search
// from its query to the rows painted in the panel, each beside its statement run alone (the
// floor), opening the panel once the list filled in after start-up, sorting the list by each
// column, and the history view over 5,000 plays. The file is made once per run (or taken from
// ZENTAVO_LARGE_CATALOGUE when that names an existing file; it is then copied, because the
// history benchmark adds plays).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "browse/search_channels_dlg.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_recordset.h"
#include "large_catalogue.h"
#include "mychannels/channels_list_ctrl.h"
#include "mychannels/channels_list_dlg.h"
#include "mychannels/history.h"
#include "mychannels/mychannels_texts.h"
#include "platform/user_prompt.h"
#include "skin/list_constants.h"

namespace {

QString g_catalogue;
constexpr int kHistoryPlays = 5000;

// Adds plays dated two days back, spread over the stations, in one transaction.
void AddHistory(const QString& path) {
    CDaoDatabase db;
    db.Open(path, false, false, CatalogueConnectText(CataloguePassword()));
    db.BeginTrans();
    CDaoRecordset history(&db);
    history.Open(QStringLiteral("select * from History"));
    const QDateTime when = QDateTime::currentDateTime().addDays(-2);
    for (int i = 0; i < kHistoryPlays; ++i) {
        history.AddNew();
        history.SetFieldValue(
            QStringLiteral("StationSN"),
            QStringLiteral("L%1").arg((i * 37) % 100000, 6, 10, QLatin1Char('0')));
        history.SetFieldValue(QStringLiteral("StartTime"), when.addSecs(-i));
        history.Update();
    }
    history.Close();
    db.CommitTrans();
}

class CLoadedPanel {
public:
    CLoadedPanel()
        : m_db(g_catalogue, CataloguePassword(), m_prompt), m_panel(m_db, m_prompt, &m_main) {
        m_db.LoadLookupTables();
        m_panel.show();
    }
    CChannelsListDlg& Panel() { return m_panel; }
    CClientDBManager& Db() { return m_db; }
    bool Quiet() const { return m_prompt.Requests().empty(); }

private:
    CPromptRecorder m_prompt;
    CClientDBManager m_db;
    QWidget m_main;
    CChannelsListDlg m_panel;
};

// The floor of a list: its statement, as the panel sends it, stepped to the end.
void StepStatement(benchmark::State& state, CClientDBManager& db, const QString& stationQuery) {
    const QString sql = kSqlListedFields + stationQuery + kSqlListedFieldsEnd;
    int rows = 0;
    for (auto _ : state) {
        auto recordset = db.OpenQuery(sql);
        rows = 0;
        for (; !recordset->IsEOF(); recordset->MoveNext()) ++rows;
    }
    state.counters["rows"] = rows;
}

void BM_AllChannelsStatement(benchmark::State& state) {
    CLoadedPanel loaded;
    StepStatement(state, loaded.Db(), kSqlAllChannels);
}
BENCHMARK(BM_AllChannelsStatement)->Unit(benchmark::kMillisecond);

void BM_AllChannelsList(benchmark::State& state) {
    CLoadedPanel loaded;
    for (auto _ : state) {
        loaded.Panel().ResetToAllChannels();
        QApplication::processEvents();
    }
    state.counters["rows"] = loaded.Panel().List()->GetItemCount();
}
BENCHMARK(BM_AllChannelsList)->Unit(benchmark::kMillisecond);

QString SearchSql(CLoadedPanel& loaded, int rare) {
    CPromptRecorder prompt;
    CSearchChannelsDlg search(loaded.Db(), prompt, {});
    search.KeywordEdit()->setText(rare ? kRareKeyword : kCommonKeyword);
    return search.BuildSimpleSearchSql();
}

void BM_SimpleSearchStatement(benchmark::State& state) {
    CLoadedPanel loaded;
    StepStatement(state, loaded.Db(), SearchSql(loaded, int(state.range(0))));
}
BENCHMARK(BM_SimpleSearchStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From the search dialog's query to the result painted in the panel.
void BM_SimpleSearchToPanel(benchmark::State& state) {
    CLoadedPanel loaded;
    const QString sql = SearchSql(loaded, int(state.range(0)));
    for (auto _ : state) {
        if (!loaded.Panel().BuildStationList(ListKind::CustomQuery, sql, "Search Result")) {
            state.SkipWithError("the search listed nothing");
        }
        loaded.Panel().List()->viewport()->repaint();
    }
    state.counters["rows"] = loaded.Panel().List()->GetItemCount();
}
BENCHMARK(BM_SimpleSearchToPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list filled in after start-up, then the "Channels" button: the panel shown and painted.
void BM_OpenChannelsOnceStarted(benchmark::State& state) {
    CLoadedPanel loaded;
    loaded.Panel().hide();
    loaded.Panel().ResetToAllChannels(CChannelsListDlg::ListFill::Later);
    while (loaded.Panel().IsListFillPending()) QApplication::processEvents();
    for (auto _ : state) {
        loaded.Panel().ShowView(kViewAllChannels);
        loaded.Panel().repaint();
        state.PauseTiming();
        loaded.Panel().HidePanel();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = loaded.Panel().List()->GetItemCount();
}
BENCHMARK(BM_OpenChannelsOnceStarted)->Unit(benchmark::kMillisecond);

// Clicks on a column's heading (argument: the column), painted; each click flips the
// direction. The first click computes the column's sort keys, the others reuse them.
void BM_SortAllChannels(benchmark::State& state) {
    CLoadedPanel loaded;
    loaded.Panel().ResetToAllChannels();
    for (auto _ : state) {
        Q_EMIT loaded.Panel().List()->ColumnClicked(int(state.range(0)));
        loaded.Panel().List()->viewport()->repaint();
    }
}
BENCHMARK(BM_SortAllChannels)
    ->Arg(kColStationName)
    ->Arg(kColBandwidth)
    ->Arg(kColCountry)
    ->Unit(benchmark::kMillisecond);

// The first click on "Station Name" after the list was filled: the keys computed, then sorted.
void BM_FirstSortByName(benchmark::State& state) {
    CLoadedPanel loaded;
    for (auto _ : state) {
        state.PauseTiming();
        loaded.Panel().ResetToAllChannels();
        state.ResumeTiming();
        Q_EMIT loaded.Panel().List()->ColumnClicked(kColStationName);
        loaded.Panel().List()->viewport()->repaint();
    }
}
BENCHMARK(BM_FirstSortByName)->Unit(benchmark::kMillisecond);

void BM_HistoryView(benchmark::State& state) {
    CLoadedPanel loaded;
    for (auto _ : state) {
        loaded.Panel().ShowView(kViewHistory);
        QApplication::processEvents();
    }
    state.counters["rows"] = loaded.Panel().List()->GetItemCount();
    if (!loaded.Quiet() || loaded.Panel().List()->GetItemCount() == 0) {
        state.SkipWithError("the history view failed");
    }
}
BENCHMARK(BM_HistoryView)->Unit(benchmark::kMillisecond);

// The first half of the history view: the codes of the plays before today.
void BM_HistoryCodes(benchmark::State& state) {
    CLoadedPanel loaded;
    CPromptRecorder prompt;
    CHistory history(loaded.Db(), prompt, nullptr);
    for (auto _ : state) {
        const auto codes = history.LoadHistoryStations(QDateTime::currentDateTime());
        if (!codes || codes->size() != kHistoryPlays) state.SkipWithError("history not read");
    }
}
BENCHMARK(BM_HistoryCodes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_catalogue = dir.filePath(QStringLiteral("large.dat"));
    const QByteArray given = qgetenv("ZENTAVO_LARGE_CATALOGUE");
    if (!given.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(given))) {
        QFile::copy(QString::fromLocal8Bit(given), g_catalogue);
    } else {
        std::fprintf(stderr, "Making a 100,000-station catalogue...\n");
        MakeLargeCatalogue(g_catalogue);
    }
    AddHistory(g_catalogue);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
