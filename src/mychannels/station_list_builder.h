#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CClientDBManager;
class CDaoRecordset;
class CSkinListCtrl;
class CUserPrompt;
class QWidget;

// The kind of rows the My Channels panel holds; views are 0, 1 and 2 of the same numbering.
enum class ListKind : int { CustomQuery = -1, AllChannels = 0, Favourites = 1, History = 2 };

// The list's columns, in order.
enum StationListColumn : int { kColStationSN = 0, kColStationName, kColBandwidth, kColCountry };

// The rows of a station query on their way into a list, read in the query's order and appended
// as code, name, bandwidth text and country name, a slice at a time or all at once.
class CStationRows {
public:
    // `countries`: the country names by id, in UTF-8.
    CStationRows(std::unique_ptr<CDaoRecordset> stations, QHash<qint32, QByteArray> countries);
    ~CStationRows();

    bool AtEnd() const;
    // Appends up to nMaxRows rows to `list` (all when negative); false when reading failed,
    // which ends the rows.
    bool ReadInto(CSkinListCtrl& list, int nMaxRows);

private:
    std::unique_ptr<CDaoRecordset> m_pStations;
    QHash<qint32, QByteArray> m_countries;
    bool m_bFailed = false;
};

// Turns a list kind into the station query and the query into list rows: code, name,
// bandwidth text and country name per station. Tells the user (owner's boxes) what fails.
class CStationListBuilder {
public:
    CStationListBuilder(CClientDBManager& catalogue, CUserPrompt& prompt, QWidget* owner)
        : m_catalogue(catalogue), m_prompt(prompt), m_owner(owner) {}

    // The station query for the kind (the given query for CustomQuery), or nothing when the
    // list has no stations: no favourite links, no history before today, or those tables
    // cannot be read.
    std::optional<QString> StationQuery(ListKind kind, const QString& customQuery);

    // True when the favourite links can be opened (else the engine's error was shown).
    bool CanReadFavouriteLinks();

    // The rows the query yields, in the engine's order, ready to be read; nothing when the
    // query cannot be run (the user has been told).
    std::unique_ptr<CStationRows> OpenRows(const QString& query);
    // Tells the user that reading rows failed.
    void TellReadFailed();

    // The condition naming each code once, in first-seen order: " stationsn in ('a','b') ".
    // One list of any length: a chain of "or" terms stops working at about a thousand.
    static QString StationCondition(const QStringList& codes);
    // "300Kbps"; empty for 0.
    static QString BandwidthText(qint32 bandwidth);

private:
    std::optional<QStringList> FavouriteCodes();
    static QString StationsNamed(const QStringList& codes);

    CClientDBManager& m_catalogue;
    CUserPrompt& m_prompt;
    QWidget* m_owner;
};
