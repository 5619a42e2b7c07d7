#pragma once

#include <QSet>
#include <QString>

#include <optional>

#include "catalogue/playlist_reader.h"

class CDaoDatabase;

// How a station finds its channel in the guide, first to last: its tvg-id is the channel's
// id; its tvg-name, else its own name, is one of the channel's display names (ids and names
// without regard to case). Its tvg-shift moves the channel's programmes by that much. Its
// address and archive come along, for playing its past programmes.
struct StationGuideKeys {
    QString tvgId;
    QString tvgName;
    QString name;
    qint64 shiftSeconds = 0;
    QString address;
    CatchupAttributes catchup;
};

// A station's keys from the catalogue; nullopt when it has no such station. Throws
// CDaoException.
std::optional<StationGuideKeys> ReadStationGuideKeys(CDaoDatabase& catalogue,
                                                     const QString& stationSN);

// The keys of all the catalogue's stations, folded (GuideKey): what a load keeps channels by.
struct GuideMatchKeys {
    QSet<QString> ids;    // tvg-ids
    QSet<QString> names;  // tvg-names and station names
};
GuideMatchKeys ReadGuideMatchKeys(CDaoDatabase& catalogue);

// The most days any station's archive reaches back (0 when none says): how much of the past a
// load keeps, so that those programmes can still be played.
int LongestCatchupDays(CDaoDatabase& catalogue);
