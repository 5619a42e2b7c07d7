/*
 * Holds the user-facing texts and SQL fragments of the favourites, history and channels-list code.
 * Messages, questions and menu items are split into a prefix and a suffix around a station name.
 * The SQL fragments are joined by callers with numbers or quoted codes, so each fragment's leading
 * and trailing spaces, quotes and brackets are part of the grammar of the finished statement.
 */
#pragma once

// Texts of the favourites, the history and the My Channels panel.

// Reporting an addition to the favourites: prefix + station name + suffix.
inline constexpr char kMsgFavouriteAddedPrefix[] = "Succeed to add channel ";
// Each prefix ends and each suffix starts with a space, so callers add no separator around the
// name.
inline constexpr char kMsgFavouriteAddedSuffix[] = " to My Favorite!";
inline constexpr char kMsgFavouriteFailedPrefix[] = "Failed to add channel ";
inline constexpr char kMsgFavouriteFailedSuffix[] = " to My Favorite!";
inline constexpr char kMsgFavouriteExistsPrefix[] = "Channel ";
inline constexpr char kMsgFavouriteExistsSuffix[] = " is already inside My Favorite!";

// Shown when the history recordset cannot be opened.
inline constexpr char kMsgHistoryUnreadable[] = "Zentavo was not able to find any stations!";

// SQL texts. Codes go between the quotes through SqlText.
inline constexpr char kSqlFavourGroups[] = "select * from myfavour";
// Ends at favoursn= so that a number follows; the next fragment adds the station condition and
// opens its quote, which the caller closes.
inline constexpr char kSqlFavourLinkProbe[] = "select  * from MyFavourLink where favoursn=";
inline constexpr char kSqlFavourLinkProbeStation[] = " and stationsn='";
// Used only to get a recordset for inserting a new link; its rows are not read.
inline constexpr char kSqlAllFavourLinks[] = "select  * from MyFavourLink";
// Ends inside an open quote; callers append the code and a closing quote.
inline constexpr char kSqlFavourLinksOfStation[] = "select * from MyFavourLink where stationsn='";
// Ends at the column name: the comparison sign and the date literal both come from
// kHistoryDayBoundaryFormat, whose quoted parts toString copies as literal text.
inline constexpr char kSqlHistoryBefore[] = "select * from history  where starttime";
// The start of the local day as a date literal, for QDateTime::toString.
inline constexpr char kHistoryDayBoundaryFormat[] = "'<#'yyyy-MM-dd' 00:00:00#'";
// Also ends inside an open quote that the caller closes after the code.
inline constexpr char kSqlHistoryOfStation[] = "select * from history where stationsn='";

// The My Channels panel.
inline constexpr char kPanelTitle[] = "Channels List";
inline constexpr char kPanelTips[] = "Tips: Double click a channel to play. ";
// Header titles of the station list's four columns.
inline constexpr char kColumnSN[] = "SN";
inline constexpr char kColumnStationName[] = "Station Name";
inline constexpr char kColumnBandwidth[] = "Bandwidth";
inline constexpr char kColumnCountry[] = "Country";
inline constexpr char kBandwidthUnit[] = "Kbps";
// Captions of the panel's three buttons.
inline constexpr char kButtonAddFavourite[] = "add favorites";
inline constexpr char kButtonRemoveFavourite[] = "remove favorite";
inline constexpr char kButtonRemoveHistory[] = "remove history";

inline constexpr char kMsgNoFavouriteLinks[] = "Not able to find stations!";
inline constexpr char kMsgNoStationRecordset[] = "not got station pointer";
inline constexpr char kMsgReadFailed[] = "exception";
inline constexpr char kMsgNoMatch[] = "Not found matched records, please try again!";
inline constexpr char kMsgStationNotFound[] = "Not found this station record in Database!";
// The three prompts are for a command given with no station selected.
inline constexpr char kMsgSelectToAdd[] = "Please select a station to add to My Favorite!";
inline constexpr char kMsgSelectToRemoveFavourite[] =
    "Please select a station to remove from My Favorite!";
inline constexpr char kMsgSelectToRemoveHistory[] =
    "Please select a station to remove from My History!";
// Questions: prefix + station name + suffix.
inline constexpr char kAskRemoveHistoryPrefix[] = "Are you sure you want to remove station ";
inline constexpr char kAskRemoveHistorySuffix[] = " from history record?";
inline constexpr char kAskRemoveFavouritePrefix[] = "Are you sure you want to remove station ";
inline constexpr char kAskRemoveFavouriteSuffix[] = " from My Favorite Channels?";
// Unlike the two remove questions, the delete question ends with only a question mark after the
// name.
inline constexpr char kAskDeletePrefix[] = "Are you sure you want to delete station ";
inline constexpr char kAskDeleteSuffix[] = "?";

// The station context menu: prefix + station name (+ suffix).
inline constexpr char kMenuPlayPrefix[] = "Play ";
// The Add and Remove items wrap the name, while the Play and Delete items end with it.
inline constexpr char kMenuAddPrefix[] = "Add ";
inline constexpr char kMenuAddSuffix[] = " to My Favorite Channels";
inline constexpr char kMenuRemoveFavouritePrefix[] = "Remove ";
inline constexpr char kMenuRemoveFavouriteSuffix[] = " from My Favorite Channels";
inline constexpr char kMenuRemoveHistoryPrefix[] = "Remove ";
inline constexpr char kMenuRemoveHistorySuffix[] = " from Hisotry Channels";
inline constexpr char kMenuDeletePrefix[] = "Delete ";

// Station lists. The condition over collected codes is " stationsn in ('a','b') ".
inline constexpr char kSqlAllChannels[] = "select * from station where ( isdeleted=FALSE ) ";
// These two differ only in the case of the table name.
inline constexpr char kSqlFavourLinksForList[] = "select * from MyFavourLink";
inline constexpr char kSqlFavourLinksForView[] = "select * from myfavourlink";
// A condition goes between these two fragments, and the closing fragment adds the test that keeps
// stations marked deleted out.
inline constexpr char kSqlStationsWhere[] = "select * from station where ( ";
inline constexpr char kSqlStationsNotDeleted[] = " ) and ( isdeleted=FALSE ) ";
// Callers place the comma-joined quoted codes between this and kSqlStationCodesEnd.
inline constexpr char kSqlStationCodesIn[] = " stationsn in (";
inline constexpr char kSqlStationCodesEnd[] = ") ";
// A station query narrowed to the fields a list shows, in this order.
inline constexpr char kSqlListedFields[] =
    "select StationSN, StationName, Bandwidth, CountryID from ( ";
// Closes the parenthesised subquery opened by kSqlListedFields.
inline constexpr char kSqlListedFieldsEnd[] = " )";
// These are the column positions in the narrowed result and follow the order of its select list,
// so the two must change together.
inline constexpr int kListedStationSN = 0;
inline constexpr int kListedStationName = 1;
inline constexpr int kListedBandwidth = 2;
inline constexpr int kListedCountryID = 3;
// Looks up one undeleted station by code; the code goes between this and kSqlLiveStationEnd.
inline constexpr char kSqlLiveStation[] = "select * from station where StationSN='";
inline constexpr char kSqlLiveStationEnd[] = "' and IsDeleted=FALSE";

// What screen readers call the panel's station list.
inline constexpr char kStationListName[] = "Stations";
