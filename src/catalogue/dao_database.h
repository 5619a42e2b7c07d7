#pragma once

#include <QString>

#include <memory>

struct CEngineConnection;

// The catalogue file: an encrypted SQLCipher database reached in the manner of a Jet
// database. Every failing call throws CDaoException with the engine's description.
// A database and its recordsets are used from one thread (the GUI thread in the program).
class CDaoDatabase {
public:
    CDaoDatabase();
    virtual ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Opens an existing file; never creates one (a missing file is an error). `connect` is
    // ";PWD=" followed by the password (everything after "PWD=" is the password); the key is
    // checked at once, so a wrong password fails here and leaves the file untouched.
    void Open(const QString& path, bool exclusive, bool readOnly, const QString& connect);
    // Makes a new, empty file keyed with the password of `connect`; fails if the path exists.
    // For the catalogue tool and tests: the program itself never creates the catalogue.
    void Create(const QString& path, const QString& connect);
    // Takes the open file of `opened` (which is left closed), closing its own first: a file
    // opened on another thread is handed over this way.
    void TakeOpenFile(CDaoDatabase& opened);
    bool IsOpen() const;
    // Closes every recordset still open on this database, then the file.
    void Close();
    QString GetName() const;

    // Runs one statement that yields no rows (Jet text, translated like every query).
    void Execute(const QString& sql);
    void BeginTrans();
    void CommitTrans();
    // Rolls back the transaction under way; nothing when the engine has already ended it.
    void Rollback();

    // For the recordsets of this database.
    const std::shared_ptr<CEngineConnection>& Connection() const { return m_pConnection; }

private:
    std::shared_ptr<CEngineConnection> m_pConnection;
};
