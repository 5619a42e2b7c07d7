#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "catalogue/playlist_importer.h"
#include "sources/source_store.h"

// What a refresh does to a source's stations.
struct RefreshCounts {
    int added = 0;    // new stations
    int updated = 0;  // known stations whose name, address, group, country or language changed
    int unchanged = 0;
    int hidden = 0;  // stations no longer listed, now marked deleted
    int visibleBefore = 0;
    int alreadyKnown = 0;    // addresses another source or an earlier entry already has
    int unsupported = 0;     // addresses no player plays
    int withoutAddress = 0;  // entries that name no address
    int Listed() const { return added + updated + unchanged; }
};

// Makes a catalogue match a playlist for one source. Plan() compares and writes nothing; Apply()
// writes the whole plan and the source's row in one transaction. An entry is the station it was
// (same source and tvg-id, else same address; else a station with that address that no source
// owns), keeping its code so that favourites and history stay attached; it takes the entry's
// name, address, group, country, language and archive (catch-up). A station of the source that the
// playlist no longer lists is marked deleted, never removed. Engine errors throw CDaoException; the
// transaction is then rolled back.
class CDaoRecordset;

class CSourceRefresh {
public:
    // `source.id` 0: a source being added (Apply stores it).
    CSourceRefresh(CDaoDatabase& database, const SourceRecord& source);

    void Plan(const PlaylistReadResult& playlist);
    const RefreshCounts& Counts() const { return m_counts; }
    // More than half of the stations that were shown would be hidden.
    bool LosesMoreThanHalf() const;

    // Writes the plan, and the source with `result` as its last refresh at `when`; returns the
    // source's id.
    qint64 Apply(const QDateTime& when, const QString& result);

private:
    struct Known {
        QString code;
        QString name;
        QString address;
        qint32 countryId = 0;
        qint32 genreId = 0;
        qint32 languageId = 0;
        bool deleted = false;
        QString tvgId;
        bool owned = true;  // false: a station of no source, claimed by address
    };
    struct Change {
        int known;  // index into m_known
        PlaylistEntry entry;
        qint32 countryId, genreId, languageId;
    };

    static Known ReadKnown(CDaoRecordset& rows);
    void LoadKnown();
    std::optional<int> Match(const PlaylistEntry& entry);
    std::optional<int> TakeFirst(const QList<int>& candidates, const PlaylistEntry* sameAddress);
    void Claim(const Change& change);
    void WriteChanges();
    void WriteStationSources(qint64 sourceId);

    CDaoDatabase& m_db;
    SourceRecord m_source;
    CPlaylistImporter m_importer;
    std::vector<Known> m_known;
    std::vector<bool> m_matched;
    QMultiHash<QString, int> m_byTvgId;
    QMultiHash<QString, int> m_byAddress;
    QHash<QString, int> m_unownedByAddress;  // loaded when first needed
    bool m_bUnownedLoaded = false;
    std::vector<Change> m_changes;  // matched entries whose station changes
    std::vector<int> m_claims;      // unowned stations the source takes as they are
    std::vector<int> m_hides;
    // The archive each matched entry announces now, by its station's code.
    std::vector<std::pair<QString, CatchupAttributes>> m_catchups;
    RefreshCounts m_counts;
};
