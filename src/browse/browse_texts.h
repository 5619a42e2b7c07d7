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

// The browse tree's four branches, in their order.
inline constexpr char kBranchCountry[] = "By Country";
inline constexpr char kBranchGenre[] = "By Genre";
inline constexpr char kBranchLanguage[] = "By Language";
inline constexpr char kBranchType[] = "By Type";
inline constexpr char kMsgCountryLoadFailed[] = "Failed to load country information";

// A lookup node's stations: prefix + the entry's id or quoted code + suffix.
inline constexpr char kSqlCountryStationsPrefix[] = "select * from station where countryid=";
inline constexpr char kSqlCountryStationsSuffix[] = "  and isdeleted=FALSE";
inline constexpr char kSqlGenreStationsPrefix[] = "select * from station where GenreID=";
inline constexpr char kSqlGenreStationsSuffix[] = "  and isdeleted=FALSE";
inline constexpr char kSqlLanguageStationsPrefix[] = "select * from station where ( languageid=";
inline constexpr char kSqlLanguageStationsSuffix[] = " and isdeleted=FALSE )";
inline constexpr char kSqlTypeStationsPrefix[] = "select * from station where ( StationTypeSN='";
inline constexpr char kSqlTypeStationsSuffix[] = "' )";

// Which lookup entries have stations under the same conditions as the queries above, in one
// pass per branch: the tree shows a node for these entries only and reads its stations later.
inline constexpr char kSqlCountriesWithStations[] =
    "select CountryID from Country where exists (select StationSN from station"
    " where station.CountryID=Country.CountryID and station.IsDeleted=FALSE)";
inline constexpr char kSqlGenresWithStations[] =
    "select GenreID from Genre where exists (select StationSN from station"
    " where station.GenreID=Genre.GenreID and station.IsDeleted=FALSE)";
inline constexpr char kSqlLanguagesWithStations[] =
    "select LanguageID from Language where exists (select StationSN from station"
    " where station.LanguageID=Language.LanguageID and station.IsDeleted=FALSE)";
inline constexpr char kSqlTypesWithStations[] =
    "select StationTypeSN from StationType where exists (select StationSN from station"
    " where station.StationTypeSN=StationType.StationTypeSN)";

// The quick-browse dialog.
inline constexpr char kQuickBrowseTitle[] = "Channels Quick Browse";
inline constexpr char kQuickBrowseInstruction[] =
    "Browse for the channel you are interested and double click to play it.";
inline constexpr char kQuickBrowseDetailGroup[] = "Selected Channel's Detail";
// What screen readers call the tree of countries, genres, languages and types.
inline constexpr char kQuickBrowseTreeName[] = "Channels by country, genre, language and type";
inline constexpr char kQuickBrowsePlay[] = "Play";
inline constexpr char kQuickBrowseCancel[] = "Cancel";
inline constexpr char kMenuPlay[] = "Play";
inline constexpr char kMenuAddToFavourites[] = "Add to My Favorite";
inline constexpr char kMenuGuide[] = "Guide";
// The search dialog.
inline constexpr char kSearchTitle[] = "Search Channels";
inline constexpr char kSearchSimpleGroup[] = "Simple Search";
inline constexpr char kSearchAdvancedGroup[] = "Advanced Search";
inline constexpr char kSearchNameLabel[] = "Station Name:";
inline constexpr char kSearchCountryLabel[] = "Country:";
inline constexpr char kSearchQualityLabel[] = "Quality";
inline constexpr char kSearchLanguageLabel[] = "Language";
inline constexpr char kSearchButtonText[] = "Click to search a channel";
// What screen readers call the keyword field and the two buttons that both read "Search".
inline constexpr char kSearchKeywordName[] = "Keyword";
inline constexpr char kSearchSimpleButtonName[] = "Search by keyword";
inline constexpr char kSearchAdvancedButtonName[] = "Advanced search";
inline constexpr char kSearchCloseText[] = "Close";
// Quality choices after the blank one; the rank searched for is 6 less the choice's index.
inline constexpr const char* kQualityNames[] = {"Excellent", "Good", "Normal", "OK", "Poor"};
inline constexpr int kQualityRankBase = 6;
inline constexpr char kSearchResultLabel[] = "Search Result";
inline constexpr char kMsgFillKeyword[] = "Please fill the keyword!";
inline constexpr char kMsgFillSelections[] = "Please fill in your selections!";

// Search SQL. Typed text goes into the like patterns through SqlLikeText.
inline constexpr char kSqlSimpleSearchName[] = "select * from station where ( stationname like '*";
inline constexpr char kSqlSimpleSearchComments[] =
    "*'  and IsDeleted=FALSE ) or ( UserComments like '*";
inline constexpr char kSqlSimpleSearchEnd[] = "*'  and IsDeleted=FALSE )";
inline constexpr char kSqlAdvancedSelect[] = "select * from station where ";
inline constexpr char kSqlAdvancedNotDeleted[] = "  and IsDeleted=FALSE";
inline constexpr char kSqlAdvancedName[] = " StationName like '*";
inline constexpr char kSqlAdvancedNameEnd[] = "*' ";
inline constexpr char kSqlAdvancedAndQuality[] = " AND QualityRank=";
inline constexpr char kSqlAdvancedQuality[] = " QualityRank=";
inline constexpr char kSqlAdvancedAnd[] = " AND ";
inline constexpr char kSqlAdvancedLanguage[] = " LanguageID=";
inline constexpr char kSqlAdvancedCountry[] = " CountryID=";
inline constexpr char kSqlAdvancedTermEnd[] = " ";
inline constexpr char kSqlAdvancedOpen[] = " ( ";
inline constexpr char kSqlAdvancedClose[] = " ) ";

// A node's station query narrowed to the fields a leaf shows, in this order.
inline constexpr char kSqlLeafFields[] = "select StationSN, StationName from ( ";
inline constexpr char kSqlLeafFieldsEnd[] = " )";
inline constexpr int kLeafStationSN = 0;
inline constexpr int kLeafStationName = 1;
