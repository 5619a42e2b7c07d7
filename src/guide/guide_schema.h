#pragma once

class CDaoDatabase;

// The programme guide's tables in the catalogue, beside the catalogue's own and made only when
// first needed, so that catalogues from before the guide keep working unchanged:
//   StationGuide (StationSN, GuideChannelID)   a station's guide channel (a playlist's tvg-id)
//   GuideSource (Address)                      guide addresses named by imported playlists
//   GuideChannel (GuideChannelID, DisplayName) the channels of the loaded guide
//   Programme (GuideChannelID, StartTime, StopTime, Title, Description)
// Times are whole seconds since 1970-01-01 UTC.

// Creates whichever of the tables is missing (inside the caller's transaction, if any).
void EnsureGuideTables(CDaoDatabase& database);

// True when the file has the tables a look-up reads (StationGuide, GuideChannel, Programme).
bool HasGuideTables(CDaoDatabase& database);
