#pragma once

// Texts of the favourites, the history and the My Channels panel.

// Reporting an addition to the favourites: prefix + station name + suffix.
inline constexpr char kMsgFavouriteAddedPrefix[] = "Succeed to add channel ";
inline constexpr char kMsgFavouriteAddedSuffix[] = " to My Favorite!";
inline constexpr char kMsgFavouriteFailedPrefix[] = "Failed to add channel ";
inline constexpr char kMsgFavouriteFailedSuffix[] = " to My Favorite!";
inline constexpr char kMsgFavouriteExistsPrefix[] = "Channel ";
inline constexpr char kMsgFavouriteExistsSuffix[] = " is already inside My Favorite!";

inline constexpr char kMsgHistoryUnreadable[] = "Zentavo was not able to find any stations!";

// SQL texts. Codes go between the quotes through SqlText.
inline constexpr char kSqlFavourGroups[] = "select * from myfavour";
inline constexpr char kSqlFavourLinkProbe[] = "select  * from MyFavourLink where favoursn=";
inline constexpr char kSqlFavourLinkProbeStation[] = " and stationsn='";
inline constexpr char kSqlAllFavourLinks[] = "select  * from MyFavourLink";
inline constexpr char kSqlFavourLinksOfStation[] = "select * from MyFavourLink where stationsn='";
inline constexpr char kSqlHistoryBefore[] = "select * from history  where starttime";
// The start of the local day as a date literal, for QDateTime::toString.
inline constexpr char kHistoryDayBoundaryFormat[] = "'<#'yyyy-MM-dd' 00:00:00#'";
inline constexpr char kSqlHistoryOfStation[] = "select * from history where stationsn='";
