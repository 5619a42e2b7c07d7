#include "catalogue/dao_database.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <utility>

#include "catalogue/catalogue_constants.h"
#include "catalogue/dao_exception.h"
#include "catalogue/dao_recordset.h"
#include "catalogue/engine_connection.h"
#include "catalogue/jet_dialect.h"
#include "catalogue/jet_like.h"

namespace {

QByteArray PasswordOf(const QString& connect) {
    const qsizetype at = connect.indexOf(QLatin1String("PWD="), 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    return connect.mid(at + 4).toUtf8();
}

void JetLikeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const unsigned char* subject = sqlite3_value_text(argv[1]);
    if (pattern == nullptr || subject == nullptr) return;  // NULL like anything is NULL
    auto* compiled = static_cast<CJetLikePattern*>(sqlite3_get_auxdata(context, 0));
    if (compiled == nullptr) {
        compiled = new CJetLikePattern(QString::fromUtf8(reinterpret_cast<const char*>(pattern),
                                                         sqlite3_value_bytes(argv[0])));
        sqlite3_set_auxdata(context, 0, compiled,
                            [](void* p) { delete static_cast<CJetLikePattern*>(p); });
        compiled = static_cast<CJetLikePattern*>(sqlite3_get_auxdata(context, 0));
        if (compiled == nullptr) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(subject),
                                size_t(sqlite3_value_bytes(argv[1])));
    sqlite3_result_int(context, compiled->MatchesUtf8(text) ? 1 : 0);
}

// Gives the engine's page cache room for the whole decrypted file (plus a margin for what
// grows), so lists and searches that scan it again find its pages decrypted already. A file
// too large for the bound keeps the engine's default: a scan through a cache smaller than the
// file finds none of its pages again (the oldest go first), so a large cache would only hold
// memory. Pages are only held once read.
void SizePageCacheForFile(sqlite3* db, const QString& path) {
    constexpr qint64 kMinKiB = 2 * 1024;  // the engine's own default
    constexpr qint64 kMaxKiB = 160 * 1024;
    constexpr qint64 kMarginKiB = 1024;
    qint64 kib = std::max(QFileInfo(path).size() / 1024 + kMarginKiB, kMinKiB);
    if (kib > kMaxKiB) kib = kMinKiB;
    const QByteArray pragma = "PRAGMA cache_size=-" + QByteArray::number(kib);
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
}

// Opens the file and checks the key; the handle is closed again on any failure.
sqlite3* OpenKeyed(const QString& path, int flags, const QString& connect) {
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db))
                                              : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw CDaoException(
            QStringLiteral("Could not open the catalogue file '%1': %2.").arg(path, message), rc);
    }
    // Set before the key is checked: that check reads the file, which another connection may be
    // writing at that moment (a refresh on a worker thread); it then waits instead of failing.
    sqlite3_busy_timeout(db, 2000);
    const QByteArray password = PasswordOf(connect);
    if (!password.isEmpty()) {
        rc = sqlite3_key(db, password.constData(), int(password.size()));
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw CDaoException(
            QStringLiteral("Could not open the catalogue file '%1': %2 (another program is "
                           "writing it; try again when it has finished).")
                .arg(path, message),
            rc);
    }
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw CDaoException(
            QStringLiteral("Could not open the catalogue file '%1': %2 (wrong password or "
                           "damaged file).")
                .arg(path, message),
            rc);
    }
    SizePageCacheForFile(db, path);
    RegisterJetFunctions(db);
    return db;
}

// Prepares the first statement of text; tail, when given, receives where the rest begins.
sqlite3_stmt* PrepareText(sqlite3* db, const QByteArray& text, const char** tail) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        if (rc == SQLITE_AUTH) throw CDaoException(QString::fromLatin1(kMsgStatementRefused), rc);
        ThrowEngineError(db, rc);
    }
    if (statement == nullptr) throw CDaoException(QString::fromLatin1(kMsgStatementEmpty));
    return statement;
}

}  // namespace

void CEngineConnection::Register(CDaoRecordset* recordset) {
    if (std::find(recordsets.begin(), recordsets.end(), recordset) == recordsets.end()) {
        recordsets.push_back(recordset);
    }
}

void CEngineConnection::Unregister(CDaoRecordset* recordset) {
    recordsets.erase(std::remove(recordsets.begin(), recordsets.end(), recordset),
                     recordsets.end());
}

void CEngineConnection::CloseAll() {
    const std::vector<CDaoRecordset*> open = recordsets;
    for (CDaoRecordset* recordset : open) recordset->DetachFromEngine();
    recordsets.clear();
}

void ThrowEngineError(sqlite3* db, int code) {
    throw CDaoException(
        QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)), code);
}

sqlite3_stmt* PrepareStatement(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    return PrepareText(db, text, nullptr);
}

namespace {

int RefuseSettingsAndFiles(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
        case SQLITE_PRAGMA:
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return SQLITE_DENY;
        default:
            return SQLITE_OK;
    }
}

// Installs the authorizer for as long as it lives.
class CQueryAuthorizer {
public:
    explicit CQueryAuthorizer(sqlite3* db) : m_db(db) {
        sqlite3_set_authorizer(m_db, &RefuseSettingsAndFiles, nullptr);
    }
    ~CQueryAuthorizer() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    CQueryAuthorizer(const CQueryAuthorizer&) = delete;
    CQueryAuthorizer& operator=(const CQueryAuthorizer&) = delete;

private:
    sqlite3* m_db;
};

bool OnlySeparatorsIn(const char* from, const char* end) {
    for (; from < end; ++from) {
        if (*from != ';' && !std::isspace(static_cast<unsigned char>(*from))) return false;
    }
    return true;
}

}  // namespace

sqlite3_stmt* PrepareQuery(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* statement = nullptr;
    {
        const CQueryAuthorizer authorizer(db);
        statement = PrepareText(db, text, &tail);
    }
    if (!OnlySeparatorsIn(tail, text.constData() + text.size())) {
        sqlite3_finalize(statement);
        throw CDaoException(QString::fromLatin1(kMsgOneStatementOnly));
    }
    return statement;
}

void RegisterJetFunctions(sqlite3* db) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, &JetLikeFunction, nullptr, nullptr,
                               nullptr);
}

CDaoDatabase::CDaoDatabase() : m_pConnection(std::make_shared<CEngineConnection>()) {}

CDaoDatabase::~CDaoDatabase() {
    try {
        Close();
    } catch (const CDaoException&) {
        // A close failure at destruction has nobody left to tell.
    }
}

void CDaoDatabase::Open(const QString& path, bool exclusive, bool readOnly,
                        const QString& connect) {
    if (IsOpen()) Close();
    // The engine takes a zero-length file for a new, empty database; the catalogue is never
    // new, so such a file is damaged (and must not be written to).
    const QFileInfo file(path);
    if (file.isFile() && file.size() == 0) {
        throw CDaoException(QString::fromLatin1(kMsgCatalogueEmpty).arg(path));
    }
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = OpenKeyed(path, flags, connect);
    if (exclusive) {
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    m_pConnection->db = db;
    m_pConnection->path = path;
}

void CDaoDatabase::Create(const QString& path, const QString& connect) {
    if (IsOpen()) Close();
    if (QFileInfo::exists(path)) {
        throw CDaoException(QStringLiteral("The file '%1' already exists.").arg(path));
    }
    sqlite3* db =
        OpenKeyed(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, connect);
    m_pConnection->db = db;
    m_pConnection->path = path;
}

void CDaoDatabase::TakeOpenFile(CDaoDatabase& opened) {
    if (IsOpen()) Close();
    std::swap(m_pConnection->db, opened.m_pConnection->db);
    std::swap(m_pConnection->path, opened.m_pConnection->path);
}

bool CDaoDatabase::IsOpen() const {
    return m_pConnection->IsOpen();
}

void CDaoDatabase::Close() {
    if (!IsOpen()) return;
    m_pConnection->CloseAll();
    sqlite3* db = m_pConnection->db;
    const int rc = sqlite3_close(db);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);  // let the engine finish it once nothing uses it
        m_pConnection->db = nullptr;
        throw CDaoException(message, rc);
    }
    m_pConnection->db = nullptr;
}

QString CDaoDatabase::GetName() const {
    return m_pConnection->path;
}

void CDaoDatabase::Execute(const QString& sql) {
    if (!IsOpen()) throw CDaoException(QStringLiteral("The catalogue file is not open."));
    const JetTranslation translated = TranslateJetSql(sql);
    const QByteArray text = translated.sql.toUtf8();
    char* error = nullptr;
    const int rc = sqlite3_exec(m_pConnection->db, text.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error != nullptr ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw CDaoException(message, rc);
    }
}

void CDaoDatabase::BeginTrans() {
    Execute(QStringLiteral("BEGIN IMMEDIATE"));
}
void CDaoDatabase::CommitTrans() {
    Execute(QStringLiteral("COMMIT"));
}
void CDaoDatabase::Rollback() {
    // The engine ends a transaction itself on some errors (a full disk): then nothing is left
    // to roll back, and the caller's error stays the one reported.
    if (IsOpen() && sqlite3_get_autocommit(m_pConnection->db) != 0) return;
    Execute(QStringLiteral("ROLLBACK"));
}
