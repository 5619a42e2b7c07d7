/*
 * Runs a query on the catalogue file as a recordset that walks its rows forward and back, one step
 * of the engine at a time. Open translates the Jet text and prepares a read-only statement; when
 * the source is one plain table, the statement carries a hidden leading row id column.
 * StepStatement records each newly reached row's id and a deleted flag. LoadRow makes a row
 * current, either from the query statement where it stands or by fetching it again by row id. The
 * move methods use PositionForward and PositionBackward, which skip deleted rows and run the field
 * exchange on the result. AddNew, Edit, Update and Delete write through row ids, and the recordset
 * registers with the shared connection so that closing the database detaches it.
 */
#include "catalogue/dao_recordset.h"

#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/engine_connection.h"
#include "catalogue/engine_values.h"
#include "catalogue/jet_dialect.h"

namespace {

// Column names are stored and looked up in case-folded form, so "Name" and "NAME" find the same
// column.
QString Folded(const QString& name) {
    return name.toCaseFolded();
}

}  // namespace

// A prepared statement, finalized with its owner.
struct CDaoRecordset::Statement {
    sqlite3_stmt* handle = nullptr;
    explicit Statement(sqlite3_stmt* h) : handle(h) {}
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Holds the database's shared connection, so the connection object stays valid for as long as the
// recordset lives, and IsOpen can see whether the file is still open.
CDaoRecordset::CDaoRecordset(CDaoDatabase* database) : m_pConnection(database->Connection()) {}

CDaoRecordset::~CDaoRecordset() {
    ReleaseStatements();
    m_pConnection->Unregister(this);
}

void CDaoRecordset::DoFieldExchange(CFieldExchange&) {}

// Also clears the cached write SQL, so the next Update prepares its statement again instead of
// comparing against text whose statement is gone.
void CDaoRecordset::ReleaseStatements() {
    m_pWrite.reset();
    m_strWriteSql.clear();
    m_pFetch.reset();
    m_pStatement.reset();
}

// The connection's CloseAll calls this for each registered recordset before the file is closed. It
// finalizes every statement the recordset holds but keeps the column list. It does not unregister,
// because CloseAll clears the list itself.
void CDaoRecordset::DetachFromEngine() {
    ReleaseStatements();
    m_bOpen = false;
    m_bHaveCurrent = false;
    m_editMode = EditMode::None;
}

// Both checks are needed: a recordset can be open itself while its database has been closed under
// it.
void CDaoRecordset::RequireOpen() const {
    if (!m_bOpen || !m_pConnection->IsOpen()) {
        throw CDaoException(QStringLiteral("Object invalid or no longer set."));
    }
}

bool CDaoRecordset::IsOpen() const {
    return m_bOpen && m_pConnection->IsOpen();
}

// Unlike DetachFromEngine, this also forgets the columns, row ids and values, and leaves the
// connection's list. Calling it on a closed recordset changes nothing.
void CDaoRecordset::Close() {
    DetachFromEngine();
    m_columns.clear();
    m_columnByName.clear();
    m_rowIds.clear();
    m_deleted.clear();
    m_values.clear();
    m_pConnection->Unregister(this);
}

void CDaoRecordset::Open(const QString& sql) {
    // Reopening a recordset closes it first, so no earlier statement or row bookkeeping carries
    // over.
    if (m_bOpen) Close();
    if (!m_pConnection->IsOpen()) {
        throw CDaoException(QStringLiteral("The catalogue file is not open."));
    }
    const JetTranslation translated = TranslateJetSql(sql);
    sqlite3* db = m_pConnection->db;
    // The row id form is tried only when the translation names a single table that IsPlainTable
    // accepts. Statement column 0 then holds _rowid_, which updates, deletes and refetches rely
    // on.
    bool withRowId = !translated.table.isEmpty() && IsPlainTable(db, translated.table);
    if (withRowId) {
        try {
            m_pStatement = std::make_unique<Statement>(PrepareQuery(db, translated.sqlWithRowId));
        } catch (const CDaoException&) {
            withRowId = false;  // a view or a table without row ids: read-only
        }
    }
    if (!withRowId) m_pStatement = std::make_unique<Statement>(PrepareQuery(db, translated.sql));
    sqlite3_stmt* statement = m_pStatement->handle;
    // A statement that would write is rejected here, before it is ever stepped.
    if (!sqlite3_stmt_readonly(statement)) {
        m_pStatement.reset();  // never run: a recordset only reads what a SELECT yields
        throw CDaoException(QStringLiteral("Invalid operation: a recordset needs a SELECT query."));
    }

    m_strTable = withRowId ? translated.table : QString();
    m_nFirstColumn = withRowId ? 1 : 0;
    m_columns.clear();
    m_columnByName.clear();
    // Column types come from the catalogue table definition when there is one. Otherwise the
    // declared column type is used, and a column with neither is marked untyped.
    const TableDef* table = withRowId ? FindCatalogueTable(m_strTable) : nullptr;
    const int count = sqlite3_column_count(statement);
    // Starting at m_nFirstColumn keeps the row id column out of the field list, so field index 0
    // is always the first column of the query.
    for (int i = m_nFirstColumn; i < count; ++i) {
        Column column{QString::fromUtf8(sqlite3_column_name(statement, i)), FieldType::Text, true};
        const char* declared = sqlite3_column_decltype(statement, i);
        if (table != nullptr && table->FindField(column.name) != nullptr) {
            column.type = table->FindField(column.name)->type;
        } else if (declared == nullptr ||
                   !FieldTypeFromDeclared(QString::fromUtf8(declared), &column.type)) {
            column.typed = false;
        }
        m_columnByName.insert(Folded(column.name), int(m_columns.size()));
        m_columns.push_back(column);
    }
    m_rowIds.clear();
    m_deleted.clear();
    m_nKnown = 0;
    m_nDeleted = 0;
    m_bComplete = false;
    m_nStatementRow = -1;
    m_nPosition = 0;
    m_bBeforeFirst = false;
    m_bHaveCurrent = false;
    m_editMode = EditMode::None;
    m_values.assign(m_columns.size(), QVariant());
    m_boundColumns.clear();
    m_bOpen = true;
    m_pConnection->Register(this);
    // Positions on the first row. If that step throws, the recordset is closed again so that no
    // half-open set stays registered with the connection.
    try {
        PositionForward(0);
    } catch (...) {
        Close();
        throw;
    }
}

int CDaoRecordset::ColumnIndex(const QString& name) const {
    return m_columnByName.value(Folded(name), -1);
}

QVariant CDaoRecordset::ColumnValue(sqlite3_stmt* statement, int statementColumn,
                                    int column) const {
    const Column& info = m_columns[size_t(column)];
    return ReadColumnValue(statement, statementColumn, info.type, info.typed);
}

// m_nStatementRow is the index of the row the statement stands on, and -1 before the first step.
// Only a row reached for the first time (index equal to m_nKnown) is recorded. Rows met again
// after a reset are not added twice: with m_nKnown 3, stepping from -1 to 0 records nothing.
bool CDaoRecordset::StepStatement() {
    const int rc = sqlite3_step(m_pStatement->handle);
    if (rc == SQLITE_ROW) {
        ++m_nStatementRow;
        if (m_nStatementRow == m_nKnown) {
            if (m_nFirstColumn == 1)
                m_rowIds.push_back(sqlite3_column_int64(m_pStatement->handle, 0));
            m_deleted.push_back(false);
            ++m_nKnown;
        }
        return true;
    }
    if (rc == SQLITE_DONE) {
        m_bComplete = true;
        // At the end, the statement row is set one past the last known row, which SeekStatement
        // and LoadRow read as "no longer on a row".
        m_nStatementRow = m_nKnown;
        return false;
    }
    ThrowEngineError(m_pConnection->db, rc);
}

// The engine only steps forward, so reaching an earlier row means resetting and stepping from the
// start. Seeking row 2 from row 5 resets to -1 and steps three times. If the set ends first, the
// statement stays past the end.
void CDaoRecordset::SeekStatement(qint64 row) {
    if (row < m_nStatementRow || (m_bComplete && m_nStatementRow >= m_nKnown)) {
        sqlite3_reset(m_pStatement->handle);
        m_nStatementRow = -1;
    }
    while (m_nStatementRow < row) {
        if (!StepStatement()) return;
    }
}

// The query statement stands on the current row: its values are read from there when asked
// for (bound members are filled straight from it), until the statement moves on.
void CDaoRecordset::ReadCurrentFromStatement() {
    m_bHaveCurrent = true;
    m_bValuesRead = false;
}

// Copies every column of the current row once. This must run before anything moves the statement
// (CompleteScan, AddNew, Edit), because until then values live only in the statement.
void CDaoRecordset::EnsureValuesRead() const {
    if (!m_bHaveCurrent || m_bValuesRead) return;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        m_values[size_t(i)] = ColumnValue(m_pStatement->handle, i + m_nFirstColumn, i);
    }
    m_bValuesRead = true;
}

// Fills a bound member straight from the statement without a QVariant. NULL text becomes a null
// QString and NULL numbers read as 0. Long and Flag are cut to 32 bits, and Integer to 16 bits.
void CDaoRecordset::LoadMemberFromStatement(int column, FieldType type, void* member) const {
    sqlite3_stmt* statement = m_pStatement->handle;
    const int index = column + m_nFirstColumn;
    const bool null = sqlite3_column_type(statement, index) == SQLITE_NULL;
    switch (type) {
        case FieldType::Text: {
            const char* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            *static_cast<QString*>(member) =
                null ? QString() : QString::fromUtf8(data, sqlite3_column_bytes(statement, index));
            break;
        }
        case FieldType::Long:
        case FieldType::Flag:
            *static_cast<qint32*>(member) = qint32(sqlite3_column_int64(statement, index));
            break;
        case FieldType::Integer:
            *static_cast<qint16*>(member) = qint16(sqlite3_column_int(statement, index));
            break;
        case FieldType::DateTime: {
            const char* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            *static_cast<QDateTime*>(member) =
                null ? QDateTime()
                     : ParseStoredDate(
                           QString::fromUtf8(data, sqlite3_column_bytes(statement, index)));
            break;
        }
    }
}

// Makes row `index` (already reached) current; false when it no longer exists.
bool CDaoRecordset::LoadRow(qint64 index) {
    if (m_deleted[size_t(index)]) return false;
    // The statement still stands on this row, so its values are read lazily from there.
    if (m_nStatementRow == index && !m_bComplete) {
        ReadCurrentFromStatement();
        return true;
    }
    // Without row ids, the only way back to a row is to walk the query again up to it.
    if (m_nFirstColumn == 0) {
        SeekStatement(index);
        if (m_nStatementRow != index) return false;
        ReadCurrentFromStatement();
        return true;
    }
    sqlite3* db = m_pConnection->db;
    // The fetch statement is prepared on first need and then reused for every later refetch.
    if (!m_pFetch) {
        m_pFetch = std::make_unique<Statement>(PrepareStatement(
            db, QStringLiteral("SELECT * FROM %1 WHERE _rowid_=?").arg(QuotedName(m_strTable))));
    }
    sqlite3_stmt* fetch = m_pFetch->handle;
    sqlite3_reset(fetch);
    sqlite3_bind_int64(fetch, 1, m_rowIds[size_t(index)]);
    const int rc = sqlite3_step(fetch);
    if (rc == SQLITE_DONE) {
        m_deleted[size_t(index)] = true;  // removed elsewhere: behaves as deleted here
        ++m_nDeleted;
        return false;
    }
    if (rc != SQLITE_ROW) ThrowEngineError(db, rc);
    for (int i = 0; i < int(m_columns.size()); ++i) {
        m_values[size_t(i)] = ColumnValue(fetch, i, i);  // no row id column here
    }
    m_bValuesRead = true;
    sqlite3_reset(fetch);
    m_bHaveCurrent = true;
    return true;
}

// Walks from `from`, stepping the query whenever the index passes the known rows, and skips
// deleted or vanished rows. With no row left, the position becomes m_nKnown (end of file) and
// bound members are reset.
void CDaoRecordset::PositionForward(qint64 from) {
    m_bBeforeFirst = false;
    m_bHaveCurrent = false;
    for (qint64 index = from;; ++index) {
        if (index >= m_nKnown) {
            if (m_bComplete) break;
            // Puts the statement back on the last known row, so the next step reaches a new one.
            // With m_nKnown 3 and the statement on row 0, this steps twice, recording nothing, and
            // then StepStatement records row 3.
            SeekStatement(m_nKnown - 1);
            if (!StepStatement()) break;
        }
        if (LoadRow(index)) {
            m_nPosition = index;
            RunFieldExchange(CFieldExchange::Operation::Load);
            return;
        }
    }
    m_nPosition = m_nKnown;
    RunFieldExchange(CFieldExchange::Operation::Reset);
}

// Walks back over deleted rows. With no live row at or before `from`, the recordset stands before
// the first row.
void CDaoRecordset::PositionBackward(qint64 from) {
    m_bHaveCurrent = false;
    for (qint64 index = from; index >= 0; --index) {
        if (LoadRow(index)) {
            m_nPosition = index;
            m_bBeforeFirst = false;
            RunFieldExchange(CFieldExchange::Operation::Load);
            return;
        }
    }
    m_nPosition = 0;
    m_bBeforeFirst = true;
    RunFieldExchange(CFieldExchange::Operation::Reset);
}

void CDaoRecordset::FillMembersFromCurrent() {
    RunFieldExchange(m_bHaveCurrent ? CFieldExchange::Operation::Load
                                    : CFieldExchange::Operation::Reset);
}

void CDaoRecordset::RunFieldExchange(CFieldExchange::Operation operation) {
    CFieldExchange exchange(*this, operation);
    DoFieldExchange(exchange);
}

// Also true when every row reached so far has been deleted, even if the position is inside the
// known rows.
bool CDaoRecordset::IsEOF() const {
    return !m_bOpen || m_nPosition >= m_nKnown || m_nKnown == m_nDeleted;
}

bool CDaoRecordset::IsBOF() const {
    return !m_bOpen || m_bBeforeFirst || m_nKnown == m_nDeleted;
}

void CDaoRecordset::MoveFirst() {
    RequireOpen();
    m_editMode = EditMode::None;
    PositionForward(0);
}

// From before the first row it goes to the first live row. At end of file with the scan complete,
// it stays where it is.
void CDaoRecordset::MoveNext() {
    RequireOpen();
    m_editMode = EditMode::None;
    if (m_bBeforeFirst) {
        PositionForward(0);
    } else if (m_nPosition < m_nKnown || !m_bComplete) {
        PositionForward(m_nPosition + 1);
    }
}

void CDaoRecordset::MovePrev() {
    RequireOpen();
    m_editMode = EditMode::None;
    if (!m_bBeforeFirst) PositionBackward(m_nPosition - 1);
}

// The scan is completed first, so the last row is known before walking back from it.
void CDaoRecordset::MoveLast() {
    RequireOpen();
    m_editMode = EditMode::None;
    CompleteScan();
    PositionBackward(m_nKnown - 1);
}

// Steps to the end so that m_nKnown counts every row.
void CDaoRecordset::CompleteScan() {
    if (m_bComplete) return;
    EnsureValuesRead();  // the statement leaves the current row
    SeekStatement(m_nKnown - 1);
    while (StepStatement()) {
    }
}

// Counts only rows reached so far, less deleted ones. Right after Open on a ten-row table the
// count is 1; it becomes 10 after MoveLast.
long CDaoRecordset::GetRecordCount() const {
    if (!m_bOpen) return -1;
    return long(m_nKnown - m_nDeleted);
}

int CDaoRecordset::GetFieldCount() const {
    return int(m_columns.size());
}

QString CDaoRecordset::GetFieldName(int index) const {
    if (index < 0 || index >= int(m_columns.size())) {
        throw CDaoException(QStringLiteral("Item not found in this collection."));
    }
    return m_columns[size_t(index)].name;
}

FieldType CDaoRecordset::GetFieldType(int index) const {
    if (index < 0 || index >= int(m_columns.size())) {
        throw CDaoException(QStringLiteral("Item not found in this collection."));
    }
    return m_columns[size_t(index)].type;
}

QVariant CDaoRecordset::GetFieldValue(const QString& name) const {
    RequireOpen();
    const int column = ColumnIndex(name);
    if (column < 0) throw CDaoException(QStringLiteral("Item not found in this collection."));
    return GetFieldValue(column);
}

void CDaoRecordset::RequireField(int index) const {
    RequireOpen();
    if (index < 0 || index >= int(m_columns.size())) {
        throw CDaoException(QStringLiteral("Item not found in this collection."));
    }
    if (!m_bHaveCurrent) throw CDaoException(QStringLiteral("No current record."));
}

QVariant CDaoRecordset::GetFieldValue(int index) const {
    RequireField(index);
    EnsureValuesRead();
    return m_values[size_t(index)];
}

// While values are not yet copied, the view points into the engine's buffer, valid only until the
// statement moves. Otherwise it views m_fieldUtf8, which the next call overwrites.
QByteArrayView CDaoRecordset::GetFieldUtf8(int index) const {
    RequireField(index);
    if (m_bValuesRead) {
        m_fieldUtf8 = m_values[size_t(index)].toString().toUtf8();
        return m_fieldUtf8;
    }
    sqlite3_stmt* statement = m_pStatement->handle;
    const int column = index + m_nFirstColumn;
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QByteArrayView(data, data ? sqlite3_column_bytes(statement, column) : 0);
}

qint64 CDaoRecordset::GetFieldInteger(int index) const {
    RequireField(index);
    if (m_bValuesRead) return m_values[size_t(index)].toLongLong();
    return sqlite3_column_int64(m_pStatement->handle, index + m_nFirstColumn);
}

void CDaoRecordset::SetFieldValue(const QString& name, const QVariant& value) {
    RequireOpen();
    if (m_editMode == EditMode::None) {
        throw CDaoException(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    const int column = ColumnIndex(name);
    if (column < 0) throw CDaoException(QStringLiteral("Item not found in this collection."));
    m_editBuffer[size_t(column)] = value;
}

// Only the row id form can write: updates and deletes find their row by _rowid_.
bool CDaoRecordset::CanUpdate() const {
    return m_bOpen && m_nFirstColumn == 1;
}

// Reset empties the bound members, and Store then captures those empty values as the baseline.
// Update therefore writes only what the caller changes afterwards.
void CDaoRecordset::AddNew() {
    RequireOpen();
    if (!CanUpdate()) throw CDaoException(QStringLiteral("Database or object is read-only."));
    EnsureValuesRead();
    m_editMode = EditMode::AddNew;
    m_editOriginal.assign(m_columns.size(), QVariant());
    // Bound members start empty; only what the caller sets afterwards is written.
    RunFieldExchange(CFieldExchange::Operation::Reset);
    m_editBuffer.assign(m_columns.size(), QVariant());
    RunFieldExchange(CFieldExchange::Operation::Store);
    m_editOriginal = m_editBuffer;
}

void CDaoRecordset::Edit() {
    RequireOpen();
    if (!CanUpdate()) throw CDaoException(QStringLiteral("Database or object is read-only."));
    if (!m_bHaveCurrent) throw CDaoException(QStringLiteral("No current record."));
    EnsureValuesRead();
    m_editMode = EditMode::Edit;
    m_editOriginal = m_values;
    m_editBuffer = m_values;
}

void CDaoRecordset::CancelUpdate() {
    if (m_editMode == EditMode::None) return;
    m_editMode = EditMode::None;
    FillMembersFromCurrent();
}

// Only columns whose buffer value differs from the original under SameValue are written. If an
// Edit changes only Name, this prepares an UPDATE setting just Name, with the row id bound as the
// last parameter.
void CDaoRecordset::Update() {
    RequireOpen();
    if (m_editMode == EditMode::None) {
        throw CDaoException(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    RunFieldExchange(CFieldExchange::Operation::Store);
    std::vector<int> changed;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        if (!SameValue(m_editBuffer[size_t(i)], m_editOriginal[size_t(i)])) changed.push_back(i);
    }
    // Finish reading the set first, so the write cannot show up in the pending scan.
    CompleteScan();
    sqlite3* db = m_pConnection->db;
    QString sql;
    if (m_editMode == EditMode::AddNew) {
        if (changed.empty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuotedName(m_strTable));
        } else {
            QStringList names;
            QStringList marks;
            for (int column : changed) {
                names << QuotedName(m_columns[size_t(column)].name);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QuotedName(m_strTable), names.join(QLatin1Char(',')),
                           marks.join(QLatin1Char(',')));
        }
    } else {
        // An Edit that changed nothing ends without touching the file.
        if (changed.empty()) {
            m_editMode = EditMode::None;
            return;
        }
        QStringList sets;
        for (int column : changed) sets << QuotedName(m_columns[size_t(column)].name) + "=?";
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?")
                  .arg(QuotedName(m_strTable), sets.join(QLatin1Char(',')));
    }
    // The write statement is reused as long as the same set of columns changes, since the SQL text
    // is then identical.
    if (!m_pWrite || sql != m_strWriteSql) {
        m_pWrite.reset();
        m_pWrite = std::make_unique<Statement>(PrepareStatement(db, sql));
        m_strWriteSql = sql;
    }
    sqlite3_stmt* write = m_pWrite->handle;
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
    int parameter = 1;
    for (int column : changed) {
        const Column& info = m_columns[size_t(column)];
        // Untyped columns are bound as text.
        BindValue(db, write, parameter++, m_editBuffer[size_t(column)],
                  info.typed ? info.type : FieldType::Text);
    }
    if (m_editMode == EditMode::Edit) {
        sqlite3_bind_int64(write, parameter, m_rowIds[size_t(m_nPosition)]);
    }
    const int rc = sqlite3_step(write);
    if (rc != SQLITE_DONE) {
        // The engine's message is read before the reset, so the reset cannot replace it.
        const CDaoException error(QString::fromUtf8(sqlite3_errmsg(db)), rc);
        sqlite3_reset(write);
        throw error;
    }
    sqlite3_reset(write);
    const EditMode mode = m_editMode;
    m_editMode = EditMode::None;
    if (mode == EditMode::Edit) {
        LoadRow(m_nPosition);  // the stored values, as the file now holds them
        RunFieldExchange(CFieldExchange::Operation::Load);
    } else {
        FillMembersFromCurrent();  // back to the current row
    }
}

void CDaoRecordset::Delete() {
    RequireOpen();
    if (!CanUpdate()) throw CDaoException(QStringLiteral("Database or object is read-only."));
    if (!m_bHaveCurrent) throw CDaoException(QStringLiteral("No current record."));
    m_editMode = EditMode::None;
    CompleteScan();
    sqlite3* db = m_pConnection->db;
    // The DELETE statement is prepared anew on each call and finalized when `remove` goes out of
    // scope.
    Statement remove(PrepareStatement(
        db, QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(QuotedName(m_strTable))));
    sqlite3_bind_int64(remove.handle, 1, m_rowIds[size_t(m_nPosition)]);
    const int rc = sqlite3_step(remove.handle);
    if (rc != SQLITE_DONE) ThrowEngineError(db, rc);
    // Marking the row deleted makes moves skip it and lowers GetRecordCount by one.
    m_deleted[size_t(m_nPosition)] = true;
    ++m_nDeleted;
    m_bHaveCurrent = false;  // stays on the deleted row until the caller moves
}
