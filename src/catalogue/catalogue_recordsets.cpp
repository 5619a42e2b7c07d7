/*
 * Binds the members of each table's recordset to that table's columns by name and kind. Each
 * DoFieldExchange call passes a field name, which must match a name in the schema, and a member by
 * reference, so the base recordset can move values between the current row and the members. The
 * order of the calls follows the column order that BuildSchema gives each table. The tables that
 * are only read into lookup caches (Country, Genre, Banner and the others) have no class here; the
 * manager reads them through a plain CDaoRecordset by field name.
 */
#include "catalogue/catalogue_recordsets.h"

// Category's four columns, with its two flags bound as 32-bit numbers.
void CCategoryRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Text("CategorySN", m_strCategorySN);
    fx.Text("CategoryName", m_strCategoryName);
    fx.Flag("IsUserDefined", m_nIsUserDefined);
    fx.Flag("IsDeleted", m_nIsDeleted);
}

// The widest binding, with all eighteen Station columns; GenreID, LanguageID and CountryID are
// numeric ids, while the category, station type and player type keys are text codes.
void CStationRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Text("StationSN", m_strStationSN);
    fx.Text("CategorySN", m_strCategorySN);
    fx.Long("GenreID", m_nGenreID);
    fx.Text("StationTypeSN", m_strStationTypeSN);
    fx.Text("PlayerTypeSN", m_strPlayerTypeSN);
    fx.Long("LanguageID", m_nLanguageID);
    fx.Long("CountryID", m_nCountryID);
    fx.Text("StationName", m_strStationName);
    fx.Text("WebURL", m_strWebURL);
    fx.Text("StreamURL", m_strStreamURL);
    fx.Text("City", m_strCity);
    fx.Text("State", m_strState);
    fx.Long("Bandwidth", m_nBandwidth);
    fx.Long("QualityRank", m_nQualityRank);
    fx.Text("UserComments", m_strUserComments);
    // The two flags carry 0 or non-zero; the Station indexes pair the lookup columns with
    // IsDeleted.
    fx.Flag("IsUserDefined", m_nIsUserDefined);
    fx.Flag("IsDeleted", m_nIsDeleted);
    fx.Text("DeleteAt", m_strDeleteAt);
}

void CDescriptionRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Text("DescriptionSN", m_strDescriptionSN);
    fx.Text("StationSN", m_strStationSN);
    fx.Text("DescriptionValue", m_strDescriptionValue);
    fx.Flag("IsExpired", m_nIsExpired);
}

// FavourSN is a plain Long key here, not an auto-numbered one.
void CMyFavourRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("FavourSN", m_nFavourSN);
    fx.Text("FavourName", m_strFavourName);
}

// ID is History's auto-numbered key; StartTime is the only Date/Time binding in the catalogue.
void CHistoryRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("ID", m_nID);
    fx.Text("StationSN", m_strStationSN);
    fx.DateTime("StartTime", m_dtStartTime);
}

// ID is auto-numbered; FavourSN links each row to a MyFavour group and StationSN links it to a
// station.
void CMyFavourLinkRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("ID", m_nID);
    fx.Long("FavourSN", m_nFavourSN);
    fx.Text("StationSN", m_strStationSN);
}

// ScheduleTask keeps StationName as a text copy beside StationSN; DefinedTime is bound as Text,
// not Date/Time.
void CScheduleTaskRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("TaskID", m_nTaskID);
    fx.Text("StationSN", m_strStationSN);
    fx.Text("StationName", m_strStationName);
    fx.Long("ActionType", m_nActionType);
    fx.Text("Directory", m_strDirectory);
    fx.Text("FileName", m_strFileName);
    fx.Long("MaxSize", m_nMaxSize);
    fx.Long("MaxTime", m_nMaxTime);
    fx.Text("DefinedTime", m_strDefinedTime);
}

// In this table, ID is an ordinary Long column that is not numbered by the file.
void CTableVersionsRecordset::DoFieldExchange(CFieldExchange& fx) {
    fx.Long("ID", m_nID);
    fx.Long("VersionID", m_nVersionID);
    fx.Long("TableNameID", m_nTableNameID);
    fx.Text("TableName", m_strTableName);
    fx.Text("UpdatedDate", m_strUpdatedDate);
}
