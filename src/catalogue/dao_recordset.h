#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "catalogue/catalogue_schema.h"

class CDaoDatabase;
class CDaoRecordset;
struct CEngineConnection;
struct sqlite3_stmt;

// Moves values between a recordset's bound members and its current row, field by field in
// binding order. A recordset class lists its fields in DoFieldExchange.
class CFieldExchange {
public:
    enum class Operation { Load, Store, Reset };

    void Text(const char* name, QString& value);
    void Long(const char* name, qint32& value);
    void Integer(const char* name, qint16& value);
    void Flag(const char* name, qint32& value);
    void DateTime(const char* name, QDateTime& value);

private:
    friend class CDaoRecordset;
    CFieldExchange(CDaoRecordset& recordset, Operation operation)
        : m_recordset(recordset), m_operation(operation) {}
    void Exchange(const char* name, FieldType type, QVariant value, void* member);
    template <typename T>
    void ExchangeMember(const char* name, FieldType type, T& value);

    CDaoRecordset& m_recordset;
    Operation m_operation;
    int m_nField = 0;
};

// A dynaset: the updatable set of rows that a SELECT yields, read lazily from the engine.
//
// Position: after Open the set stands on its first row, or at end of file when no row
// matched. Rows are stepped from the engine only as the caller moves on, so reading a large
// set end to end costs one pass. Like Jet, GetRecordCount() counts the rows reached so far
// and is the number of rows in the set after MoveLast().
//
// Changes (plain "select * from <table> ..." queries only): AddNew() or Edit(), set the bound
// members (or SetFieldValue), Update(); Delete() removes the current row. Rows are addressed
// by the engine's row id and every value is a bound parameter. Only the fields whose values
// were changed are written; a new row gets the table's defaults for the others (an
// auto-numbered ID is assigned by the file).
//
// Errors: every failing engine call, and misuse (no current row, Update without AddNew or
// Edit, unknown field name), throws CDaoException. MoveNext at end of file stays there.
class CDaoRecordset {
public:
    explicit CDaoRecordset(CDaoDatabase* database);
    virtual ~CDaoRecordset();
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    // Runs the SELECT (a recordset already open is closed first).
    void Open(const QString& sql);
    bool IsOpen() const;
    void Close();

    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrev();
    void MoveLast();
    long GetRecordCount() const;

    int GetFieldCount() const;
    QString GetFieldName(int index) const;
    FieldType GetFieldType(int index) const;
    // Long and Flag fields give qint32, Integer fields qint16, Text fields QString,
    // Date/Time fields QDateTime; a NULL gives the type's empty value.
    QVariant GetFieldValue(const QString& name) const;
    QVariant GetFieldValue(int index) const;
    // The same field as UTF-8 text (numbers in decimal, NULL empty) or as an integer, read
    // without making a QVariant of every field: for readers of many rows. The text is valid
    // until the recordset moves or changes.
    QByteArrayView GetFieldUtf8(int index) const;
    qint64 GetFieldInteger(int index) const;
    // Only between AddNew()/Edit() and Update(); bound members take precedence.
    void SetFieldValue(const QString& name, const QVariant& value);

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    // True when the set can be changed (a plain select over one table).
    bool CanUpdate() const;

    // Engine hook for CEngineConnection::CloseAll.
    void DetachFromEngine();

protected:
    // Recordset classes bind their fields here, in the table's order.
    virtual void DoFieldExchange(CFieldExchange& exchange);

private:
    friend class CFieldExchange;
    enum class EditMode { None, Edit, AddNew };
    struct Column {
        QString name;
        FieldType type;
        bool typed;  // false for an expression whose type the engine does not declare
    };
    struct Statement;

    void RequireOpen() const;
    void RequireField(int index) const;
    bool StepStatement();
    void SeekStatement(qint64 row);
    void ReadCurrentFromStatement();
    void EnsureValuesRead() const;
    void LoadMemberFromStatement(int column, FieldType type, void* member) const;
    bool LoadRow(qint64 index);
    void PositionForward(qint64 from);
    void PositionBackward(qint64 from);
    void CompleteScan();
    void RunFieldExchange(CFieldExchange::Operation operation);
    // The bound members from the current row, or emptied when there is none.
    void FillMembersFromCurrent();
    int ColumnIndex(const QString& name) const;
    QVariant ColumnValue(sqlite3_stmt* statement, int statementColumn, int column) const;
    void ReleaseStatements();

    std::shared_ptr<CEngineConnection> m_pConnection;
    std::unique_ptr<Statement> m_pStatement;  // the query, stepped lazily
    std::unique_ptr<Statement> m_pFetch;      // one row by row id
    std::unique_ptr<Statement> m_pWrite;      // the last insert or update, kept for reuse
    QString m_strWriteSql;
    bool m_bOpen = false;
    QString m_strTable;
    int m_nFirstColumn = 0;  // 1 when column 0 carries the row id
    std::vector<Column> m_columns;
    QHash<QString, int> m_columnByName;  // folded name -> column

    std::vector<qint64> m_rowIds;  // row id of each row reached (updatable sets)
    std::vector<bool> m_deleted;   // rows deleted through this set
    qint64 m_nKnown = 0;           // rows reached so far
    qint64 m_nDeleted = 0;
    bool m_bComplete = false;     // every row has been reached
    qint64 m_nStatementRow = -1;  // the row the query statement stands on
    qint64 m_nPosition = 0;       // current row; m_nKnown means end of file
    bool m_bBeforeFirst = false;  // MovePrev went past the first row
    bool m_bHaveCurrent = false;
    mutable std::vector<QVariant> m_values;  // the current row, once read
    mutable bool m_bValuesRead = false;      // false: the query statement still holds it
    mutable QByteArray m_fieldUtf8;          // GetFieldUtf8 of a row read into m_values

    EditMode m_editMode = EditMode::None;
    std::vector<QVariant> m_editBuffer;
    std::vector<QVariant> m_editOriginal;
    std::vector<int> m_boundColumns;  // column of each bound field, -1 when absent
};
