/*
 * Plans and applies the refresh of one source against the catalogue. The constructor loads the
 * source's stations into m_known, indexed by tvg-id and by address. Plan matches each playable
 * entry to at most one station, loading stations that no source owns on first need. It sorts the
 * matches into changes, claims or unchanged ones, hands the rest to the importer as new stations,
 * and marks unmatched owned stations for hiding. Apply then writes everything inside the
 * importer's Apply, creating the source row first when its id is 0; m_matched keeps one flag per
 * m_known entry.
 */
#include "sources/source_refresh.h"

#include "catalogue/dao_database.h"
#include "catalogue/dao_recordset.h"
#include "catalogue/sql_text.h"
#include "guide/guide_keys.h"
#include "sources/sources_texts.h"

namespace {

QString StationName(const PlaylistEntry& entry) {
    // An entry without a name is named by its address, both when comparing and when writing.
    return entry.name.isEmpty() ? entry.address : entry.name;
}

}  // namespace

CSourceRefresh::CSourceRefresh(CDaoDatabase& database, const SourceRecord& source)
    : m_db(database), m_source(source), m_importer(database) {
    // A new source has no stations yet, so nothing is loaded and every station it meets is either
    // unowned or new.
    if (m_source.id != 0) LoadKnown();
}

// The first seven fields of both station queries: code, name, address, country, genre,
// language and whether it is deleted.
CSourceRefresh::Known CSourceRefresh::ReadKnown(CDaoRecordset& rows) {
    Known known;
    known.code = rows.GetFieldValue(0).toString();
    known.name = rows.GetFieldValue(1).toString();
    known.address = rows.GetFieldValue(2).toString().trimmed();
    known.countryId = rows.GetFieldValue(3).toInt();
    known.genreId = rows.GetFieldValue(4).toInt();
    known.languageId = rows.GetFieldValue(5).toInt();
    known.deleted = rows.GetFieldValue(6).toInt() != 0;
    return known;
}

void CSourceRefresh::LoadKnown() {
    CDaoRecordset rows(&m_db);
    rows.Open(QString::fromLatin1(kSqlSourceStations).arg(m_source.id));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        Known known = ReadKnown(rows);
        known.tvgId = rows.GetFieldValue(7).toString();
        // The index is taken before push_back, so it is the position the station gets in m_known.
        const int index = int(m_known.size());
        if (!known.tvgId.isEmpty()) m_byTvgId.insert(known.tvgId, index);
        m_byAddress.insert(known.address, index);
        if (!known.deleted) ++m_counts.visibleBefore;
        m_known.push_back(std::move(known));
    }
    m_matched.assign(m_known.size(), false);
}

std::optional<int> CSourceRefresh::TakeFirst(const QList<int>& candidates,
                                             const PlaylistEntry* sameAddress) {
    // Returns the first candidate not yet matched; with sameAddress, only one whose address also
    // equals the entry's.
    for (int index : candidates) {
        if (m_matched[size_t(index)]) continue;
        if (sameAddress != nullptr && m_known[size_t(index)].address != sameAddress->address)
            continue;
        return index;
    }
    return std::nullopt;
}

std::optional<int> CSourceRefresh::Match(const PlaylistEntry& entry) {
    // Order of preference: same tvg-id and address, then same tvg-id, then same address among the
    // source's stations, then a station with that address that no source owns. Example: an entry
    // whose tvg-id matches but whose address moved still keeps its station and code.
    if (!entry.tvgId.isEmpty()) {
        const QList<int> byTvgId = m_byTvgId.values(entry.tvgId);
        if (auto index = TakeFirst(byTvgId, &entry)) return index;
        if (auto index = TakeFirst(byTvgId, nullptr)) return index;
    }
    if (auto index = TakeFirst(m_byAddress.values(entry.address), nullptr)) return index;
    if (!m_bUnownedLoaded) {
        m_bUnownedLoaded = true;
        // Without the source tables no station can belong to a source, so every station is read
        // instead of only the unowned ones.
        const bool anySource = CSourceStore(m_db).HasTables();
        CDaoRecordset rows(&m_db);
        rows.Open(QLatin1String(anySource ? kSqlUnownedStations : kSqlAllStations));
        for (; !rows.IsEOF(); rows.MoveNext()) {
            Known known = ReadKnown(rows);
            known.owned = false;
            // QHash keeps one index per address: of two unowned stations with the same address,
            // the later row wins. m_matched grows in step with m_known.
            m_unownedByAddress.insert(known.address, int(m_known.size()));
            m_known.push_back(std::move(known));
            m_matched.push_back(false);
        }
    }
    const auto unowned = m_unownedByAddress.constFind(entry.address);
    if (unowned != m_unownedByAddress.constEnd() && !m_matched[size_t(unowned.value())])
        return unowned.value();
    return std::nullopt;
}

void CSourceRefresh::Plan(const PlaylistReadResult& playlist) {
    m_counts.withoutAddress += playlist.withoutAddress;
    PlaylistReadResult fresh;  // the entries that become new stations
    fresh.guideAddresses = playlist.guideAddresses;
    for (const PlaylistEntry& entry : playlist.entries) {
        if (!IsPlayableAddress(entry.address)) {
            ++m_counts.unsupported;
            continue;
        }
        const std::optional<int> index = Match(entry);
        if (!index) {
            fresh.entries.push_back(entry);
            continue;
        }
        // The station is marked before comparing, so a later entry with the same tvg-id or address
        // cannot take it again and goes to the importer instead.
        m_matched[size_t(*index)] = true;
        const Known& known = m_known[size_t(*index)];
        m_catchups.emplace_back(known.code, entry.catchup);
        Change change{*index, entry, 0, 0, 0};
        m_importer.LookupIds(entry, &change.countryId, &change.genreId, &change.languageId);
        // A hidden station that is listed again always counts as changed.
        const bool changed =
            known.deleted || known.name != StationName(entry) || known.address != entry.address ||
            known.countryId != change.countryId || known.genreId != change.genreId ||
            known.languageId != change.languageId || known.tvgId != entry.tvgId;
        if (changed) {
            ++m_counts.updated;
            m_changes.push_back(std::move(change));
        } else {
            ++m_counts.unchanged;
            // An unowned station that needs no update is still linked to this source through
            // m_claims.
            if (!known.owned) m_claims.push_back(*index);
        }
    }
    // The importer sees only unmatched entries, so its added and alreadyKnown counts are copied,
    // not summed.
    m_importer.Add(fresh);
    m_counts.added = m_importer.Counts().added;
    m_counts.alreadyKnown = m_importer.Counts().alreadyKnown;
    for (size_t i = 0; i < m_known.size(); ++i) {
        // Stations already deleted are not hidden again, so `hidden` counts only ones that were
        // visible.
        if (m_known[i].owned && !m_matched[i] && !m_known[i].deleted) m_hides.push_back(int(i));
    }
    m_counts.hidden = int(m_hides.size());
}

bool CSourceRefresh::LosesMoreThanHalf() const {
    // Example: 6 hidden of 10 gives 12 > 10, true; 5 of 10 gives 10, false. A source with no
    // visible stations never trips it.
    return m_counts.visibleBefore > 0 && m_counts.hidden * 2 > m_counts.visibleBefore;
}

qint64 CSourceRefresh::Apply(const QDateTime& when, const QString& result) {
    // `id` is captured by reference, so the id that store.Add assigns inside the transaction
    // reaches WriteStationSources, which needs it, and m_source.id.
    qint64 id = m_source.id;
    m_importer.Apply([&](CDaoDatabase& database) {
        CSourceStore store(database);
        store.EnsureTables();
        if (id == 0) id = store.Add(m_source);
        store.RecordResult(id, when, result);
        WriteChanges();
        WriteStationSources(id);
        WriteImportedGuideKeys(database, m_importer);
        for (const auto& [code, catchup] : m_catchups) WriteStationCatchup(database, code, catchup);
    });
    // Storing the id makes a second Apply update the same source instead of adding another.
    m_source.id = id;
    return id;
}

void CSourceRefresh::WriteChanges() {
    for (const Change& change : m_changes) {
        const Known& known = m_known[size_t(change.known)];
        m_db.Execute(QString::fromLatin1(kSqlUpdateStation)
                         .arg(SqlText(StationName(change.entry)), SqlText(change.entry.address))
                         .arg(change.countryId)
                         .arg(change.genreId)
                         .arg(change.languageId)
                         .arg(SqlText(known.code)));
        // Only owned stations are updated here; they exist only when m_source.id is non-zero,
        // because LoadKnown runs only then. An unowned station gets its tvg-id when
        // WriteStationSources adds its row.
        if (known.owned && known.tvgId != change.entry.tvgId) {
            m_db.Execute(QString::fromLatin1(kSqlUpdateTvgId)
                             .arg(SqlText(change.entry.tvgId))
                             .arg(m_source.id)
                             .arg(SqlText(known.code)));
        }
    }
    for (int index : m_hides)
        m_db.Execute(
            QString::fromLatin1(kSqlHideStation).arg(SqlText(m_known[size_t(index)].code)));
}

void CSourceRefresh::WriteStationSources(qint64 sourceId) {
    CDaoRecordset rows(&m_db);
    // The recordset is opened with -1 and used only to append rows.
    rows.Open(QString::fromLatin1(kSqlStationSources).arg(-1));
    const auto add = [&](const QString& code, const QString& tvgId) {
        rows.AddNew();
        rows.SetFieldValue(QStringLiteral("StationSN"), code);
        rows.SetFieldValue(QStringLiteral("SourceID"), sourceId);
        rows.SetFieldValue(QStringLiteral("TvgID"), tvgId);
        rows.Update();
    };
    // New stations are linked with the importer's guide channel id, changed unowned ones with the
    // entry's tvg-id, and claimed ones with an empty tvg-id; owned stations already have their
    // link.
    for (const ImportedStation& station : m_importer.Stations())
        add(station.stationSN, station.guideChannelId);
    for (const Change& change : m_changes) {
        if (!m_known[size_t(change.known)].owned)
            add(m_known[size_t(change.known)].code, change.entry.tvgId);
    }
    for (int index : m_claims) add(m_known[size_t(index)].code, QString());
}
