#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "guide/catchup_address.h"
#include "guide/guide_store.h"

class CDaoDatabase;

// One programme of the guide; times in UTC (shown in local time).
struct GuideProgramme {
    QDateTime start;
    QDateTime stop;
    QString title;
    QString description;
    QString subTitle{};  // empty when the guide gives none
    QString episode{};   // "S1 E5" or as the guide shows it; empty when it gives none
};

// "<label>: 20:00–20:45 Title", the times in local time, as the station details show it.
QString GuideLine(const QString& label, const GuideProgramme& programme);

// Where a station's programmes are in the guide: its channel's key (empty when it has none)
// and its tvg-shift. A key is the channel's id, folded: the same from one load to the next.
struct GuideChannel {
    QString key;
    qint64 shiftSeconds = 0;
};

struct GuideNowNext {
    std::optional<GuideProgramme> now;   // on at that moment
    std::optional<GuideProgramme> next;  // the first to start after it
};

// What the loaded guide says about a station: its channel is found as guide_station_keys.h
// tells, its programmes moved by its tvg-shift, their texts cleaned (guide_text.h). A
// catalogue without a guide file, a station without a channel, or a closed file gives
// nothing; other engine errors throw CDaoException. Each call reads the files afresh (a few
// indexed rows), and the guide file is opened again when a load has replaced it, so a new
// guide shows at once. A load never writes the file this reads, so it never waits for one.
class CGuideLookup {
public:
    explicit CGuideLookup(CDaoDatabase& catalogue) : m_catalogue(catalogue), m_guide(catalogue) {}

    // On at that moment: when several are, the one that started last (then the shortest);
    // next: the first to start after it.
    GuideNowNext NowNext(const QString& stationSN, const QDateTime& now) const;
    // The programmes that overlap [from, to), by start time.
    std::vector<GuideProgramme> Programmes(const QString& stationSN, const QDateTime& from,
                                           const QDateTime& to) const;
    // The station's archive as its playlist announced it (none when it did not).
    CCatchupAddress Catchup(const QString& stationSN) const;

    // For a view that reads many windows of the same stations: the channel is found once and
    // its programmes read window by window (an indexed range of a few rows each).
    GuideChannel FindChannel(const QString& stationSN) const;
    std::vector<GuideProgramme> Programmes(const GuideChannel& channel, const QDateTime& from,
                                           const QDateTime& to) const;

private:
    struct Channel {
        CDaoDatabase* guide = nullptr;  // nullptr: the station has none
        QString key;
        qint64 shiftSeconds = 0;
    };
    Channel ChannelOf(const QString& stationSN) const;

    CDaoDatabase& m_catalogue;
    mutable CGuideFileReader m_guide;
};
