#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <vector>

#include "catalogue/playlist_reader.h"

class CDaoDatabase;

// What an import does: the counts of what was taken and why the rest was not.
struct ImportCounts {
    int added = 0;           // entries that become new stations
    int alreadyKnown = 0;    // the catalogue, or an earlier entry, has that address
    int unsupported = 0;     // an address no player plays (rtmp://, javascript:, relative)
    int withoutAddress = 0;  // entries that name no address
};

struct ImportedStation {
    QString stationSN;
    QString name;
    QString address;
    QString playerTypeSN;
    qint32 countryId = 0;
    qint32 genreId = 0;
    qint32 languageId = 0;
    QString guideChannelId;     // the entry's tvg-id, empty when it has none
    QString guideName;          // the entry's tvg-name
    int guideShiftSeconds = 0;  // its tvg-shift (or the header's)
    CatchupAttributes catchup;  // its archive, when the playlist announces one
};

// A Country, Genre or Language row the import creates.
struct ImportedLookup {
    const char* table;
    const char* idField;
    const char* nameField;
    qint32 id;
    QString name;
};

// Turns playlist entries into Station rows of a catalogue: a new StationSN for each address
// the catalogue does not have yet, its player type from the address, and the country, genre
// and language found by name or created. Plans first (nothing is written), then applies the
// whole plan in one transaction.
class CPlaylistImporter {
public:
    // Reads the catalogue's stations and lookup tables; throws CDaoException.
    explicit CPlaylistImporter(CDaoDatabase& database);

    // Plans a playlist's entries. Throws CDaoException when no station code is left.
    void Add(const PlaylistReadResult& playlist);

    // The country, genre and language IDs of an entry, found by name or planned as new rows
    // (for a station the caller updates from the entry).
    void LookupIds(const PlaylistEntry& entry, qint32* countryId, qint32* genreId,
                   qint32* languageId);

    const std::vector<ImportedStation>& Stations() const { return m_stations; }
    const std::vector<ImportedLookup>& Lookups() const { return m_lookups; }
    const ImportCounts& Counts() const { return m_counts; }
    // The programme guide addresses the playlists name in their headers, each once.
    const QStringList& GuideAddresses() const { return m_guideAddresses; }
    // The tvg-ids and catch-up of entries whose address a station of the catalogue already
    // has, with that station's code, so that a playlist imported again gives older stations
    // their guide channel and archive.
    struct KnownGuideChannel {
        QString stationSN;
        QString guideChannelId;
        QString guideName;
        int guideShiftSeconds = 0;
        CatchupAttributes catchup;
    };
    const std::vector<KnownGuideChannel>& KnownGuideChannels() const {
        return m_knownGuideChannels;
    }

    // Writes the plan, then whatever `alsoWrite` writes (what lies above the catalogue keeps
    // with the stations: their guide channels), in one transaction; on failure nothing is
    // written and CDaoException is thrown.
    void Apply(const std::function<void(CDaoDatabase&)>& alsoWrite = {});

private:
    // A lookup table by folded name, with the next free ID.
    struct LookupIndex {
        const char* table;
        const char* idField;
        const char* nameField;
        QHash<QString, qint32> idByName;
        qint32 nextId = 1;
    };

    void LoadStations();
    void LoadLookup(LookupIndex& index);
    bool HasStationType() const;
    qint32 LookupId(LookupIndex& index, const QString& name);
    QString NextStationSN();
    void AddEntry(const PlaylistEntry& entry);
    void WriteLookups();
    void WriteStations();

    CDaoDatabase& m_db;
    QSet<QString> m_addresses;
    QHash<QString, QString> m_knownCodeByAddress;  // the catalogue's stations before the import
    QSet<QString> m_codes;                         // folded StationSNs
    static constexpr qint64 kLastCodeNumber = std::numeric_limits<qint64>::max();
    qint64 m_nNextNumber = 1;
    bool m_bCodesExhausted = false;
    LookupIndex m_countries;
    LookupIndex m_genres;
    LookupIndex m_languages;
    bool m_bNeedStationType = false;
    std::vector<ImportedStation> m_stations;
    std::vector<ImportedLookup> m_lookups;
    ImportCounts m_counts;
    QStringList m_guideAddresses;
    QSet<QString> m_guideAddressSet;  // the same, to find one at once
    std::vector<KnownGuideChannel> m_knownGuideChannels;
};

// A stream address, a file:// URL or an absolute path: what a player can open.
bool IsPlayableAddress(const QString& address);

// The country name for a tvg-country code ("DE" gives "Germany", "UK" the United Kingdom);
// other texts are kept as they are.
QString CountryNameFromCode(const QString& code);
