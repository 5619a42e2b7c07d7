/*
 * Carries out per-station commands on the catalogue. Adding a favourite reports its outcome
 * through the prompt. Removing first asks a yes/no question built from the list kind, then acts
 * through CHistory, CFavourites or a direct edit of the station row. One prompt and owner widget
 * serve every message, and the favourites and history helpers are built once from the same
 * catalogue.
 */
#include "mychannels/station_actions.h"

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"
#include "mychannels/mychannels_texts.h"
#include "platform/user_prompt.h"

CStationActions::CStationActions(CClientDBManager& catalogue, CUserPrompt& prompt, QWidget* owner)
    : m_catalogue(catalogue),
      m_prompt(prompt),
      m_owner(owner),
      m_favourites(catalogue),
      m_history(catalogue, prompt, owner) {}

void CStationActions::AddToFavourites(qint32 favourSN, const QString& stationSN,
                                      const QString& name) {
    const FavouriteAddResult result = m_favourites.AddToFavourites(favourSN, stationSN);
    m_prompt.Tell(m_owner, CFavourites::AddResultMessage(result, name));
}

bool CStationActions::Ask(const char* prefix, const QString& name, const char* suffix) {
    return m_prompt.AskYesNo(m_owner, prefix + name + suffix);
}

bool CStationActions::Remove(ListKind kind, const QString& stationSN, const QString& name) {
    switch (kind) {
        case ListKind::History:
            // The && means a "no" answer returns false before anything is touched. A "yes" still
            // returns false when the removal itself fails.
            return Ask(kAskRemoveHistoryPrefix, name, kAskRemoveHistorySuffix) &&
                   m_history.RemoveFromHistory(stationSN);
        case ListKind::Favourites:
            // The links go; the station stays in the catalogue and in every other list.
            return Ask(kAskRemoveFavouritePrefix, name, kAskRemoveFavouriteSuffix) &&
                   m_favourites.RemoveFromFavourites(stationSN);
        case ListKind::CustomQuery:
            return Ask(kAskDeletePrefix, name, kAskDeleteSuffix) && MarkDeleted(stationSN);
        case ListKind::AllChannels:
            // Nothing in the catalogue changes here: the "yes" answer alone lets the row leave the
            // list.
            return Ask(kAskDeletePrefix, name, kAskDeleteSuffix);
    }
    // Reached only for a value outside the four kinds.
    return false;
}

bool CStationActions::MarkDeleted(const QString& stationSN) {
    auto recordset = m_catalogue.OpenRecordset(
        TableCode::Station, kSqlLiveStation + SqlText(stationSN) + kSqlLiveStationEnd);
    auto* station = dynamic_cast<CStationRecordset*>(recordset.get());
    // A null recordset fails the cast too, so an unopened table and a wrong recordset type are
    // reported the same way.
    if (!station || station->IsEOF()) {
        m_prompt.Tell(m_owner, kMsgStationNotFound);
        return false;
    }
    try {
        station->Edit();
        station->m_nIsDeleted = 1;
        station->Update();
    } catch (const CDaoException& error) {
        m_catalogue.ShowDatabaseError(error);
        return false;
    }
    return true;
}
