#pragma once

#include <QDateTime>
#include <QString>

#include "catalogue/dao_recordset.h"

class CDaoDatabase;

// One recordset class per catalogue table that the program queries through the gateway.
// Members are bound to the table's fields in the table's order; every move fills them from
// the current row, and AddNew/Edit + Update write the ones that were changed.
// Naming: m_str for Text, m_n for Long and Flag (0 false, non-zero true), m_dt for Date/Time.

class CCategoryRecordset : public CDaoRecordset {
public:
    explicit CCategoryRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    QString m_strCategorySN;
    QString m_strCategoryName;
    qint32 m_nIsUserDefined = 0;
    qint32 m_nIsDeleted = 0;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};

class CStationRecordset : public CDaoRecordset {
public:
    explicit CStationRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    QString m_strStationSN;
    QString m_strCategorySN;
    qint32 m_nGenreID = 0;
    QString m_strStationTypeSN;
    QString m_strPlayerTypeSN;
    qint32 m_nLanguageID = 0;
    qint32 m_nCountryID = 0;
    QString m_strStationName;
    QString m_strWebURL;
    QString m_strStreamURL;
    QString m_strCity;
    QString m_strState;
    qint32 m_nBandwidth = 0;
    qint32 m_nQualityRank = 0;
    QString m_strUserComments;
    qint32 m_nIsUserDefined = 0;
    qint32 m_nIsDeleted = 0;
    QString m_strDeleteAt;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};

class CDescriptionRecordset : public CDaoRecordset {
public:
    explicit CDescriptionRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    QString m_strDescriptionSN;
    QString m_strStationSN;
    QString m_strDescriptionValue;
    qint32 m_nIsExpired = 0;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};

class CMyFavourRecordset : public CDaoRecordset {
public:
    explicit CMyFavourRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    qint32 m_nFavourSN = 0;
    QString m_strFavourName;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};

class CHistoryRecordset : public CDaoRecordset {
public:
    explicit CHistoryRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    qint32 m_nID = 0;  // assigned by the file; never written
    QString m_strStationSN;
    QDateTime m_dtStartTime;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};

class CMyFavourLinkRecordset : public CDaoRecordset {
public:
    explicit CMyFavourLinkRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    qint32 m_nID = 0;  // assigned by the file; never written
    qint32 m_nFavourSN = 0;
    QString m_strStationSN;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};

class CScheduleTaskRecordset : public CDaoRecordset {
public:
    explicit CScheduleTaskRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    qint32 m_nTaskID = 0;
    QString m_strStationSN;
    QString m_strStationName;
    qint32 m_nActionType = 0;
    QString m_strDirectory;
    QString m_strFileName;
    qint32 m_nMaxSize = 0;
    qint32 m_nMaxTime = 0;
    QString m_strDefinedTime;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};

class CTableVersionsRecordset : public CDaoRecordset {
public:
    explicit CTableVersionsRecordset(CDaoDatabase* database) : CDaoRecordset(database) {}
    qint32 m_nID = 0;
    qint32 m_nVersionID = 0;
    qint32 m_nTableNameID = 0;
    QString m_strTableName;
    QString m_strUpdatedDate;

protected:
    void DoFieldExchange(CFieldExchange& fx) override;
};
