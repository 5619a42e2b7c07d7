#pragma once

#include <QStringList>

#include <vector>

class CDaoDatabase;
struct ImportedStation;

// What a playlist import keeps for the programme guide: each new station's tvg-id
// (StationGuide) and the guide addresses of the playlists' headers (GuideSource, each once).
// Runs inside the import's transaction; throws CDaoException.
void WriteImportedGuideKeys(CDaoDatabase& database, const std::vector<ImportedStation>& stations,
                            const QStringList& guideAddresses);

// The catalogue's guide addresses in the order they were imported; none without the table.
QStringList GuideSourceAddresses(CDaoDatabase& database);
