/*
 * Plans the import of playlist entries into a catalogue, then writes the plan in one step. The
 * constructor reads the existing station codes and addresses, the Country, Genre and Language rows
 * by folded name, and whether the imported station type exists, and seeds the code and ID counters
 * from them. Add and LookupIds only grow in-memory state: planned stations, planned lookup rows,
 * counts, guide addresses and guide channels of known stations. Apply writes the station type and
 * lookups before the stations that refer to them, then the caller's extra writes, all in one
 * transaction.
 */
#include "catalogue/playlist_importer.h"

#include <QLocale>

#include "catalogue/catalogue_constants.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/dao_recordset.h"
#include "catalogue/player_type.h"
#include "catalogue/playlist_texts.h"
#include "catalogue/sql_text.h"

namespace {

// Codes and lookup names are matched through this, so case does not matter for them; addresses are
// compared exactly.
QString Folded(const QString& text) {
    return text.toCaseFolded();
}

// The first of several values separated by ";" ("News;Sports" gives "News").
QString FirstValue(const QString& text) {
    return text.section(QLatin1Char(';'), 0, 0).trimmed();
}

QString SelectTable(const char* table) {
    return QLatin1String(kSelectTablePrefix) + QLatin1String(table) +
           QLatin1String(kSelectTableSuffix);
}

}  // namespace

// Anything else (javascript:, data:, a text without a scheme) names nothing a player can open,
// wherever the playlist lies.
bool IsPlayableAddress(const QString& address) {
    return IsOnlineURL(address) ||
           address.startsWith(QLatin1String("file://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1Char('/'));
}

QString CountryNameFromCode(const QString& code) {
    const QString upper = code.toUpper();
    // Upper-casing lets "de" work; "UK" is no ISO code, so it becomes "GB". Only two-letter texts
    // are looked up, and anything Qt does not know comes back as given.
    const QString iso = upper == QLatin1String("UK") ? QStringLiteral("GB") : upper;
    if (iso.size() == 2) {
        const QLocale::Territory territory = QLocale::codeToTerritory(iso);
        if (territory != QLocale::AnyTerritory) return QLocale::territoryToString(territory);
    }
    return code;
}

CPlaylistImporter::CPlaylistImporter(CDaoDatabase& database)
    : m_db(database),
      m_countries{kTableCountry, kFieldCountryID, kFieldCountryName, {}, 1},
      m_genres{kTableGenre, kFieldGenreID, kFieldGenreName, {}, 1},
      m_languages{kTableLanguage, kFieldLanguageID, kFieldLanguageName, {}, 1} {
    // Loading happens here, before any Add, so every code and ID allotted later skips the
    // catalogue's.
    LoadStations();
    for (LookupIndex* index : {&m_countries, &m_genres, &m_languages}) LoadLookup(*index);
    // A missing imported station type is planned here and written first in WriteLookups.
    m_bNeedStationType = !HasStationType();
}

void CPlaylistImporter::LoadStations() {
    CDaoRecordset recordset(&m_db);
    recordset.Open(QLatin1String(kImportSelectAddresses));
    const QString prefix = QLatin1String(kImportedStationPrefix);
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const QString code = recordset.GetFieldValue(0).toString();
        m_codes.insert(Folded(code));
        const QString address = recordset.GetFieldValue(1).toString().trimmed();
        m_addresses.insert(address);
        m_knownCodeByAddress.insert(address, code);
        // Only codes of the import prefix and a number move the counter: with the prefix followed
        // by "0041" it stands at 42 unless a larger number follows; a code whose rest does not
        // parse as a number is only kept in m_codes.
        if (code.startsWith(prefix, Qt::CaseInsensitive)) {
            bool ok = false;
            const qint64 number = code.mid(prefix.size()).toLongLong(&ok);
            // The largest number leaves no next one: NextStationSN then says so.
            if (ok && number >= m_nNextNumber)
                m_nNextNumber = number == kLastCodeNumber ? kLastCodeNumber : number + 1;
            if (ok && number == kLastCodeNumber) m_bCodesExhausted = true;
        }
    }
}

void CPlaylistImporter::LoadLookup(LookupIndex& index) {
    CDaoRecordset recordset(&m_db);
    recordset.Open(SelectTable(index.table));
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        const qint32 id = recordset.GetFieldValue(QLatin1String(index.idField)).toInt();
        const QString name = recordset.GetFieldValue(QLatin1String(index.nameField)).toString();
        // The next ID ends one past the largest loaded, so IDs 3 and 7 give 8; a name seen twice
        // keeps the later row's ID.
        index.idByName.insert(Folded(name.trimmed()), id);
        if (id >= index.nextId) index.nextId = id + 1;
    }
}

bool CPlaylistImporter::HasStationType() const {
    CDaoRecordset recordset(&m_db);
    recordset.Open(QString::fromLatin1(kImportSelectStationType)
                       .arg(SqlText(QLatin1String(kImportedStationType))));
    return !recordset.IsEOF();
}

// An empty name gives 0 and plans nothing. A new name takes the next ID and goes into the index at
// once, so "Jazz" then "JAZZ" plan one row, named in the first spelling.
qint32 CPlaylistImporter::LookupId(LookupIndex& index, const QString& name) {
    if (name.isEmpty()) return 0;
    const QString key = Folded(name);
    const auto found = index.idByName.constFind(key);
    if (found != index.idByName.constEnd()) return found.value();
    const qint32 id = index.nextId++;
    index.idByName.insert(key, id);
    m_lookups.push_back({index.table, index.idField, index.nameField, id, name});
    return id;
}

// Zero-pads the counter to kImportedStationDigits after the prefix and moves on past any code
// already taken in any case. At the largest number it sets the exhausted flag instead of counting
// on, so the next attempt throws rather than overflowing.
QString CPlaylistImporter::NextStationSN() {
    QString code;
    do {
        if (m_bCodesExhausted) {
            throw CDaoException(QString::fromLatin1(kImportNoFreeCode)
                                    .arg(QLatin1String(kImportedStationPrefix))
                                    .arg(kLastCodeNumber));
        }
        code =
            QLatin1String(kImportedStationPrefix) +
            QStringLiteral("%1").arg(m_nNextNumber, kImportedStationDigits, 10, QLatin1Char('0'));
        if (m_nNextNumber == kLastCodeNumber)
            m_bCodesExhausted = true;
        else
            ++m_nNextNumber;
    } while (m_codes.contains(Folded(code)));
    m_codes.insert(Folded(code));
    return code;
}

void CPlaylistImporter::Add(const PlaylistReadResult& playlist) {
    m_counts.withoutAddress += playlist.withoutAddress;
    // Guide addresses are kept once across every playlist added, in the order first seen.
    for (const QString& address : playlist.guideAddresses) {
        if (m_guideAddressSet.contains(address)) continue;
        m_guideAddressSet.insert(address);
        m_guideAddresses.append(address);
    }
    for (const PlaylistEntry& entry : playlist.entries) AddEntry(entry);
}

void CPlaylistImporter::AddEntry(const PlaylistEntry& entry) {
    const QString& address = entry.address;
    if (!IsPlayableAddress(address)) {
        ++m_counts.unsupported;
        return;
    }
    // m_addresses also holds addresses planned earlier in this import, so repeats count here too;
    // only catalogue stations are in m_knownCodeByAddress, so only they collect guide channels.
    if (m_addresses.contains(address)) {
        ++m_counts.alreadyKnown;
        const auto known = m_knownCodeByAddress.constFind(address);
        const bool guideKeys =
            !entry.tvgId.isEmpty() || !entry.tvgName.isEmpty() || entry.catchup.Any();
        if (guideKeys && known != m_knownCodeByAddress.constEnd()) {
            m_knownGuideChannels.push_back(
                {known.value(), entry.tvgId, entry.tvgName, entry.tvgShiftSeconds, entry.catchup});
        }
        return;
    }
    m_addresses.insert(address);
    ImportedStation station;
    station.stationSN = NextStationSN();
    station.name = entry.name.isEmpty() ? address : entry.name;
    station.address = address;
    station.playerTypeSN = PlayerTypeCode(PlayerTypeForAddress(address));
    LookupIds(entry, &station.countryId, &station.genreId, &station.languageId);
    station.guideChannelId = entry.tvgId;
    station.guideName = entry.tvgName;
    station.guideShiftSeconds = entry.tvgShiftSeconds;
    station.catchup = entry.catchup;
    m_stations.push_back(std::move(station));
    ++m_counts.added;
}

// Each field uses its first ";" value: a tvg-country of "de;at" looks up "Germany".
void CPlaylistImporter::LookupIds(const PlaylistEntry& entry, qint32* countryId, qint32* genreId,
                                  qint32* languageId) {
    *countryId = LookupId(m_countries, CountryNameFromCode(FirstValue(entry.country)));
    *genreId = LookupId(m_genres, FirstValue(entry.group));
    *languageId = LookupId(m_languages, FirstValue(entry.language));
}

void CPlaylistImporter::Apply(const std::function<void(CDaoDatabase&)>& alsoWrite) {
    m_db.BeginTrans();
    // A CDaoException from any step, alsoWrite included, rolls back what was written and is
    // rethrown; the plan itself stays as it was.
    try {
        WriteLookups();
        WriteStations();
        // alsoWrite runs after the stations exist, inside the same transaction, so it can refer to
        // their new codes.
        if (alsoWrite) alsoWrite(m_db);
        m_db.CommitTrans();
    } catch (const CDaoException&) {
        m_db.Rollback();
        throw;
    }
}

void CPlaylistImporter::WriteLookups() {
    if (m_bNeedStationType) {
        CDaoRecordset types(&m_db);
        types.Open(SelectTable(kTableStationType));
        types.AddNew();
        types.SetFieldValue(QLatin1String(kFieldStationTypeSN),
                            QLatin1String(kImportedStationType));
        types.SetFieldValue(QLatin1String(kFieldStationTypeName),
                            QLatin1String(kImportedStationTypeName));
        types.Update();
    }
    // Each planned row carries the ID chosen while planning, which the planned stations already
    // use.
    for (const ImportedLookup& lookup : m_lookups) {
        CDaoRecordset recordset(&m_db);
        recordset.Open(SelectTable(lookup.table));
        recordset.AddNew();
        recordset.SetFieldValue(QLatin1String(lookup.idField), lookup.id);
        recordset.SetFieldValue(QLatin1String(lookup.nameField), lookup.name);
        recordset.Update();
    }
}

void CPlaylistImporter::WriteStations() {
    CDaoRecordset recordset(&m_db);
    recordset.Open(QLatin1String(kImportSelectStations));
    // Every station gets the imported station type; an ID of 0 means the entry named no country,
    // genre or language. The guide fields are not among those set here.
    for (const ImportedStation& station : m_stations) {
        recordset.AddNew();
        recordset.SetFieldValue(QLatin1String(kFieldStationSN), station.stationSN);
        recordset.SetFieldValue(QLatin1String(kFieldStationName), station.name);
        recordset.SetFieldValue(QLatin1String(kFieldStreamURL), station.address);
        recordset.SetFieldValue(QLatin1String(kFieldPlayerTypeSN), station.playerTypeSN);
        recordset.SetFieldValue(QLatin1String(kFieldStationTypeSN),
                                QLatin1String(kImportedStationType));
        recordset.SetFieldValue(QLatin1String(kFieldCountryID), station.countryId);
        recordset.SetFieldValue(QLatin1String(kFieldGenreID), station.genreId);
        recordset.SetFieldValue(QLatin1String(kFieldLanguageID), station.languageId);
        recordset.Update();
    }
}
