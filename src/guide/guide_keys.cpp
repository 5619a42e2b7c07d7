/*
 * Writes what a playlist import gives the guide: station keys and catch-up into StationGuide, and
 * header guide addresses into GuideSource. Rows come from new stations that have any key and from
 * entries matched to known stations. The inserts skip stations that already have a row, so
 * existing keys are kept, while catch-up is written by a separate UPDATE that overwrites it.
 * WriteStationCatchup runs the same UPDATE for one station, and GuideSourceAddresses reads the
 * addresses back.
 */
#include "guide/guide_keys.h"

#include <utility>
#include <vector>

#include "catalogue/playlist_importer.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"

namespace {

struct StationKeysRow {
    QString stationSN;
    QString tvgId;
    QString tvgName;
    int shiftSeconds = 0;
    CatchupAttributes catchup;
    // A row is worth writing only when at least one of its keys or its catch-up is set.
    bool Any() const {
        return !tvgId.isEmpty() || !tvgName.isEmpty() || shiftSeconds != 0 || catchup.Any();
    }
};

constexpr char kSqlSetCatchup[] =
    "UPDATE StationGuide SET CatchupMode = ?2, CatchupSource = ?3, CatchupDays = ?4 "
    "WHERE StationSN = ?1";

void BindCatchup(CGuideStatement& statement, const QString& stationSN,
                 const CatchupAttributes& catchup) {
    statement.Bind(1, stationSN);
    statement.Bind(2, catchup.mode);
    statement.Bind(3, catchup.source);
    statement.Bind(4, qint64(catchup.days));
}

}  // namespace

void WriteImportedGuideKeys(CDaoDatabase& database, const CPlaylistImporter& importer) {
    std::vector<StationKeysRow> rows;
    for (const ImportedStation& station : importer.Stations()) {
        StationKeysRow row{station.stationSN, station.guideChannelId, station.guideName,
                           station.guideShiftSeconds, station.catchup};
        if (row.Any()) rows.push_back(std::move(row));
    }
    // Entries matched to known stations are added without the Any test.
    for (const auto& known : importer.KnownGuideChannels()) {
        rows.push_back({known.stationSN, known.guideChannelId, known.guideName,
                        known.guideShiftSeconds, known.catchup});
    }
    // With nothing to write, this returns before EnsureGuideTables, so no table is created.
    if (rows.empty() && importer.GuideAddresses().isEmpty()) return;  // an older file stays
    EnsureGuideTables(database);
    // Each statement is prepared once and reset for every row. The NOT EXISTS condition inserts a
    // station only when it has no row yet.
    CGuideStatement station(database,
                            "INSERT INTO StationGuide (StationSN, GuideChannelID, TvgName, "
                            "ShiftSeconds) SELECT ?1, ?2, ?3, ?4 WHERE NOT EXISTS "
                            "(SELECT 1 FROM StationGuide WHERE StationSN = ?1)");
    CGuideStatement catchup(database, kSqlSetCatchup);
    for (const StationKeysRow& row : rows) {
        station.Reset();
        station.Bind(1, row.stationSN);
        station.Bind(2, row.tvgId);
        station.Bind(3, row.tvgName);
        station.Bind(4, qint64(row.shiftSeconds));
        station.Step();
        // The UPDATE runs only when the row carries catch-up. An older station's catch-up can be
        // replaced here but is never cleared.
        if (!row.catchup.Any()) continue;
        catchup.Reset();
        BindCatchup(catchup, row.stationSN, row.catchup);
        catchup.Step();
    }
    // Each address is stored once, and rowid order keeps the import order that
    // GuideSourceAddresses reads back.
    CGuideStatement source(database,
                           "INSERT INTO GuideSource (Address) SELECT ?1 WHERE NOT EXISTS "
                           "(SELECT 1 FROM GuideSource WHERE Address = ?1)");
    for (const QString& address : importer.GuideAddresses()) {
        source.Reset();
        source.Bind(1, address);
        source.Step();
    }
}

void WriteStationCatchup(CDaoDatabase& database, const QString& stationSN,
                         const CatchupAttributes& catchup) {
    // An empty catch-up needs no work when there are no tables. With tables, the UPDATE below
    // clears it, but no row is added for a station that has none.
    if (!catchup.Any() && !HasGuideTables(database)) return;
    EnsureGuideTables(database);
    if (catchup.Any()) {
        CGuideStatement add(database,
                            "INSERT INTO StationGuide (StationSN) SELECT ?1 WHERE NOT EXISTS "
                            "(SELECT 1 FROM StationGuide WHERE StationSN = ?1)");
        add.Bind(1, stationSN);
        add.Step();
    }
    CGuideStatement set(database, kSqlSetCatchup);
    BindCatchup(set, stationSN, catchup);
    set.Step();
}

QStringList GuideSourceAddresses(CDaoDatabase& database) {
    QStringList addresses;
    // The table is looked up in sqlite_master so that reading never creates it.
    CGuideStatement exists(database,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                           "name = 'GuideSource'");
    if (!exists.Step()) return addresses;
    CGuideStatement rows(database, "SELECT Address FROM GuideSource ORDER BY rowid");
    while (rows.Step()) addresses << rows.Text(0);
    return addresses;
}
