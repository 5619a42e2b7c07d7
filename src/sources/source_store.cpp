/*
 * Reads and writes the source tables through CDaoRecordset and SQL texts, with the source id
 * substituted into each query by Sql. Load builds a SourceRecord from the current row and runs two
 * more queries for its guide addresses and visible station count, so List issues those for every
 * source. Add inserts a row holding only the id and then reuses Save to fill it; Save and
 * RecordResult do nothing when the id has no row. Remove is the one method here that manages its
 * own transaction.
 */
#include "sources/source_store.h"

#include "catalogue/dao_database.h"
#include "catalogue/dao_recordset.h"
#include "sources/sources_texts.h"

namespace {

QString Sql(const char* text, qint64 id) {
    return QString::fromLatin1(text).arg(id);
}

QString TimeText(const QDateTime& when) {
    // Times are stored as UTC ISO text; Load parses them back with Qt::ISODate.
    return when.toUTC().toString(Qt::ISODate);
}

}  // namespace

bool SourceRecord::IsDue(const QDateTime& now) const {
    // Example with 24 hours: a last refresh 25 hours before now gives 90000 seconds, at least
    // 86400, so it is due. An invalid time is always due; an interval of 0 or less, never.
    if (refreshHours <= 0) return false;
    return !lastRefresh.isValid() || lastRefresh.secsTo(now) >= qint64(refreshHours) * 3600;
}

bool CSourceStore::HasTables() const {
    CDaoRecordset tables(&m_db);
    tables.Open(QLatin1String(kSqlHasSourceTable));
    // Any row from kSqlHasSourceTable counts as the tables being present.
    return !tables.IsEOF();
}

void CSourceStore::EnsureTables() {
    for (const char* statement : kSourceSchema) m_db.Execute(QLatin1String(statement));
}

SourceRecord CSourceStore::Load(const CDaoRecordset& row) const {
    SourceRecord source;
    source.id = row.GetFieldValue(QStringLiteral("SourceID")).toLongLong();
    source.name = row.GetFieldValue(QStringLiteral("Name")).toString();
    source.address = row.GetFieldValue(QStringLiteral("Address")).toString();
    source.format = row.GetFieldValue(QStringLiteral("Format")).toString();
    source.refreshHours = row.GetFieldValue(QStringLiteral("RefreshHours")).toInt();
    source.lastRefresh = QDateTime::fromString(
        row.GetFieldValue(QStringLiteral("LastRefresh")).toString(), Qt::ISODate);
    source.lastResult = row.GetFieldValue(QStringLiteral("LastResult")).toString();
    CDaoRecordset guides(&m_db);
    guides.Open(Sql(kSqlSourceGuides, source.id));
    for (; !guides.IsEOF(); guides.MoveNext())
        source.guideAddresses << guides.GetFieldValue(QStringLiteral("Address")).toString();
    CDaoRecordset count(&m_db);
    count.Open(Sql(kSqlSourceStationCount, source.id));
    source.stationCount = int(count.GetFieldInteger(0));
    return source;
}

std::vector<SourceRecord> CSourceStore::List() const {
    std::vector<SourceRecord> sources;
    // Without the tables the list is empty rather than an error.
    if (!HasTables()) return sources;
    CDaoRecordset rows(&m_db);
    rows.Open(QLatin1String(kSqlSources));
    for (; !rows.IsEOF(); rows.MoveNext()) sources.push_back(Load(rows));
    return sources;
}

std::optional<SourceRecord> CSourceStore::Find(const QString& name) const {
    // Returns the first source in List order whose name matches; each call reloads the whole list
    // with its per-source queries.
    for (SourceRecord& source : List()) {
        if (source.name.compare(name, Qt::CaseInsensitive) == 0) return std::move(source);
    }
    return std::nullopt;
}

std::optional<SourceRecord> CSourceStore::FindById(qint64 id) const {
    if (!HasTables()) return std::nullopt;
    CDaoRecordset row(&m_db);
    row.Open(Sql(kSqlSourceById, id));
    if (row.IsEOF()) return std::nullopt;
    return Load(row);
}

qint64 CSourceStore::Add(const SourceRecord& source) {
    EnsureTables();
    CDaoRecordset last(&m_db);
    last.Open(QStringLiteral("SELECT max(SourceID) FROM Source"));
    // The new id is one more than the largest stored.
    const qint64 id = last.GetFieldInteger(0) + 1;
    CDaoRecordset row(&m_db);
    row.Open(Sql(kSqlSourceById, id));
    // Only the key is written here; Save then finds the row by that id and fills the other fields
    // and the guides.
    row.AddNew();
    row.SetFieldValue(QStringLiteral("SourceID"), id);
    row.Update();
    SourceRecord stored = source;
    stored.id = id;
    Save(stored);
    return id;
}

void CSourceStore::Save(const SourceRecord& source) {
    CDaoRecordset row(&m_db);
    row.Open(Sql(kSqlSourceById, source.id));
    if (row.IsEOF()) return;
    row.Edit();
    row.SetFieldValue(QStringLiteral("Name"), source.name);
    row.SetFieldValue(QStringLiteral("Address"), source.address);
    row.SetFieldValue(QStringLiteral("Format"), source.format);
    row.SetFieldValue(QStringLiteral("RefreshHours"), source.refreshHours);
    row.Update();
    SaveGuides(source.id, source.guideAddresses);
}

void CSourceStore::SaveGuides(qint64 id, const QStringList& addresses) {
    // Guides are replaced wholesale: the source's rows are deleted, then each address is added in
    // list order, duplicates included.
    m_db.Execute(
        QString::fromLatin1(kSqlDeleteSourceRows).arg(QLatin1String("SourceGuide")).arg(id));
    CDaoRecordset rows(&m_db);
    rows.Open(Sql(kSqlSourceGuides, id));
    for (const QString& address : addresses) {
        rows.AddNew();
        rows.SetFieldValue(QStringLiteral("SourceID"), id);
        rows.SetFieldValue(QStringLiteral("Address"), address);
        rows.Update();
    }
}

void CSourceStore::RecordResult(qint64 id, const QDateTime& when, const QString& result) {
    CDaoRecordset row(&m_db);
    row.Open(Sql(kSqlSourceById, id));
    if (row.IsEOF()) return;
    row.Edit();
    if (when.isValid()) row.SetFieldValue(QStringLiteral("LastRefresh"), TimeText(when));
    row.SetFieldValue(QStringLiteral("LastResult"), result);
    row.Update();
}

void CSourceStore::Remove(qint64 id) {
    m_db.BeginTrans();
    try {
        // Stations are hidden first, while the source's StationSource rows still exist; then
        // links, guides and the source row are deleted. Any failure rolls all of it back and
        // rethrows.
        m_db.Execute(Sql(kSqlHideSourceStations, id));
        for (const char* table : {"StationSource", "SourceGuide", "Source"})
            m_db.Execute(
                QString::fromLatin1(kSqlDeleteSourceRows).arg(QLatin1String(table)).arg(id));
        m_db.CommitTrans();
    } catch (...) {
        m_db.Rollback();
        throw;
    }
}
