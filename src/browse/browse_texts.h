#pragma once

// Texts of the browse tree, the station details, the quick-browse and the search dialogs.

// The five station detail labels, empty; a filled label is its empty text, a blank, the value.
inline constexpr char kDetailLanguage[] = "Language:";
inline constexpr char kDetailCountry[] = "Country:";
inline constexpr char kDetailCategory[] = "Category:";
inline constexpr char kDetailType[] = "Type:";
inline constexpr char kDetailDescription[] = "Description:";

// Type labels by StationTypeSN; codes are compared exactly.
inline constexpr char kTypeCodeGeneral[] = "ST0";
inline constexpr char kTypeCodeRecorded[] = "ST2";
inline constexpr char kTypeCodeClip[] = "ST3";
inline constexpr char kTypeGeneral[] = "Type: General";
inline constexpr char kTypeRecorded[] = "Type: Recorded TV";
inline constexpr char kTypeClip[] = "Type: Video Clip";
inline constexpr char kTypeLive[] = "Type: Live TV";

// SQL texts.
inline constexpr char kSqlStationDetails[] = "select * from station where StationSN='";
