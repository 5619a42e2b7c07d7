/*
 * Reads and writes the favourites tables through the catalogue manager. The default group is the
 * first MyFavour row. An addition first probes for the same group-and-station pair and only then
 * appends a MyFavourLink row. Removal deletes rows by station code alone. Every SQL text is
 * assembled from the constants in mychannels_texts.h, with the station code passed through SqlText
 * and closed by a trailing quote. AddResultMessage turns an addition's result into the text the
 * user is shown.
 */
#include "mychannels/favourites.h"

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"
#include "mychannels/mychannels_texts.h"

// A missing recordset or one of another type casts to null; either case, like an empty table,
// gives no group rather than a FavourSN.
std::optional<qint32> CFavourites::GetDefaultFavourGroup() {
    auto recordset = m_catalogue.OpenRecordset(TableCode::MyFavour, kSqlFavourGroups);
    auto* groups = dynamic_cast<CMyFavourRecordset*>(recordset.get());
    if (!groups || groups->IsEOF()) return std::nullopt;
    return groups->m_nFavourSN;
}

// The probe ends as favoursn=<number> and stationsn='<code>'; any returned row means the pair is
// linked.
bool CFavourites::IsLinked(qint32 favourSN, const QString& stationSN) {
    const QString probe = kSqlFavourLinkProbe + IntToString(favourSN) + kSqlFavourLinkProbeStation +
                          SqlText(stationSN) + QLatin1String("'");
    auto recordset = m_catalogue.OpenRecordset(TableCode::MyFavourLink, probe);
    return recordset && !recordset->IsEOF();
}

FavouriteAddResult CFavourites::AddToFavourites(qint32 favourSN, const QString& stationSN) {
    if (IsLinked(favourSN, stationSN)) return FavouriteAddResult::AlreadyLinked;
    // The whole link table is opened only as a recordset to call AddNew on; an existing pair has
    // already returned AlreadyLinked above, so it never reaches the insert.
    auto recordset = m_catalogue.OpenRecordset(TableCode::MyFavourLink, kSqlAllFavourLinks);
    auto* links = dynamic_cast<CMyFavourLinkRecordset*>(recordset.get());
    if (!links) return FavouriteAddResult::Failed;
    try {
        links->AddNew();
        links->m_nFavourSN = favourSN;
        links->m_strStationSN = stationSN;
        links->Update();
    } catch (const CDaoException& error) {
        m_catalogue.ShowDatabaseError(error);
        return FavouriteAddResult::Failed;
    }
    return FavouriteAddResult::Added;
}

bool CFavourites::RemoveFromFavourites(const QString& stationSN) {
    return m_catalogue.DeleteRows(
        TableCode::MyFavourLink,
        kSqlFavourLinksOfStation + SqlText(stationSN) + QLatin1String("'"));
}

QString CFavourites::AddResultMessage(FavouriteAddResult result, const QString& name) {
    // Failed, and any value outside the three named ones, leave the switch and get the failure
    // message below.
    switch (result) {
        case FavouriteAddResult::Added:
            return kMsgFavouriteAddedPrefix + name + kMsgFavouriteAddedSuffix;
        case FavouriteAddResult::AlreadyLinked:
            return kMsgFavouriteExistsPrefix + name + kMsgFavouriteExistsSuffix;
        case FavouriteAddResult::Failed:
            break;
    }
    return kMsgFavouriteFailedPrefix + name + kMsgFavouriteFailedSuffix;
}
