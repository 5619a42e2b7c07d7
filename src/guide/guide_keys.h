#pragma once

#include <QStringList>

class CDaoDatabase;
struct CatchupAttributes;
class CPlaylistImporter;

// What a playlist import keeps for the programme guide: each new station's tvg-id, tvg-name,
// tvg-shift and catch-up, and those of an entry whose address an older station has when the
// station has no guide keys yet (its catch-up, when the entry announces one, replaces the
// older one) (StationGuide); the guide addresses of the playlists' headers (GuideSource, each
// once). Runs inside the import's transaction; makes no table when there is nothing to keep. Throws
// CDaoException.
void WriteImportedGuideKeys(CDaoDatabase& database, const CPlaylistImporter& importer);

// Gives a station the archive its playlist now announces (none: the station has none), for a
// refresh of a station it already had. Throws CDaoException.
void WriteStationCatchup(CDaoDatabase& database, const QString& stationSN,
                         const CatchupAttributes& catchup);

// The catalogue's guide addresses in the order they were imported; none without the table.
QStringList GuideSourceAddresses(CDaoDatabase& database);
