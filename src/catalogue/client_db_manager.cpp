#include "catalogue/client_db_manager.h"

#include "catalogue/catalogue_constants.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_exception.h"
#include "platform/user_prompt.h"

QString IntToString(qint32 n) {
    return QString::number(n);
}

CClientDBManager::CClientDBManager(const QString& path, const QString& password,
                                   CUserPrompt& prompt, QObject* parent)
    : QObject(parent), m_strPath(path), m_strPassword(password), m_prompt(prompt) {}

CClientDBManager::~CClientDBManager() {
    // Caches go with their unique_ptrs; the file is closed quietly (nobody left to tell).
    try {
        m_database.Close();
    } catch (const CDaoException&) {
    }
}

void CClientDBManager::ShowDatabaseError(const CDaoException& error) {
    m_prompt.Show(nullptr, PromptRequest{QString::fromLatin1(kErrorNotificationTitle),
                                         error.Description(), PromptIcon::Stop, PromptButtons::Ok});
}

bool CClientDBManager::OpenDatabase() {
    if (m_database.IsOpen()) return true;
    try {
        m_database.Open(m_strPath, false, false, CatalogueConnectText(m_strPassword));
        return true;
    } catch (const CDaoException& error) {
        ShowDatabaseError(error);
        return false;
    }
}

bool CClientDBManager::CloseDatabase() {
    if (!m_database.IsOpen()) return true;
    try {
        m_database.Close();
        return true;
    } catch (const CDaoException& error) {
        ShowDatabaseError(error);
        return false;
    }
}

std::unique_ptr<CDaoRecordset> CClientDBManager::MakeRecordset(TableCode code) {
    CDaoDatabase* db = &m_database;
    switch (code) {
        case TableCode::Category:
            return std::make_unique<CCategoryRecordset>(db);
        case TableCode::Station:
            return std::make_unique<CStationRecordset>(db);
        case TableCode::Description:
            return std::make_unique<CDescriptionRecordset>(db);
        case TableCode::MyFavour:
            return std::make_unique<CMyFavourRecordset>(db);
        case TableCode::History:
            return std::make_unique<CHistoryRecordset>(db);
        case TableCode::MyFavourLink:
            return std::make_unique<CMyFavourLinkRecordset>(db);
        case TableCode::ScheduleTask:
            return std::make_unique<CScheduleTaskRecordset>(db);
        case TableCode::TableVersions:
            return std::make_unique<CTableVersionsRecordset>(db);
    }
    return nullptr;
}

std::unique_ptr<CDaoRecordset> CClientDBManager::OpenRecordset(TableCode code, const QString& sql) {
    if (!OpenDatabase()) return nullptr;
    std::unique_ptr<CDaoRecordset> recordset = MakeRecordset(code);
    if (!recordset || sql.isEmpty()) return nullptr;
    try {
        recordset->Open(sql);
        return recordset;
    } catch (const CDaoException& error) {
        ShowDatabaseError(error);
        return nullptr;
    }
}

std::unique_ptr<CDaoRecordset> CClientDBManager::OpenQuery(const QString& sql) {
    if (!OpenDatabase() || sql.isEmpty()) return nullptr;
    auto recordset = std::make_unique<CDaoRecordset>(&m_database);
    try {
        recordset->Open(sql);
        return recordset;
    } catch (const CDaoException& error) {
        ShowDatabaseError(error);
        return nullptr;
    }
}

bool CClientDBManager::OpenTable(CDaoRecordset& recordset, const QString& tableName) {
    if (!OpenDatabase()) return false;
    try {
        recordset.Open(QLatin1String(kSelectTablePrefix) + tableName +
                       QLatin1String(kSelectTableSuffix));
        return true;
    } catch (const CDaoException& error) {
        ShowDatabaseError(error);
        return false;
    }
}

// Opens the table, counts its rows from the last one, then hands each row to `fill` with its
// index. An engine error is shown and fails the load.
template <typename Fill>
bool CClientDBManager::LoadTable(const char* table, Fill&& fill) {
    if (!OpenDatabase()) return false;
    CDaoRecordset recordset(&m_database);
    if (!OpenTable(recordset, QLatin1String(table))) return false;
    try {
        recordset.MoveLast();
        const long count = recordset.GetRecordCount();
        if (!fill(recordset, -1, count)) return false;  // size the arrays
        recordset.MoveFirst();
        for (long i = 0; i < count && !recordset.IsEOF(); ++i) {
            fill(recordset, i, count);
            recordset.MoveNext();
        }
        recordset.Close();
        return true;
    } catch (const CDaoException& error) {
        ShowDatabaseError(error);
        return false;
    }
}

bool CClientDBManager::LoadIdNameTable(const char* table, const char* idField,
                                       const char* nameField,
                                       std::unique_ptr<IdNameTable>& target) {
    auto loaded = std::make_unique<IdNameTable>();
    const bool ok = LoadTable(table, [&](CDaoRecordset& rs, long i, long count) {
        if (i < 0) {
            loaded->count = int(count);
            loaded->ids.resize(size_t(count));
            loaded->names.resize(size_t(count));
        } else {
            loaded->ids[size_t(i)] = rs.GetFieldValue(QLatin1String(idField)).toInt();
            loaded->names[size_t(i)] = rs.GetFieldValue(QLatin1String(nameField)).toString();
        }
        return true;
    });
    if (ok) target = std::move(loaded);
    return ok;
}

bool CClientDBManager::LoadCodeNameTable(const char* table, const char* codeField,
                                         const char* nameField,
                                         std::unique_ptr<CodeNameTable>& target) {
    auto loaded = std::make_unique<CodeNameTable>();
    const bool ok = LoadTable(table, [&](CDaoRecordset& rs, long i, long count) {
        if (i < 0) {
            loaded->count = int(count);
            loaded->codes.resize(size_t(count));
            loaded->names.resize(size_t(count));
        } else {
            loaded->codes[size_t(i)] = rs.GetFieldValue(QLatin1String(codeField)).toString();
            loaded->names[size_t(i)] = rs.GetFieldValue(QLatin1String(nameField)).toString();
        }
        return true;
    });
    if (ok) target = std::move(loaded);
    return ok;
}

bool CClientDBManager::LoadBannerTable() {
    auto loaded = std::make_unique<BannerTable>();
    const bool ok = LoadTable(kTableBanner, [&](CDaoRecordset& rs, long i, long count) {
        if (i < 0) {
            const size_t n = size_t(count);
            loaded->count = int(count);
            loaded->targetCodes.resize(n);
            loaded->zoneIds.resize(n);
            loaded->urls.resize(n);
            loaded->names.resize(n);
            loaded->frequencies.resize(n);
            loaded->refreshes.resize(n);
        } else {
            const size_t k = size_t(i);
            loaded->targetCodes[k] =
                rs.GetFieldValue(QLatin1String(kFieldBannerTargetSN)).toString();
            loaded->zoneIds[k] = rs.GetFieldValue(QLatin1String(kFieldZoneID)).toInt();
            loaded->urls[k] = rs.GetFieldValue(QLatin1String(kFieldBannerURL)).toString();
            loaded->names[k] = rs.GetFieldValue(QLatin1String(kFieldBannerName)).toString();
            loaded->frequencies[k] = rs.GetFieldValue(QLatin1String(kFieldFrequency)).toInt();
            const qint16 refresh = qint16(rs.GetFieldValue(QLatin1String(kFieldRefresh)).toInt());
            loaded->refreshes[k] = qint32(refresh);
        }
        return true;
    });
    if (ok) m_pBanners = std::move(loaded);
    return ok;
}

bool CClientDBManager::LoadModeTypeTable() {
    auto loaded = std::make_unique<ModeTypeTable>();
    const bool ok = LoadTable(kTableModeType, [&](CDaoRecordset& rs, long i, long count) {
        if (i < 0) {
            const size_t n = size_t(count);
            loaded->count = int(count);
            loaded->codes.resize(n);
            loaded->names.resize(n);
            loaded->descriptions.resize(n);
        } else {
            const size_t k = size_t(i);
            loaded->codes[k] = rs.GetFieldValue(QLatin1String(kFieldModeTypeSN)).toString();
            loaded->names[k] = rs.GetFieldValue(QLatin1String(kFieldModeTypeName)).toString();
            loaded->descriptions[k] =
                rs.GetFieldValue(QLatin1String(kFieldModeDescription)).toString();
        }
        return true;
    });
    if (ok) m_pModeTypes = std::move(loaded);
    return ok;
}

bool CClientDBManager::LoadUpdateDB() {
    m_nAutoUpdateFreq = 0;
    qint32 frequency = 0;
    const bool ok = LoadTable(kTableUpdateDB, [&](CDaoRecordset& rs, long i, long count) {
        if (i < 0) return count == 1;  // the table holds exactly one row
        frequency = rs.GetFieldValue(QLatin1String(kFieldAutoUpdateFreq)).toInt();
        return true;
    });
    if (ok) m_nAutoUpdateFreq = frequency;
    return ok;
}

bool CClientDBManager::LoadLookupTables() {
    return LoadIdNameTable(kTableCountry, kFieldCountryID, kFieldCountryName, m_pCountries) &&
           LoadIdNameTable(kTableGenre, kFieldGenreID, kFieldGenreName, m_pGenres) &&
           LoadUpdateDB() && LoadBannerTable() &&
           LoadIdNameTable(kTableLanguage, kFieldLanguageID, kFieldLanguageName, m_pLanguages) &&
           LoadModeTypeTable() &&
           LoadCodeNameTable(kTablePlayerType, kFieldPlayerTypeSN, kFieldPlayerTypeName,
                             m_pPlayerTypes) &&
           LoadCodeNameTable(kTableStationType, kFieldStationTypeSN, kFieldStationTypeName,
                             m_pStationTypes);
}
