#pragma once

#include <QStringList>

class CDaoDatabase;
class CPlaylistImporter;

// What a playlist import keeps for the programme guide: each new station's tvg-id, tvg-name and
// tvg-shift, and those of an entry whose address an older station has when the station has no
// guide keys yet (StationGuide); the guide addresses of the playlists' headers (GuideSource, each
// once). Runs inside the import's transaction; makes no table when there is nothing to keep. Throws
// CDaoException.
void WriteImportedGuideKeys(CDaoDatabase& database, const CPlaylistImporter& importer);

// The catalogue's guide addresses in the order they were imported; none without the table.
QStringList GuideSourceAddresses(CDaoDatabase& database);
