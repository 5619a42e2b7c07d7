#include "mychannels/station_list_builder.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"
#include "mychannels/history.h"
#include "mychannels/mychannels_texts.h"
#include "platform/user_prompt.h"

namespace {

// Country names by id; the first entry of an id wins, as a search from the start would find.
QHash<qint32, QString> CountryNames(const IdNameTable* countries) {
    QHash<qint32, QString> names;
    if (!countries) return names;
    for (size_t i = 0; i < countries->ids.size(); ++i) {
        if (!names.contains(countries->ids[i]))
            names.insert(countries->ids[i], countries->names[i]);
    }
    return names;
}

}  // namespace

QString CStationListBuilder::StationCondition(const QStringList& codes) {
    QSet<QString> seen;
    QString list;
    for (const QString& code : codes) {
        if (seen.contains(code)) continue;
        seen.insert(code);
        if (!list.isEmpty()) list += QLatin1Char(',');
        list += QLatin1Char('\'') + SqlText(code) + QLatin1Char('\'');
    }
    return kSqlStationCodesIn + list + kSqlStationCodesEnd;
}

QString CStationListBuilder::StationsNamed(const QStringList& codes) {
    return kSqlStationsWhere + StationCondition(codes) + kSqlStationsNotDeleted;
}

QString CStationListBuilder::BandwidthText(qint32 bandwidth) {
    if (bandwidth == 0) return {};
    return QString::number(bandwidth) + QLatin1String(kBandwidthUnit);
}

std::optional<QStringList> CStationListBuilder::FavouriteCodes() {
    auto recordset = m_catalogue.OpenRecordset(TableCode::MyFavourLink, kSqlFavourLinksForList);
    auto* links = dynamic_cast<CMyFavourLinkRecordset*>(recordset.get());
    if (!links) {
        m_prompt.Tell(m_owner, kMsgNoFavouriteLinks);
        return std::nullopt;
    }
    QStringList codes;
    try {
        for (; !links->IsEOF(); links->MoveNext()) codes.append(links->m_strStationSN);
    } catch (const CDaoException& error) {
        m_catalogue.ShowDatabaseError(error);
        return std::nullopt;
    }
    return codes;
}

std::optional<QString> CStationListBuilder::StationQuery(ListKind kind,
                                                         const QString& customQuery) {
    std::optional<QStringList> codes;
    switch (kind) {
        case ListKind::CustomQuery:
            return customQuery;
        case ListKind::AllChannels:
            return QString::fromLatin1(kSqlAllChannels);
        case ListKind::Favourites:
            codes = FavouriteCodes();
            break;
        case ListKind::History:
            codes = CHistory(m_catalogue, m_prompt, m_owner)
                        .LoadHistoryStations(QDateTime::currentDateTime());
            break;
    }
    if (!codes || codes->isEmpty()) return std::nullopt;
    return StationsNamed(*codes);
}

std::optional<QList<QStringList>> CStationListBuilder::ReadRows(const QString& query) {
    // Only the listed fields are read: converting every field of a hundred thousand rows
    // would cost the list most of its time. The rows and their order are the query's.
    auto station = m_catalogue.OpenQuery(kSqlListedFields + query + kSqlListedFieldsEnd);
    if (!station) {
        m_prompt.Tell(m_owner, kMsgNoStationRecordset);
        return std::nullopt;
    }
    QList<QStringList> rows;
    try {
        if (station->IsEOF()) return rows;
        const QHash<qint32, QString> countries = CountryNames(m_catalogue.GetCountries());
        for (; !station->IsEOF(); station->MoveNext()) {
            rows.append({station->GetFieldValue(kListedStationSN).toString(),
                         station->GetFieldValue(kListedStationName).toString(),
                         BandwidthText(station->GetFieldValue(kListedBandwidth).toInt()),
                         countries.value(station->GetFieldValue(kListedCountryID).toInt())});
        }
    } catch (const CDaoException&) {
        m_prompt.Tell(m_owner, kMsgReadFailed);
        return std::nullopt;
    }
    return rows;
}
