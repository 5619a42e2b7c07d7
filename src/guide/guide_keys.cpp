#include "guide/guide_keys.h"

#include <utility>
#include <vector>

#include "catalogue/playlist_importer.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"

void WriteImportedGuideKeys(CDaoDatabase& database, const CPlaylistImporter& importer) {
    std::vector<std::pair<QString, QString>> channels;  // station code, tvg-id
    for (const ImportedStation& station : importer.Stations()) {
        if (!station.guideChannelId.isEmpty())
            channels.emplace_back(station.stationSN, station.guideChannelId);
    }
    for (const auto& known : importer.KnownGuideChannels())
        channels.emplace_back(known.stationSN, known.guideChannelId);
    if (channels.empty() && importer.GuideAddresses().isEmpty()) return;  // an older file stays
    EnsureGuideTables(database);
    CGuideStatement station(database,
                            "INSERT INTO StationGuide (StationSN, GuideChannelID) SELECT ?1, ?2 "
                            "WHERE NOT EXISTS (SELECT 1 FROM StationGuide WHERE StationSN = ?1)");
    for (const auto& [code, channel] : channels) {
        station.Reset();
        station.Bind(1, code);
        station.Bind(2, channel);
        station.Step();
    }
    CGuideStatement source(database,
                           "INSERT INTO GuideSource (Address) SELECT ?1 WHERE NOT EXISTS "
                           "(SELECT 1 FROM GuideSource WHERE Address = ?1)");
    for (const QString& address : importer.GuideAddresses()) {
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
