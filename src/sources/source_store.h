#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class CDaoDatabase;

// One of the user's playlists, as the catalogue remembers it.
struct SourceRecord {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    QString address;        // http(s) address or file path
    QString format;         // "m3u" or "pls"
    int refreshHours = 24;  // 0: never refreshed by itself
    QDateTime lastRefresh;  // of the last refresh that succeeded; invalid: never
    QString lastResult;     // what the last refresh or attempt told
    QStringList guideAddresses;
    int stationCount = 0;  // its stations that are not hidden (filled by List and Find)

    // True when an automatic refresh is due at `now`.
    bool IsDue(const QDateTime& now) const;
};

// The Source, StationSource and SourceGuide tables of a catalogue: made when the first source is
// added; without them there are no sources. Every value is written through bound parameters or
// the quoting helper. Engine errors throw CDaoException.
class CSourceStore {
public:
    explicit CSourceStore(CDaoDatabase& database) : m_db(database) {}

    bool HasTables() const;
    void EnsureTables();

    std::vector<SourceRecord> List() const;                       // by name
    std::optional<SourceRecord> Find(const QString& name) const;  // name without regard to case
    std::optional<SourceRecord> FindById(qint64 id) const;

    // Stores a new source (its id is the next free one) with its guide addresses; returns the id.
    qint64 Add(const SourceRecord& source);
    // Writes the name, address, format, interval and guide addresses of a stored source.
    void Save(const SourceRecord& source);
    // Writes the outcome of a refresh; an invalid `when` keeps the last successful time.
    void RecordResult(qint64 id, const QDateTime& when, const QString& result);
    // Hides the source's stations and forgets the source (favourites and history of its
    // stations stay: the stations keep their codes and come back when it is added again).
    void Remove(qint64 id);

private:
    SourceRecord Load(const class CDaoRecordset& row) const;
    void SaveGuides(qint64 id, const QStringList& addresses);

    CDaoDatabase& m_db;
};
