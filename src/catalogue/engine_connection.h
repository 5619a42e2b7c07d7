#pragma once

// Private to the catalogue engine adapter: the only header that includes the engine's API.
#include <sqlcipher/sqlite3.h>

#include <QString>

#include <vector>

class CDaoRecordset;

// One open engine connection, shared by a database object and its recordsets, so that a
// recordset outliving its database fails cleanly instead of touching a freed handle.
struct CEngineConnection {
    sqlite3* db = nullptr;
    QString path;
    std::vector<CDaoRecordset*> recordsets;  // open recordsets, closed with the database

    bool IsOpen() const { return db != nullptr; }
    void Register(CDaoRecordset* recordset);
    void Unregister(CDaoRecordset* recordset);
    void CloseAll();
};

// Throws CDaoException with the connection's last error message.
[[noreturn]] void ThrowEngineError(sqlite3* db, int code);

// Prepares Jet-free SQL text (already translated) on the connection.
sqlite3_stmt* PrepareStatement(sqlite3* db, const QString& sql);

// Prepares a recordset's query: one statement, nothing after it, and no PRAGMA, ATTACH or
// DETACH (the engine carries some of them out while preparing, before the statement could be
// checked: "PRAGMA rekey" would re-key the file).
sqlite3_stmt* PrepareQuery(sqlite3* db, const QString& sql);

// Installs Jet's like() on a connection.
void RegisterJetFunctions(sqlite3* db);
