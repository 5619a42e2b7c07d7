#pragma once

// Texts of the playlist reader and importer. "%1" is filled with the detail named beside it.

#include <QtGlobal>

inline constexpr char kPlaylistNotUtf8[] = "not UTF-8 text";
inline constexpr char kPlaylistBinary[] = "not a text file (NUL byte)";
inline constexpr char kPlaylistOpenQuote[] = "a quoted attribute value has no closing quote";
inline constexpr char kPlaylistNoNameComma[] = "#EXTINF has no comma before the station name";
inline constexpr char kPlaylistNoSection[] = "no [playlist] section before this line";
inline constexpr char kPlaylistNotKeyValue[] = "expected Key=Value";
inline constexpr char kPlaylistNoPlsSection[] = "not a PLS playlist: no [playlist] section";
inline constexpr char kPlaylistIsPls[] =
    "this is a PLS playlist ([playlist]); import it with import-pls";
inline constexpr char kPlaylistIsM3u[] = "this is an M3U playlist; import it with import-m3u";
inline constexpr char kPlaylistEntryNumber[] = "the entry number is too large";
inline constexpr char kPlaylistLongLine[] = "the line is longer than 1 MiB";
inline constexpr char kPlaylistLongAddress[] = "the address is longer than 64 KiB";
inline constexpr char kPlaylistLongName[] = "the station name or an attribute is longer than 4 KiB";

// What a playlist may hold: longer lines and fields are not playlists a person made.
inline constexpr qsizetype kMaxPlaylistLineBytes = 1024 * 1024;
inline constexpr qsizetype kMaxPlaylistAddress = 64 * 1024;
inline constexpr qsizetype kMaxPlaylistName = 4 * 1024;
// An archive kept longer than a year is no archive a catch-up attribute means.
inline constexpr int kMaxCatchupDays = 365;

// The station type and the StationSN prefix of imported stations (live streams).
inline constexpr char kImportedStationType[] = "ST1";
inline constexpr char kImportedStationTypeName[] = "Live TV";
inline constexpr char kImportedStationPrefix[] = "ZT";
inline constexpr int kImportedStationDigits = 4;

inline constexpr char kImportNoFreeCode[] = "no station code is free after %1%2";

// What the importer reads and writes.
inline constexpr char kImportSelectAddresses[] = "SELECT StationSN, StreamURL FROM [Station]";
inline constexpr char kImportSelectStations[] = "SELECT * FROM [Station]";
inline constexpr char kImportSelectStationType[] =
    "SELECT * FROM [StationType] WHERE StationTypeSN='%1'";
inline constexpr char kFieldStationSN[] = "StationSN";
inline constexpr char kFieldStationName[] = "StationName";
inline constexpr char kFieldStreamURL[] = "StreamURL";
