/*
 * Holds the texts, SQL statements, limits and dialog strings of the playlist sources; placeholders
 * are filled by QString::arg in the order the comments give. The SQL works on the Source,
 * StationSource and SourceGuide tables. StationSource links a station to each source that lists
 * it. A station is hidden by setting Station.IsDeleted, not by deleting its row.
 */
#pragma once

// Texts and SQL of the user's sources. "%1", "%2" are filled with the detail named beside them.

#include <QtGlobal>

// What a refresh or an add tells; "%1" is the source's name.
inline constexpr char kSourceFailed[] = "Playlist \"%1\": %2. Nothing was changed.";
// Filled in the order added, updated, hidden, unchanged, as Refresh passes them after the name.
inline constexpr char kSourceRefreshed[] =
    "Playlist \"%1\": %2 new, %3 updated, %4 gone (hidden), %5 unchanged.";
// %2 is every listed station, %3 the new ones, and %4 their difference, the listed stations the
// catalogue already held.
inline constexpr char kSourceAdded[] =
    "Playlist \"%1\" added: %2 stations (%3 new, %4 already in the catalogue).";
// Used when nobody can be asked: %2 is the listed count, %3 the stations visible before the
// refresh.
inline constexpr char kSourceSkippedLoss[] =
    "Playlist \"%1\" now lists %2 of its %3 stations; the refresh was skipped so that a "
    "provider's outage does not empty the list. Use Refresh Now to apply it.";
// Asked through the confirm callback; %4 is how many stations the refresh would hide.
inline constexpr char kSourceAskLoss[] =
    "Playlist \"%1\" now lists only %2 of its %3 stations. Hide the %4 stations it no longer "
    "lists?";
// The reason given when a read succeeds but lists nothing; it becomes %2 of kSourceFailed.
inline constexpr char kSourceNoEntries[] = "the playlist holds no stations";
inline constexpr char kSourceWebPage[] =
    "the address answered with a web page, not a playlist (a login or error page?)";
inline constexpr char kSourceUnknownName[] = "no playlist is named \"%1\"";
inline constexpr char kSourceRemoved[] = "Playlist \"%1\" removed: %2 stations hidden.";
inline constexpr char kSourceNameTaken[] = "a playlist named \"%1\" exists already";
// The whole message of a Cancelled outcome, never wrapped in kSourceFailed.
inline constexpr char kSourceCancelled[] = "cancelled";

// The largest playlist file and the download's time-out.
inline constexpr qint64 kMaxPlaylistBytes = 64 * 1024 * 1024;
inline constexpr int kPlaylistTimeoutMs = 30000;
// Matches the DEFAULT of Source.RefreshHours in the schema below.
inline constexpr int kDefaultRefreshHours = 24;

// Format names stored in Source.Format, which the schema compares without regard to case.
inline constexpr char kFormatM3u[] = "m3u";
inline constexpr char kFormatPls[] = "pls";

// The tables, made when the first source is added.
inline constexpr const char* kSourceSchema[] = {
    "CREATE TABLE IF NOT EXISTS Source (SourceID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, "
    "Address TEXT, Format TEXT COLLATE NOCASE, RefreshHours INTEGER DEFAULT 24, "
    "LastRefresh TEXT, LastResult TEXT)",
    "CREATE TABLE IF NOT EXISTS StationSource (StationSN TEXT COLLATE NOCASE, SourceID INTEGER, "
    "TvgID TEXT, TvgName TEXT, CatchupMode TEXT, CatchupSource TEXT, CatchupDays INTEGER)",
    "CREATE INDEX IF NOT EXISTS idx_StationSource_SourceID ON StationSource (SourceID)",
    "CREATE INDEX IF NOT EXISTS idx_StationSource_StationSN ON StationSource (StationSN)",
    "CREATE TABLE IF NOT EXISTS SourceGuide (SourceID INTEGER, Address TEXT)",
};
// Tells whether the schema exists yet by looking for the Source table in SQLite's table catalogue.
inline constexpr char kSqlHasSourceTable[] =
    "SELECT name FROM sqlite_master WHERE type='table' AND name='Source'";
// Ordered by the NOCASE name column, so the order ignores case.
inline constexpr char kSqlSources[] = "SELECT * FROM Source ORDER BY Name";
inline constexpr char kSqlSourceById[] = "SELECT * FROM Source WHERE SourceID=%1";
inline constexpr char kSqlSourceGuides[] = "SELECT * FROM SourceGuide WHERE SourceID=%1";
inline constexpr char kSqlStationSources[] = "SELECT * FROM StationSource WHERE SourceID=%1";
// Counts only visible stations: a station that is linked to the source but hidden is left out.
inline constexpr char kSqlSourceStationCount[] =
    "SELECT count(*) FROM StationSource, Station WHERE StationSource.SourceID=%1 AND "
    "Station.StationSN=StationSource.StationSN AND Station.IsDeleted=FALSE";
// A source's stations as the catalogue has them, for a refresh to compare.
inline constexpr char kSqlSourceStations[] =
    "SELECT Station.StationSN, StationName, StreamURL, CountryID, GenreID, LanguageID, "
    "IsDeleted, TvgID FROM StationSource, Station WHERE StationSource.SourceID=%1 AND "
    "Station.StationSN=StationSource.StationSN";
// Stations no source owns, which a source may claim by their address.
inline constexpr char kSqlAllStations[] =
    "SELECT StationSN, StationName, StreamURL, CountryID, GenreID, LanguageID, IsDeleted "
    "FROM Station";
// Unlike the query above it, this one leaves out every station that a StationSource row links to
// any source.
inline constexpr char kSqlUnownedStations[] =
    "SELECT StationSN, StationName, StreamURL, CountryID, GenreID, LanguageID, IsDeleted "
    "FROM Station WHERE StationSN NOT IN (SELECT StationSN FROM StationSource)";
// Hides, without deleting, every station linked to the source; the rows stay, so the stations can
// return.
inline constexpr char kSqlHideSourceStations[] =
    "UPDATE Station SET IsDeleted=TRUE WHERE StationSN IN (SELECT StationSN FROM StationSource "
    "WHERE SourceID=%1)";
// %1 names the table, so one statement clears a source's rows from StationSource, SourceGuide or
// Source.
inline constexpr char kSqlDeleteSourceRows[] = "DELETE FROM %1 WHERE SourceID=%2";
// Also sets IsDeleted back to FALSE, so a station hidden earlier that is listed again reappears.
inline constexpr char kSqlUpdateStation[] =
    "UPDATE Station SET StationName='%1', StreamURL='%2', CountryID=%3, GenreID=%4, "
    "LanguageID=%5, IsDeleted=FALSE WHERE StationSN='%6'";
// Counts visible stations over the whole catalogue, not per source.
inline constexpr char kSqlVisibleStationCount[] =
    "SELECT count(*) FROM Station WHERE IsDeleted=FALSE";
inline constexpr char kSqlHideStation[] = "UPDATE Station SET IsDeleted=TRUE WHERE StationSN='%1'";
// The guide id is kept per source and station, so two sources that list one station keep their
// own.
inline constexpr char kSqlUpdateTvgId[] =
    "UPDATE StationSource SET TvgID='%1' WHERE SourceID=%2 AND StationSN='%3'";

// The Add Playlist and Playlists dialogs.
inline constexpr char kAddPlaylistTitle[] = "Add Playlist";
inline constexpr char kEditPlaylistTitle[] = "Edit Playlist";
inline constexpr char kPlaylistsTitle[] = "Playlists";
inline constexpr char kAddressLabel[] = "&Address or file:";
inline constexpr char kAddressPlaceholder[] = "https://provider.example/playlist.m3u";
inline constexpr char kNameLabel[] = "&Name:";
inline constexpr char kGuidesLabel[] = "&Guide addresses:";
// The empty case matches Add, which takes the playlist header's guide addresses when none are
// given.
inline constexpr char kGuidesPlaceholder[] =
    "One a line; empty: the guides the playlist names (x-tvg-url)";
inline constexpr char kIntervalLabel[] = "&Refresh every:";
inline constexpr char kHoursSuffix[] = " hours";
inline constexpr char kNeverText[] = "never";
inline constexpr char kBrowseText[] = "&Browse...";
inline constexpr char kBrowseTitle[] = "Choose a Playlist";
// In a Qt file dialog filter ";;" separates the choices; the first offers playlist and gzip files.
inline constexpr char kPlaylistFilter[] = "Playlists (*.m3u *.m3u8 *.pls *.gz);;All files (*)";
inline constexpr char kAddingText[] = "Reading the playlist \"%1\"...";
inline constexpr char kRefreshingText[] = "Refreshing the playlist \"%1\"...";
// %2 is the number of stations that will be hidden.
inline constexpr char kAskRemove[] =
    "Remove the playlist \"%1\"? Its %2 stations are hidden; favourites and history of them "
    "stay, and come back if the playlist is added again.";
inline constexpr char kColumnName[] = "Name";
inline constexpr char kColumnStations[] = "Stations";
inline constexpr char kColumnLastRefresh[] = "Last refresh";
inline constexpr char kColumnResult[] = "Result";
inline constexpr char kButtonAdd[] = "&Add...";
inline constexpr char kButtonRefresh[] = "Refresh &Now";
inline constexpr char kButtonEdit[] = "&Edit...";
inline constexpr char kButtonRemove[] = "&Remove";
inline constexpr char kButtonClose[] = "Close";
// The status-line notes of the automatic refresh.
inline constexpr char kNoteRefreshing[] = "Refreshing playlist \"%1\"...";
