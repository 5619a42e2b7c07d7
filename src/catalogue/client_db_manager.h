#pragma once

#include <QObject>
#include <QString>

#include <future>
#include <memory>
#include <vector>

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/dao_database.h"
#include "catalogue/lookup_tables.h"

class CDaoException;
class CUserPrompt;

// Selects the recordset class OpenRecordset makes. Other values select nothing.
enum class TableCode : int {
    Category = 1,
    Station = 2,
    Description = 3,
    MyFavour = 4,
    History = 5,
    MyFavourLink = 7,
    ScheduleTask = 8,
    TableVersions = 17,
};

// The decimal text of a signed 32-bit number ("%d").
QString IntToString(qint32 n);

// The catalogue's database object.
class CCatalogueDatabase : public CDaoDatabase {
public:
    CCatalogueDatabase() = default;
};

// The single gateway to the catalogue file: opens it on first need, turns a table code and a
// SQL text into an open recordset, shows every engine error in the "Error Notification" box,
// and keeps the small lookup tables in memory. Call from the GUI thread only.
//
// Recordsets it returns belong to the caller and must be destroyed before the gateway (they
// fail cleanly, never crash, if used after the file was closed). Their own operations
// (MoveNext, Edit, Update, Delete, GetFieldValue ...) throw CDaoException on engine errors.
//
// An empty lookup table loads as a table with no entries (count 0); UpdateDB must hold
// exactly one row.
class CClientDBManager : public QObject {
    Q_OBJECT

public:
    // `path` is the catalogue file (DefaultCataloguePath() for the program), `password` the
    // catalogue password (CataloguePassword()). Nothing is opened yet.
    CClientDBManager(const QString& path, const QString& password, CUserPrompt& prompt,
                     QObject* parent = nullptr);
    ~CClientDBManager() override;

    // An open recordset of the code's class, standing on the first row the SQL yields (at end
    // of file when nothing matched), or nullptr: unknown code, empty SQL (no box), or an
    // engine error (shown).
    std::unique_ptr<CDaoRecordset> OpenRecordset(TableCode code, const QString& sql);

    // The same for any query, as a recordset of no particular class (field access by name
    // or index): for tools that print what a query yields.
    std::unique_ptr<CDaoRecordset> OpenQuery(const QString& sql);

    // Deletes every row the query yields; true when it found rows and deleted them all. An
    // engine error is shown.
    bool DeleteRows(TableCode code, const QString& sql);

    // Loads Country, Genre, UpdateDB, Banner, Language, ModeType, PlayerType, StationType in
    // that order, stopping at the first failure; true when all are loaded.
    bool LoadLookupTables();

    const IdNameTable* GetLanguages() const { return m_pLanguages.get(); }
    const IdNameTable* GetGenres() const { return m_pGenres.get(); }
    const IdNameTable* GetCountries() const { return m_pCountries.get(); }
    const CodeNameTable* GetStationTypes() const { return m_pStationTypes.get(); }
    const CodeNameTable* GetPlayerTypes() const { return m_pPlayerTypes.get(); }
    const BannerTable* GetBanners() const { return m_pBanners.get(); }
    const ModeTypeTable* GetModeTypes() const { return m_pModeTypes.get(); }
    qint32 GetAutoUpdateFreq() const { return m_nAutoUpdateFreq; }

    // True when the file is open (already, or now); an error is shown.
    bool OpenDatabase();
    // Starts opening the file on a thread of its own: deriving the key from the password
    // takes a while. The next OpenDatabase() (the first use) waits for it and shows its error
    // then, as if it had opened the file itself.
    void StartOpening();
    // True when the last attempt to open the file failed (and the user was told).
    bool OpenFailed() const { return m_bOpenFailed; }
    // True when the file is closed (already, or now); an error is shown.
    bool CloseDatabase();
    // Opens `recordset` on "SELECT * FROM [" + table + "]"; an error is shown.
    bool OpenTable(CDaoRecordset& recordset, const QString& tableName);

    // The "Error Notification" box with the engine's description, for an error a caller
    // caught from a recordset it holds.
    void ShowDatabaseError(const CDaoException& error);

    CCatalogueDatabase& Database() { return m_database; }
    const QString& Path() const { return m_strPath; }

private:
    std::unique_ptr<CDaoRecordset> MakeRecordset(TableCode code);
    // `recordset` open on `sql`, or nullptr: no recordset, empty SQL (no box), or an engine
    // error (shown).
    std::unique_ptr<CDaoRecordset> OpenOn(std::unique_ptr<CDaoRecordset> recordset,
                                          const QString& sql);
    template <typename Table, typename Key>
    bool LoadKeyNameTable(const char* table, const char* keyField, std::vector<Key> Table::*keys,
                          const char* nameField, std::unique_ptr<Table>& target);
    template <typename Table, typename... Columns>
    bool LoadColumns(const char* table, std::unique_ptr<Table>& target, const Columns&... columns);
    bool LoadBannerTable();
    bool LoadModeTypeTable();
    bool LoadUpdateDB();
    template <typename Fill>
    bool LoadTable(const char* table, Fill&& fill);
    template <typename Action>
    bool ShowingErrors(Action&& action);

    QString m_strPath;
    QString m_strPassword;
    CUserPrompt& m_prompt;
    CCatalogueDatabase m_database;
    std::future<std::unique_ptr<CDaoDatabase>> m_opening;  // see StartOpening()
    std::unique_ptr<IdNameTable> m_pLanguages;
    std::unique_ptr<IdNameTable> m_pGenres;
    std::unique_ptr<IdNameTable> m_pCountries;
    std::unique_ptr<CodeNameTable> m_pStationTypes;
    std::unique_ptr<CodeNameTable> m_pPlayerTypes;
    std::unique_ptr<BannerTable> m_pBanners;
    std::unique_ptr<ModeTypeTable> m_pModeTypes;
    qint32 m_nAutoUpdateFreq = 0;
    bool m_bOpenFailed = false;
};
