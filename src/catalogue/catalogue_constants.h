/*
 * Fixed strings of the catalogue: the file name, text for its connection, user messages, the query
 * parts OpenTable joins, and the names of lookup tables and their fields. Messages with %1 and %2
 * take their values in the order their comments give. The table and field names must match the
 * catalogue's schema exactly, as they are plain text.
 */
#pragma once

// Fixed names and texts of the catalogue.

inline constexpr char kCatalogueFileName[] = "zentavo.dat";
// Text placed before a password in a connection string.
inline constexpr char kConnectPasswordPrefix[] = ";PWD=";
inline constexpr char kPasswordEnvironmentVariable[] = "ZENTAVO_CATALOGUE_PASSWORD";
inline constexpr char kErrorNotificationTitle[] = "Error Notification";

// Engine adapter failures of its own (%1: the catalogue file).
inline constexpr char kMsgCatalogueEmpty[] =
    "The catalogue file '%1' is empty or damaged; it was left as it is.";
// Start-up's lookup load (%1: the catalogue file, %2: the rows found).
inline constexpr char kMsgUpdateSettingsRows[] =
    "The catalogue '%1' cannot be used: its update settings (table UpdateDB) must be one row, "
    "not %2.";
inline constexpr char kMsgStatementEmpty[] = "The SQL statement is empty.";
// Refusal shown for a statement that would change settings or attach other files.
inline constexpr char kMsgStatementRefused[] =
    "Not authorized: a query may not change the catalogue's settings or attach other files.";
// Only the first statement of a query text may run.
inline constexpr char kMsgOneStatementOnly[] =
    "Only one SQL statement can be run at a time; remove what follows the first one.";

// OpenTable's query: the table's name goes between the brackets.
inline constexpr char kSelectTablePrefix[] = "SELECT * FROM [";
inline constexpr char kSelectTableSuffix[] = "]";

// Lookup tables and their fields.
inline constexpr char kTableCountry[] = "Country";
// Each lookup table below pairs with its fields in the next list, such as Genre with GenreID and
// GenreName.
inline constexpr char kTableGenre[] = "Genre";
inline constexpr char kTableLanguage[] = "Language";
inline constexpr char kTableStationType[] = "StationType";
inline constexpr char kTablePlayerType[] = "PlayerType";
inline constexpr char kTableBanner[] = "Banner";
inline constexpr char kTableModeType[] = "ModeType";
// UpdateDB must hold exactly one row, or start-up reports kMsgUpdateSettingsRows.
inline constexpr char kTableUpdateDB[] = "UpdateDB";

inline constexpr char kFieldCountryID[] = "CountryID";
inline constexpr char kFieldCountryName[] = "CountryName";
inline constexpr char kFieldGenreID[] = "GenreID";
inline constexpr char kFieldGenreName[] = "GenreName";
inline constexpr char kFieldLanguageID[] = "LanguageID";
inline constexpr char kFieldLanguageName[] = "LanguageName";
inline constexpr char kFieldStationTypeSN[] = "StationTypeSN";
inline constexpr char kFieldStationTypeName[] = "StationTypeName";
inline constexpr char kFieldPlayerTypeSN[] = "PlayerTypeSN";
inline constexpr char kFieldPlayerTypeName[] = "PlayerTypeName";
inline constexpr char kFieldBannerTargetSN[] = "BannerTargetSN";
inline constexpr char kFieldZoneID[] = "ZoneID";
inline constexpr char kFieldBannerURL[] = "BannerURL";
inline constexpr char kFieldBannerName[] = "BannerName";
inline constexpr char kFieldFrequency[] = "Frequency";
inline constexpr char kFieldRefresh[] = "Refresh";
inline constexpr char kFieldModeTypeSN[] = "ModeTypeSN";
inline constexpr char kFieldModeTypeName[] = "ModeTypeName";
inline constexpr char kFieldModeDescription[] = "ModeDescription";
// The update settings' field in UpdateDB.
inline constexpr char kFieldAutoUpdateFreq[] = "AutoUpdateFreq";
