// The My Channels panel on a 100,000-station catalogue: the all-channels list, a simple search
// from its query to the rows painted in the panel, sorting the list by station name, and the
// history view over 5,000 plays. The file is made once per run (or taken from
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

void BM_AllChannelsList(benchmark::State& state) {
    CLoadedPanel loaded;
    for (auto _ : state) {
        loaded.Panel().ResetToAllChannels();
        QApplication::processEvents();
    }
    state.counters["rows"] = loaded.Panel().List()->GetItemCount();
}
BENCHMARK(BM_AllChannelsList)->Unit(benchmark::kMillisecond);

// From the search dialog's query to the result painted in the panel.
void BM_SimpleSearchToPanel(benchmark::State& state) {
    CLoadedPanel loaded;
    CPromptRecorder prompt;
    CSearchChannelsDlg search(loaded.Db(), prompt, {});
    search.KeywordEdit()->setText(state.range(0) ? kRareKeyword : kCommonKeyword);
    const QString sql = search.BuildSimpleSearchSql();
    for (auto _ : state) {
        if (!loaded.Panel().BuildStationList(ListKind::CustomQuery, sql, "Search Result")) {
            state.SkipWithError("the search listed nothing");
        }
        loaded.Panel().List()->viewport()->repaint();
    }
    state.counters["rows"] = loaded.Panel().List()->GetItemCount();
}
BENCHMARK(BM_SimpleSearchToPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click on the "Station Name" heading; each click flips the direction.
void BM_SortAllChannelsByName(benchmark::State& state) {
    CLoadedPanel loaded;
    loaded.Panel().ResetToAllChannels();
    for (auto _ : state) {
        Q_EMIT loaded.Panel().List()->ColumnClicked(kColStationName);
        loaded.Panel().List()->viewport()->repaint();
    }
}
BENCHMARK(BM_SortAllChannelsByName)->Unit(benchmark::kMillisecond);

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
