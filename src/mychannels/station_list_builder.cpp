/*
 * Builds the station list in two stages. StationQuery turns a list kind into SQL, taking codes
 * from the favourite links or the history and naming each code once in an "in" list. OpenRows runs
 * that query for the listed fields only and pairs the recordset with a country-name map in a
 * CStationRows. The caller pulls rows with ReadInto, a slice or all at once, until AtEnd; a read
 * error ends the rows for good.
 */
#include "mychannels/station_list_builder.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <charconv>

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"
#include "mychannels/history.h"
#include "mychannels/mychannels_texts.h"
#include "platform/user_prompt.h"
#include "skin/skin_list_ctrl.h"

namespace {

// Country names by id, in UTF-8; the first entry of an id wins, as a search from the start
// would find.
QHash<qint32, QByteArray> CountryNames(const IdNameTable* countries) {
    QHash<qint32, QByteArray> names;
    // Without a country table every country cell stays empty.
    if (!countries) return names;
    // ids and names are read as parallel arrays under the same index. Converting each name once
    // here lets ReadInto hand bytes straight to the list.
    for (size_t i = 0; i < countries->ids.size(); ++i) {
        if (!names.contains(countries->ids[i]))
            names.insert(countries->ids[i], countries->names[i].toUtf8());
    }
    return names;
}

}  // namespace

QString CStationListBuilder::StationCondition(const QStringList& codes) {
    QSet<QString> seen;
    QString list;
    for (const QString& code : codes) {
        // Drops repeats, such as a station linked under two favourite groups: ["a","b","a"] yields
        // 'a','b'.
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
    // A null recordset also fails the cast, so an unopened table and a wrong recordset type both
    // end here.
    if (!links) {
        m_prompt.Tell(m_owner, kMsgNoFavouriteLinks);
        return std::nullopt;
    }
    QStringList codes;
    try {
        // A code linked in several groups appears several times; StationCondition drops the
        // repeats.
        for (; !links->IsEOF(); links->MoveNext()) codes.append(links->m_strStationSN);
    } catch (const CDaoException& error) {
        m_catalogue.ShowDatabaseError(error);
        return std::nullopt;
    }
    return codes;
}

bool CStationListBuilder::CanReadFavouriteLinks() {
    // The recordset is only a probe and is released as soon as the comparison is made.
    return m_catalogue.OpenRecordset(TableCode::MyFavourLink, kSqlFavourLinksForView) != nullptr;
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
    // An empty list would give an empty "in ()" condition, so it counts as a list with no
    // stations.
    if (!codes || codes->isEmpty()) return std::nullopt;
    return StationsNamed(*codes);
}

std::unique_ptr<CStationRows> CStationListBuilder::OpenRows(const QString& query) {
    // Only the listed fields are read: converting every field of a hundred thousand rows
    // would cost the list most of its time. The rows and their order are the query's.
    auto stations = m_catalogue.OpenQuery(kSqlListedFields + query + kSqlListedFieldsEnd);
    if (!stations) {
        m_prompt.Tell(m_owner, kMsgNoStationRecordset);
        return nullptr;
    }
    // The country map is built once per opened query, not once per row.
    return std::make_unique<CStationRows>(std::move(stations),
                                          CountryNames(m_catalogue.GetCountries()));
}

void CStationListBuilder::TellReadFailed() {
    m_prompt.Tell(m_owner, kMsgReadFailed);
}

CStationRows::CStationRows(std::unique_ptr<CDaoRecordset> stations,
                           QHash<qint32, QByteArray> countries)
    : m_pStations(std::move(stations)), m_countries(std::move(countries)) {}

CStationRows::~CStationRows() = default;

bool CStationRows::AtEnd() const {
    // After a failed read this stays true although the recordset may have rows left, so a caller
    // looping until AtEnd stops.
    return m_bFailed || m_pStations->IsEOF();
}

bool CStationRows::ReadInto(CSkinListCtrl& list, int nMaxRows) {
    // The fields go from the engine's UTF-8 into the list as they are: no text object per cell.
    char bandwidth[24];
    try {
        // n counts up from 0, so a negative nMaxRows never equals it and only EOF ends the loop.
        // nMaxRows 0 reads nothing.
        for (int n = 0; n != nMaxRows && !m_pStations->IsEOF(); ++n, m_pStations->MoveNext()) {
            const qint32 nBandwidth = qint32(m_pStations->GetFieldInteger(kListedBandwidth));
            std::size_t nBandwidthLength = 0;
            if (nBandwidth != 0) {
                // Only the first 12 bytes take the number, enough for any qint32 ("-2147483648" is
                // 11), and the unit is copied right after it. For example, 300 gives "300" plus
                // the unit, with a length of 3 plus the unit's length.
                char* end = std::to_chars(bandwidth, bandwidth + 12, nBandwidth).ptr;
                end = std::copy_n(kBandwidthUnit, sizeof kBandwidthUnit - 1, end);
                nBandwidthLength = std::size_t(end - bandwidth);
            }
            const auto country =
                m_countries.constFind(qint32(m_pStations->GetFieldInteger(kListedCountryID)));
            list.AppendItemUtf8(
                {m_pStations->GetFieldUtf8(kListedStationSN),
                 m_pStations->GetFieldUtf8(kListedStationName),
                 QByteArrayView(bandwidth, qsizetype(nBandwidthLength)),
                 country == m_countries.constEnd() ? QByteArrayView() : QByteArrayView(*country)});
        }
    } catch (const CDaoException&) {
        // Rows appended before the error stay in the list.
        m_bFailed = true;
        return false;
    }
    return true;
}
