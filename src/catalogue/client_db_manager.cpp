/*
 * Holds one connection to the catalogue file and opens recordsets and lookup caches on it, turning
 * each engine error into a shown prompt and a false or null result. Every Open and Load method
 * first calls OpenDatabase, which either opens the file itself or takes over the connection that
 * StartOpening began on another thread. ShowingErrors wraps each engine call. LoadTable reads a
 * table in two passes, one to size and one to fill, and LoadColumns builds the typed caches on top
 * of it, replacing a cache only after a full read. LoadLookupTables loads the caches in a fixed
 * order.
 */
#include "catalogue/client_db_manager.h"

#include "catalogue/catalogue_constants.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_exception.h"
#include "platform/user_prompt.h"

#include <type_traits>
#include <utility>

QString IntToString(qint32 n) {
    return QString::number(n);
}

CClientDBManager::CClientDBManager(const QString& path, const QString& password,
                                   CUserPrompt& prompt, QObject* parent)
    : QObject(parent), m_strPath(path), m_strPassword(password), m_prompt(prompt) {}

CClientDBManager::~CClientDBManager() {
    // Caches go with their unique_ptrs; the file is closed quietly (nobody left to tell).
    try {
        // Destructors are implicitly noexcept, so an exception escaping here would end the
        // program; it is dropped.
        m_database.Close();
    } catch (const CDaoException&) {
    }
}

// The prompt has no parent window and shows the engine's description with a Stop icon and an Ok
// button.
void CClientDBManager::ShowDatabaseError(const CDaoException& error) {
    m_prompt.Show(nullptr, PromptRequest{QString::fromLatin1(kErrorNotificationTitle),
                                         error.Description(), PromptIcon::Stop, PromptButtons::Ok});
}

// Runs `action`; an engine error it throws is shown and makes the result false. An action
// that returns a bool gives the result itself.
template <typename Action>
bool CClientDBManager::ShowingErrors(Action&& action) {
    try {
        // The branch is chosen at compile time. A void action counts as success when it does not
        // throw, while a bool action's own value is passed through; LoadTable's action, for
        // example, returns false when its sizing pass refuses.
        if constexpr (std::is_void_v<std::invoke_result_t<Action>>) {
            action();
            return true;
        } else {
            return action();
        }
    } catch (const CDaoException& error) {
        ShowDatabaseError(error);
        return false;
    }
}

bool CClientDBManager::OpenDatabase() {
    // An open connection returns true at once and leaves m_bOpenFailed as the last attempt set it.
    if (m_database.IsOpen()) return true;
    // m_bOpenFailed records the outcome of this attempt.
    m_bOpenFailed = !ShowingErrors([&] {
        // With no background open pending, the file is opened here on the calling thread with the
        // same connect text that StartOpening uses.
        if (!m_opening.valid()) {
            m_database.Open(m_strPath, false, false, CatalogueConnectText(m_strPassword));
            return;
        }
        // Taken once: after a failure the next use opens the file again itself.
        auto opening = std::move(m_opening);
        m_database.TakeOpenFile(*opening.get());  // get() throws the opening's error
    });
    return !m_bOpenFailed;
}

void CClientDBManager::StartOpening() {
    // Calls made while the file is open or an open is already pending do nothing.
    if (m_database.IsOpen() || m_opening.valid()) return;
    // The worker captures copies of the path and connect text and never touches the manager's
    // members. Its result, or its exception, waits in the future until OpenDatabase takes it; a
    // future from std::async that is never taken blocks on destruction until the worker ends.
    m_opening = std::async(std::launch::async,
                           [path = m_strPath, connect = CatalogueConnectText(m_strPassword)] {
                               auto opened = std::make_unique<CDaoDatabase>();
                               opened->Open(path, false, false, connect);
                               return opened;
                           });
}

bool CClientDBManager::CloseDatabase() {
    // Closing a file that is not open counts as success.
    if (!m_database.IsOpen()) return true;
    return ShowingErrors([&] { m_database.Close(); });
}

// Each recordset keeps a pointer to m_database, so it must not outlive the manager. A code with no
// case here gives nullptr, which OpenOn passes on.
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

std::unique_ptr<CDaoRecordset> CClientDBManager::OpenOn(std::unique_ptr<CDaoRecordset> recordset,
                                                        const QString& sql) {
    // A missing recordset or empty SQL gives nullptr without a prompt. After an engine error, the
    // recordset is destroyed here.
    if (!recordset || sql.isEmpty()) return nullptr;
    if (!ShowingErrors([&] { recordset->Open(sql); })) return nullptr;
    return recordset;
}

std::unique_ptr<CDaoRecordset> CClientDBManager::OpenRecordset(TableCode code, const QString& sql) {
    if (!OpenDatabase()) return nullptr;
    return OpenOn(MakeRecordset(code), sql);
}

// Uses the untyped base recordset, for queries that match no table class.
std::unique_ptr<CDaoRecordset> CClientDBManager::OpenQuery(const QString& sql) {
    if (!OpenDatabase()) return nullptr;
    return OpenOn(std::make_unique<CDaoRecordset>(&m_database), sql);
}

// Deletes every row the query returns. The result is false both when nothing matched and when
// opening or deleting failed; only the failures show a prompt.
bool CClientDBManager::DeleteRows(TableCode code, const QString& sql) {
    auto recordset = OpenRecordset(code, sql);
    if (!recordset || recordset->IsEOF()) return false;
    return ShowingErrors([&] {
        for (; !recordset->IsEOF(); recordset->MoveNext()) recordset->Delete();
    });
}

bool CClientDBManager::OpenTable(CDaoRecordset& recordset, const QString& tableName) {
    if (!OpenDatabase()) return false;
    return ShowingErrors([&] {
        // The table name goes between the fixed prefix and suffix exactly as given.
        recordset.Open(QLatin1String(kSelectTablePrefix) + tableName +
                       QLatin1String(kSelectTableSuffix));
    });
}

// Opens the table, counts its rows from the last one, then hands each row to `fill` with its
// index. An engine error is shown and fails the load.
template <typename Fill>
bool CClientDBManager::LoadTable(const char* table, Fill&& fill) {
    if (!OpenDatabase()) return false;
    CDaoRecordset recordset(&m_database);
    if (!OpenTable(recordset, QLatin1String(table))) return false;
    return ShowingErrors([&] {
        recordset.MoveLast();
        const long count = recordset.GetRecordCount();
        // The sizing call gets index -1; false from it aborts the whole load. The return value of
        // the per-row calls is ignored.
        if (!fill(recordset, -1, count)) return false;  // size the arrays
        recordset.MoveFirst();
        // Stops at the counted rows or at EOF, whichever comes first. If fewer rows turn up than
        // were counted, the last entries keep their default values.
        for (long i = 0; i < count && !recordset.IsEOF(); ++i) {
            fill(recordset, i, count);
            recordset.MoveNext();
        }
        recordset.Close();
        return true;
    });
}

namespace {

// Only qint32 and QString have definitions, so Column accepts vectors of those two element types
// alone.
template <typename T>
T FieldAs(const QVariant& value);
template <>
qint32 FieldAs<qint32>(const QVariant& value) {
    // QVariant::toInt gives 0 for a null value or one that is not a number.
    return value.toInt();
}
template <>
QString FieldAs<QString>(const QVariant& value) {
    return value.toString();
}

// A 16-bit field widened with its sign.
qint32 ShortFieldAsNumber(const QVariant& value) {
    // Keeps the low 16 bits as a signed number; for example, 65535 becomes -1.
    return qint32(qint16(value.toInt()));
}

// One column of a cached table: the field it is read from, the array it fills and how a
// field value becomes an entry.
template <typename Table, typename T>
struct LookupColumn {
    const char* field;
    // A pointer to member, so one column description can fill whichever cache object LoadColumns
    // creates.
    std::vector<T> Table::*values;
    T (*read)(const QVariant&);
};

template <typename Table, typename T>
LookupColumn<Table, T> Column(const char* field, std::vector<T> Table::*values) {
    return {field, values, &FieldAs<T>};
}

}  // namespace

// Loads `table` into a new cache whose count and arrays come from `columns`; `target` takes
// it only when the whole table was read.
template <typename Table, typename... Columns>
bool CClientDBManager::LoadColumns(const char* table, std::unique_ptr<Table>& target,
                                   const Columns&... columns) {
    // The new cache is built apart, so a failed load leaves the current one (possibly null)
    // untouched.
    auto loaded = std::make_unique<Table>();
    const bool ok = LoadTable(table, [&](CDaoRecordset& rs, long i, long count) {
        if (i < 0) {
            loaded->count = int(count);
            const auto size = [&](const auto& column) {
                ((*loaded).*column.values).resize(size_t(count));
            };
            (size(columns), ...);
        } else {
            const auto read = [&](const auto& column) {
                ((*loaded).*column.values)[size_t(i)] =
                    column.read(rs.GetFieldValue(QLatin1String(column.field)));
            };
            (read(columns), ...);
        }
        return true;
    });
    if (ok) target = std::move(loaded);
    return ok;
}

// A table of a key (a number id or a text code) and a name.
template <typename Table, typename Key>
bool CClientDBManager::LoadKeyNameTable(const char* table, const char* keyField,
                                        std::vector<Key> Table::*keys, const char* nameField,
                                        std::unique_ptr<Table>& target) {
    // The name column is always `Table::names`, so every cache used here needs that member; the
    // key's element type picks its reader.
    return LoadColumns(table, target, Column(keyField, keys), Column(nameField, &Table::names));
}

bool CClientDBManager::LoadBannerTable() {
    return LoadColumns(
        kTableBanner, m_pBanners, Column(kFieldBannerTargetSN, &BannerTable::targetCodes),
        Column(kFieldZoneID, &BannerTable::zoneIds), Column(kFieldBannerURL, &BannerTable::urls),
        Column(kFieldBannerName, &BannerTable::names),
        Column(kFieldFrequency, &BannerTable::frequencies),
        LookupColumn<BannerTable, qint32>{kFieldRefresh, &BannerTable::refreshes,
                                          &ShortFieldAsNumber});
}

bool CClientDBManager::LoadModeTypeTable() {
    return LoadColumns(kTableModeType, m_pModeTypes,
                       Column(kFieldModeTypeSN, &ModeTypeTable::codes),
                       Column(kFieldModeTypeName, &ModeTypeTable::names),
                       Column(kFieldModeDescription, &ModeTypeTable::descriptions));
}

bool CClientDBManager::LoadUpdateDB() {
    // Reset first, so a failed load leaves 0 and not a stale value.
    m_nAutoUpdateFreq = 0;
    qint32 frequency = 0;
    const bool ok = LoadTable(kTableUpdateDB, [&](CDaoRecordset& rs, long i, long count) {
        if (i < 0) {
            // The table holds exactly one row; without it nothing else is loaded, so say why.
            if (count != 1)
                ShowDatabaseError(CDaoException(
                    QString::fromLatin1(kMsgUpdateSettingsRows).arg(m_strPath).arg(count)));
            // For example, an empty table gives a count of 0, a prompt naming the path and the 0,
            // and a false result that ends LoadLookupTables before the banners.
            return count == 1;
        }
        frequency = rs.GetFieldValue(QLatin1String(kFieldAutoUpdateFreq)).toInt();
        return true;
    });
    if (ok) m_nAutoUpdateFreq = frequency;
    return ok;
}

// The && chain stops at the first failure. In this order, a failed UpdateDB load leaves the
// Banner, Language, ModeType, PlayerType and StationType caches as they were; each failing step
// has already shown its own prompt.
bool CClientDBManager::LoadLookupTables() {
    return LoadKeyNameTable(kTableCountry, kFieldCountryID, &IdNameTable::ids, kFieldCountryName,
                            m_pCountries) &&
           LoadKeyNameTable(kTableGenre, kFieldGenreID, &IdNameTable::ids, kFieldGenreName,
                            m_pGenres) &&
           LoadUpdateDB() && LoadBannerTable() &&
           LoadKeyNameTable(kTableLanguage, kFieldLanguageID, &IdNameTable::ids, kFieldLanguageName,
                            m_pLanguages) &&
           LoadModeTypeTable() &&
           LoadKeyNameTable(kTablePlayerType, kFieldPlayerTypeSN, &CodeNameTable::codes,
                            kFieldPlayerTypeName, m_pPlayerTypes) &&
           LoadKeyNameTable(kTableStationType, kFieldStationTypeSN, &CodeNameTable::codes,
                            kFieldStationTypeName, m_pStationTypes);
}
