#pragma once

class CDaoDatabase;

// What the catalogue keeps for the programme guide (the guide itself has a file of its own,
// see guide_store.h), made only when first needed so that catalogues from before the guide
// keep working unchanged:
//   StationGuide (StationSN, GuideChannelID, TvgName, ShiftSeconds, CatchupMode,
//                 CatchupSource, CatchupDays)
//       a station's guide keys from its playlist: tvg-id, tvg-name, and tvg-shift in seconds;
//       and its archive: catchup, catchup-source and catchup-days
//   GuideSource (Address)  guide addresses named by imported playlists
// Older catalogues kept the guide's GuideChannel and Programme tables here too; a load moves
// the guide out of them (DropOldGuideTables).

// Creates whichever of the tables and columns is missing (inside the caller's transaction,
// if any).
void EnsureGuideTables(CDaoDatabase& database);

// True when the catalogue has the StationGuide table.
bool HasGuideTables(CDaoDatabase& database);

// Removes the guide's tables of an older catalogue; true when there were any.
bool DropOldGuideTables(CDaoDatabase& database);
