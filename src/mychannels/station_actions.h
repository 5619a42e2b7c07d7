#pragma once

#include <QString>

#include <optional>

#include "mychannels/favourites.h"
#include "mychannels/history.h"
#include "mychannels/station_list_builder.h"

class CClientDBManager;
class CUserPrompt;
class QWidget;

// What the panel's buttons and the station menu do to one station of the list: add it to the
// favourites and report the outcome, or remove it the way the list's kind calls for, after
// asking.
class CStationActions {
public:
    CStationActions(CClientDBManager& catalogue, CUserPrompt& prompt, QWidget* owner);

    std::optional<qint32> DefaultFavourGroup() { return m_favourites.GetDefaultFavourGroup(); }
    // Links the station under the group and tells the user how that went.
    void AddToFavourites(qint32 favourSN, const QString& stationSN, const QString& name);

    // Asks, then removes the station from the history or the favourites, or marks it deleted
    // (search results), or changes nothing in the catalogue (all channels). True when the row
    // is to leave the list.
    bool Remove(ListKind kind, const QString& stationSN, const QString& name);

    // Marks a listed station deleted; a station not found or already deleted is reported and
    // nothing is edited. True when it was marked.
    bool MarkDeleted(const QString& stationSN);

private:
    bool Ask(const char* prefix, const QString& name, const char* suffix);

    CClientDBManager& m_catalogue;
    CUserPrompt& m_prompt;
    QWidget* m_owner;
    CFavourites m_favourites;
    CHistory m_history;
};
