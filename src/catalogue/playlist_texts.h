#pragma once

// Texts of the playlist reader and importer. "%1" is filled with the detail named beside it.

inline constexpr char kPlaylistNotUtf8[] = "not UTF-8 text";
inline constexpr char kPlaylistBinary[] = "not a text file (NUL byte)";
inline constexpr char kPlaylistOpenQuote[] = "a quoted attribute value has no closing quote";
inline constexpr char kPlaylistNoNameComma[] = "#EXTINF has no comma before the station name";
inline constexpr char kPlaylistNoSection[] = "no [playlist] section before this line";
inline constexpr char kPlaylistNotKeyValue[] = "expected Key=Value";
inline constexpr char kPlaylistNoPlsSection[] = "not a PLS playlist: no [playlist] section";

// The station type and the StationSN prefix of imported stations (live streams).
inline constexpr char kImportedStationType[] = "ST1";
inline constexpr char kImportedStationTypeName[] = "Live TV";
inline constexpr char kImportedStationPrefix[] = "ZT";
inline constexpr int kImportedStationDigits = 4;

// What the importer reads and writes.
inline constexpr char kImportSelectAddresses[] = "SELECT StationSN, StreamURL FROM [Station]";
inline constexpr char kImportSelectStations[] = "SELECT * FROM [Station]";
inline constexpr char kImportSelectStationType[] =
    "SELECT * FROM [StationType] WHERE StationTypeSN='%1'";
inline constexpr char kFieldStationSN[] = "StationSN";
inline constexpr char kFieldStationName[] = "StationName";
inline constexpr char kFieldStreamURL[] = "StreamURL";
