#include "guide/guide_keys.h"

#include <algorithm>

#include "catalogue/playlist_importer.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"

void WriteImportedGuideKeys(CDaoDatabase& database, const std::vector<ImportedStation>& stations,
                            const QStringList& guideAddresses) {
    const bool anyChannel = std::any_of(stations.begin(), stations.end(), [](const auto& station) {
        return !station.guideChannelId.isEmpty();
    });
    if (!anyChannel && guideAddresses.isEmpty()) return;  // an older catalogue stays as it was
    EnsureGuideTables(database);
    CGuideStatement station(database,
                            "INSERT INTO StationGuide (StationSN, GuideChannelID) VALUES (?1, ?2)");
    for (const ImportedStation& imported : stations) {
        if (imported.guideChannelId.isEmpty()) continue;
        station.Reset();
        station.Bind(1, imported.stationSN);
        station.Bind(2, imported.guideChannelId);
        station.Step();
    }
    CGuideStatement source(database,
                           "INSERT INTO GuideSource (Address) SELECT ?1 WHERE NOT EXISTS "
                           "(SELECT 1 FROM GuideSource WHERE Address = ?1)");
    for (const QString& address : guideAddresses) {
        source.Reset();
        source.Bind(1, address);
        source.Step();
    }
}

QStringList GuideSourceAddresses(CDaoDatabase& database) {
    QStringList addresses;
    CGuideStatement exists(database,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                           "name = 'GuideSource'");
    if (!exists.Step()) return addresses;
    CGuideStatement rows(database, "SELECT Address FROM GuideSource ORDER BY rowid");
    while (rows.Step()) addresses << rows.Text(0);
    return addresses;
}
