#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class CDaoDatabase;

// One programme of the guide; times in UTC (shown in local time).
struct GuideProgramme {
    QDateTime start;
    QDateTime stop;
    QString title;
    QString description;
};

// "<label>: 20:00–20:45 Title", the times in local time, as the station details show it.
QString GuideLine(const QString& label, const GuideProgramme& programme);

struct GuideNowNext {
    std::optional<GuideProgramme> now;   // on at that moment
    std::optional<GuideProgramme> next;  // the first to start after it
};

// What the loaded guide says about a station. The station's guide channel is its tvg-id
// (StationGuide), else the guide channel whose display name is the station's name, without
// regard to case. A catalogue without guide tables, a station without a channel, or a closed
// file gives nothing; other engine errors throw CDaoException. Each call reads the file afresh
// (a few indexed rows), so a guide loaded meanwhile shows at once.
class CGuideLookup {
public:
    explicit CGuideLookup(CDaoDatabase& database) : m_db(database) {}

    GuideNowNext NowNext(const QString& stationSN, const QDateTime& now) const;
    // The programmes that overlap [from, to), by start time.
    std::vector<GuideProgramme> Programmes(const QString& stationSN, const QDateTime& from,
                                           const QDateTime& to) const;

private:
    // The station's guide channel, or empty.
    QString ChannelOf(const QString& stationSN) const;

    CDaoDatabase& m_db;
};
