// Catalogue gateway on a 100,000-station file: open + lookup load, the browse tree's
// one-query-per-entry pattern, the all-channels list and the simple search.
// The file is made once per run in a temporary directory (or taken from
// ZENTAVO_LARGE_CATALOGUE when that names an existing file).
#include <benchmark/benchmark.h>


#include <memory>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/sql_text.h"
#include "large_catalogue.h"
#include "platform/user_prompt.h"

namespace {


// Reads every row the way the list panels do: the bound code and name of each row.
int ReadStations(CDaoRecordset* recordset, benchmark::State& state) {
    // The cast holds because every caller here opens its recordset with TableCode::Station. Each
    // row's two bound strings go to DoNotOptimize so the reads cannot be dropped as unused.
    auto* stations = static_cast<CStationRecordset*>(recordset);
    int rows = 0;
    for (; !stations->IsEOF(); stations->MoveNext()) {
        benchmark::DoNotOptimize(stations->m_strStationSN.size() +
                                 stations->m_strStationName.size());
        ++rows;
    }
    if (rows < 0) state.SkipWithError("impossible");
    return rows;
}

void BM_OpenAndLoadLookupTables(benchmark::State& state) {
    CPromptRecorder prompt;
    // Each iteration builds a new manager, so the measured time covers opening the catalogue file
    // and loading every lookup table, with nothing kept from the last pass.
    for (auto _ : state) {
        CClientDBManager db(LargeCataloguePath(), CataloguePassword(), prompt);
        if (!db.LoadLookupTables()) state.SkipWithError("lookup load failed");
    }
}

void BM_BrowseTree(benchmark::State& state) {
    CLoadedCatalogue loaded(LargeCataloguePath());
    CClientDBManager& db = loaded.Db();
    int leaves = 0;
    for (auto _ : state) {
        // This is reset on each pass, so the counter reports the rows that one full walk of the
        // tree reads rather than a sum over iterations.
        leaves = 0;
        const IdNameTable* countries = db.GetCountries();
        // One query per country id, as the browse tree issues them. The same is repeated for
        // genres, languages and station types, so a station is read once under each branch that
        // lists it.
        for (int i = 0; i < countries->count; ++i) {
            auto rs = db.OpenRecordset(
                TableCode::Station,
                "select * from station where countryid=" + IntToString(countries->ids[size_t(i)]) +
                    "  and isdeleted=FALSE");
            leaves += ReadStations(rs.get(), state);
        }
        const IdNameTable* genres = db.GetGenres();
        for (int i = 0; i < genres->count; ++i) {
            auto rs = db.OpenRecordset(TableCode::Station, "select * from station where GenreID=" +
                                                               IntToString(genres->ids[size_t(i)]) +
                                                               "  and isdeleted=FALSE");
            leaves += ReadStations(rs.get(), state);
        }
        const IdNameTable* languages = db.GetLanguages();
        for (int i = 0; i < languages->count; ++i) {
            auto rs =
                db.OpenRecordset(TableCode::Station, "select * from station where ( languageid=" +
                                                         IntToString(languages->ids[size_t(i)]) +
                                                         " and isdeleted=FALSE )");
            leaves += ReadStations(rs.get(), state);
        }
        const CodeNameTable* types = db.GetStationTypes();
        for (int i = 0; i < types->count; ++i) {
            // Station types are keyed by a text code, so the code goes between quotes through
            // SqlText, while the other branches write numeric ids with IntToString.
            auto rs = db.OpenRecordset(TableCode::Station,
                                       "select * from station where ( StationTypeSN='" +
                                           SqlText(types->codes[size_t(i)]) + "' )");
            leaves += ReadStations(rs.get(), state);
        }
    }
    state.counters["leaves"] = leaves;
}

void BM_AllChannels(benchmark::State& state) {
    CLoadedCatalogue loaded(LargeCataloguePath());
    int rows = 0;
    for (auto _ : state) {
        auto rs = loaded.Db().OpenRecordset(
            TableCode::Station, QStringLiteral("select * from station where ( isdeleted=FALSE ) "));
        // This is overwritten on each pass, so the counter shows the row count of the last run of
        // the query.
        rows = ReadStations(rs.get(), state);
    }
    state.counters["rows"] = rows;
}

void BM_SimpleSearch(benchmark::State& state) {
    CLoadedCatalogue loaded(LargeCataloguePath());
    // Argument 0 searches for the common keyword and argument 1 for the rare one, which the
    // catalogue maker writes into the comments of only kRareKeywordCount stations.
    const QString keyword = QLatin1String(state.range(0) == 0 ? kCommonKeyword : kRareKeyword);
    // The * wildcards at both ends match the keyword anywhere in the name or the comments. Each
    // half of the or keeps its own deleted-row filter.
    const QString sql = "select * from station where ( stationname like '*" + SqlText(keyword) +
                        "*'  and IsDeleted=FALSE" + " ) or ( UserComments like '*" +
                        SqlText(keyword) + "*'  and IsDeleted=FALSE )";
    int rows = 0;
    for (auto _ : state) {
        auto rs = loaded.Db().OpenRecordset(TableCode::Station, sql);
        rows = ReadStations(rs.get(), state);
    }
    state.counters["rows"] = rows;
    state.SetLabel(keyword.toStdString());
}

BENCHMARK(BM_OpenAndLoadLookupTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
