#pragma once

#include <QString>

#include <optional>

class CClientDBManager;

// What AddToFavourites did; the numbers are the ones callers report on.
enum class FavouriteAddResult : int { Failed = 0, Added = 1, AlreadyLinked = 2 };

// The favourites data: groups in MyFavour, one MyFavourLink row per station in a group. Every
// addition goes to the default group; a station is a favourite when any group links it.
class CFavourites {
public:
    explicit CFavourites(CClientDBManager& catalogue) : m_catalogue(catalogue) {}

    // The FavourSN of the first group the catalogue yields, or nothing when there is none
    // (or MyFavour cannot be read).
    std::optional<qint32> GetDefaultFavourGroup();

    // Links the station under the group unless that pair is linked already.
    FavouriteAddResult AddToFavourites(qint32 favourSN, const QString& stationSN);

    // Deletes every link of the station, in every group; the station itself is untouched.
    // True when links were found and deleted.
    bool RemoveFromFavourites(const QString& stationSN);

    // The message that reports an addition of the station called `name`.
    static QString AddResultMessage(FavouriteAddResult result, const QString& name);

private:
    // True when the pair is linked; a probe that cannot be run counts as not linked.
    bool IsLinked(qint32 favourSN, const QString& stationSN);

    CClientDBManager& m_catalogue;
};
