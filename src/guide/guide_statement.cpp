/*
 * Wraps one prepared SQLite statement on the connection that a CDaoDatabase holds: it is prepared
 * from SQL text, bound by parameter number, stepped row by row and finalized when it goes. Errors
 * from binding or stepping go to ThrowEngineError; column reads are not checked. ExecuteGuideSql
 * runs a statement once, and InterruptGuideSqlWhen ties running SQL to a cancel flag.
 */
#include "guide/guide_statement.h"

#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/engine_connection.h"

namespace {

sqlite3* OpenHandle(CDaoDatabase& database) {
    // A closed database throws before any engine call.
    if (!database.IsOpen()) throw CDaoException(QStringLiteral("The catalogue file is not open."));
    return database.Connection()->db;
}

}  // namespace

CGuideStatement::CGuideStatement(CDaoDatabase& database, const char* sql)
    : m_db(OpenHandle(database)), m_statement(PrepareStatement(m_db, QString::fromLatin1(sql))) {}

CGuideStatement::~CGuideStatement() {
    sqlite3_finalize(m_statement);
}

void CGuideStatement::Bind(int parameter, const QString& text) {
    Bind(parameter, QByteArrayView(text.toUtf8()));
}

void CGuideStatement::Bind(int parameter, QByteArrayView utf8) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the UTF-8 array behind the view can go once
    // the call returns.
    const int rc = sqlite3_bind_text64(m_statement, parameter, utf8.data(),
                                       sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) ThrowEngineError(m_db, rc);
}

void CGuideStatement::Bind(int parameter, qint64 value) {
    const int rc = sqlite3_bind_int64(m_statement, parameter, value);
    if (rc != SQLITE_OK) ThrowEngineError(m_db, rc);
}

void CGuideStatement::BindNull(int parameter) {
    const int rc = sqlite3_bind_null(m_statement, parameter);
    if (rc != SQLITE_OK) ThrowEngineError(m_db, rc);
}

int CGuideStatement::Execute() {
    // Rows are stepped through and discarded; sqlite3_changes gives the rows changed by the
    // connection's latest INSERT, UPDATE or DELETE.
    while (Step()) {
    }
    return sqlite3_changes(m_db);
}

bool CGuideStatement::Step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code, such as SQLITE_INTERRUPT from a cancel, goes to ThrowEngineError.
    ThrowEngineError(m_db, rc);
}

void CGuideStatement::Reset() {
    // Clears the bindings as well as resetting, so a rerun starts with every parameter NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

qint64 CGuideStatement::Integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QString CGuideStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

bool CGuideStatement::IsNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int CGuideStatement::Column(const char* name) const {
    const int count = sqlite3_column_count(m_statement);
    for (int column = 0; column < count; ++column) {
        // sqlite3_stricmp ignores ASCII case; -1 is returned when no column has the name.
        if (sqlite3_stricmp(sqlite3_column_name(m_statement, column), name) == 0) return column;
    }
    return -1;
}

void InterruptGuideSqlWhen(CDaoDatabase& database, const std::atomic<bool>* cancel) {
    auto* flag = const_cast<std::atomic<bool>*>(cancel);  // only ever read
    // The handler runs every 10000 engine steps and interrupts the statement once the flag is set;
    // a null flag passes 0, which removes the handler.
    sqlite3_progress_handler(
        OpenHandle(database), cancel != nullptr ? 10000 : 0,
        [](void* set) { return static_cast<std::atomic<bool>*>(set)->load() ? 1 : 0; }, flag);
}

int ExecuteGuideSql(CDaoDatabase& database, const char* sql) {
    return CGuideStatement(database, sql).Execute();
}
