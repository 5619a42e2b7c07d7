/*
 * Reads back and prunes the History table. HistoryQuery appends a local-midnight date literal to
 * the base select so that only earlier plays match. LoadHistoryStations walks that result,
 * collecting station codes, and RemoveFromHistory deletes rows by station code.
 */
#include "mychannels/history.h"

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"
#include "mychannels/mychannels_texts.h"
#include "platform/user_prompt.h"

QString CHistory::HistoryQuery(const QDateTime& now) {
    // Converting to local time first makes the boundary the user's own midnight; the output reads
    // like <#YYYY-MM-DD 00:00:00#, with the comparison sign included.
    return kSqlHistoryBefore + now.toLocalTime().toString(kHistoryDayBoundaryFormat);
}

std::optional<QStringList> CHistory::LoadHistoryStations(const QDateTime& now) {
    auto recordset = m_catalogue.OpenRecordset(TableCode::History, HistoryQuery(now));
    auto* plays = dynamic_cast<CHistoryRecordset*>(recordset.get());
    // An unopened recordset is reported through the prompt, while a read error during the walk is
    // shown by the catalogue; both discard the codes gathered so far.
    if (!plays) {
        m_prompt.Tell(m_owner, kMsgHistoryUnreadable);
        return std::nullopt;
    }
    QStringList codes;
    try {
        for (; !plays->IsEOF(); plays->MoveNext()) codes.append(plays->m_strStationSN);
    } catch (const CDaoException& error) {
        m_catalogue.ShowDatabaseError(error);
        return std::nullopt;
    }
    return codes;
}

bool CHistory::RemoveFromHistory(const QString& stationSN) {
    return m_catalogue.DeleteRows(TableCode::History,
                                  kSqlHistoryOfStation + SqlText(stationSN) + QLatin1String("'"));
}
