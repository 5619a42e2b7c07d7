#pragma once

#include <QByteArrayView>
#include <QString>

#include <atomic>

class CDaoDatabase;
struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of the guide's own SQL on an open catalogue, its values bound as
// parameters and read back by column, finalized when it goes. The guide reads and writes many
// small rows, so it talks to the engine directly rather than through recordsets. Engine
// errors throw CDaoException.
class CGuideStatement {
public:
    CGuideStatement(CDaoDatabase& database, const char* sql);
    ~CGuideStatement();
    CGuideStatement(const CGuideStatement&) = delete;
    CGuideStatement& operator=(const CGuideStatement&) = delete;

    // Parameters count from 1.
    void Bind(int parameter, const QString& text);
    void Bind(int parameter, QByteArrayView utf8);
    void Bind(int parameter, qint64 value);
    void BindNull(int parameter);
    // Runs it to its next row: true when there is one.
    bool Step();
    // Runs a statement that yields no rows; returns the rows it changed.
    int Execute();
    // Makes it ready to run again, with new values.
    void Reset();

    // Columns count from 0.
    qint64 Integer(int column) const;
    QString Text(int column) const;
    bool IsNull(int column) const;
    // The index of the column of that name, -1 when the result has none.
    int Column(const char* name) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement;
};

// Runs one statement that yields no rows, with no parameters; returns the rows it changed.
int ExecuteGuideSql(CDaoDatabase& database, const char* sql);

// Makes the statements of the connection fail (CDaoException) once `cancel` is set, so that a
// long one ends soon after a cancel; nullptr removes it.
void InterruptGuideSqlWhen(CDaoDatabase& database, const std::atomic<bool>* cancel);
