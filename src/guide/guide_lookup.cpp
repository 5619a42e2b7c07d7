/*
 * Answers what the loaded guide holds for one station. ChannelOf reads the station's keys from the
 * catalogue and finds its channel in the guide file: first by tvg-id, then by tvg-name, then by
 * the station's own name. NowNext and Programmes then query that channel's programme rows. The
 * times are stored without the station's shift, so each query moves its bounds back by the shift,
 * and ProgrammeOf moves the rows forward by it again.
 */
#include "guide/guide_lookup.h"

#include "catalogue/dao_database.h"
#include "guide/guide_statement.h"
#include "guide/guide_station_keys.h"
#include "guide/guide_text.h"

namespace {

// Columns 0 to 5 come in ProgrammeQuery's order; a NULL subtitle or episode comes out as an empty
// text.
GuideProgramme ProgrammeOf(const CGuideStatement& row, qint64 shift) {
    return {QDateTime::fromSecsSinceEpoch(row.Integer(0) + shift, Qt::UTC),
            QDateTime::fromSecsSinceEpoch(row.Integer(1) + shift, Qt::UTC),
            CleanGuideTitle(row.Text(2)),
            CleanGuideDescription(row.Text(3)),
            CleanGuideTitle(row.Text(4)),
            CleanGuideTitle(row.Text(5))};
}

// The programme columns ProgrammeOf reads, from a file with or without the later ones.
QByteArray ProgrammeQuery(bool details, const char* rest) {
    // `rest` follows FROM as it stands, so it carries the WHERE and ORDER BY with the ?1, ?2 or ?3
    // the caller binds; a file without the later columns gets NULL in their place, keeping the
    // column order.
    return QByteArray("SELECT StartTime, StopTime, Title, Description, ") +
           (details ? "SubTitle, Episode" : "NULL, NULL") + " FROM Programme " + rest;
}

// The first of the channels with these names, or empty.
QString ChannelNamed(CDaoDatabase& guide, const QString& name) {
    // An empty tvg-name or name finds nothing, so ChannelOf goes on to its next key.
    if (name.isEmpty()) return {};
    // When several channels share a display name, the lowest rowid is taken.
    CGuideStatement named(guide,
                          "SELECT ChannelKey FROM ChannelName WHERE NameKey = ?1 "
                          "ORDER BY rowid LIMIT 1");
    named.Bind(1, GuideKey(name));
    return named.Step() ? named.Text(0) : QString();
}

}  // namespace

QString GuideLine(const QString& label, const GuideProgramme& programme) {
    const QString format = QStringLiteral("HH:mm");
    // For example, a programme from 19:00 to 19:45 UTC, shown in a zone one hour ahead, reads
    // "News: 20:00–20:45 Title".
    return QStringLiteral("%1: %2\u2013%3 %4")
        .arg(label, programme.start.toLocalTime().toString(format),
             programme.stop.toLocalTime().toString(format), programme.title);
}

CGuideLookup::Channel CGuideLookup::ChannelOf(const QString& stationSN) const {
    Channel channel;
    // A closed catalogue or a missing guide file gives a Channel whose guide is nullptr, which
    // every caller reads as no channel.
    if (!m_catalogue.IsOpen()) return channel;
    CDaoDatabase* guide = m_guide.Guide();
    if (guide == nullptr) return channel;
    const std::optional<StationGuideKeys> keys = ReadStationGuideKeys(m_catalogue, stationSN);
    if (!keys) return channel;
    // The tvg-id counts only when a channel of the guide has exactly that folded key.
    if (!keys->tvgId.isEmpty()) {
        CGuideStatement byId(*guide, "SELECT ChannelKey FROM Channel WHERE ChannelKey = ?1");
        byId.Bind(1, GuideKey(keys->tvgId));
        if (byId.Step()) channel.key = byId.Text(0);
    }
    // The name keys are tried only when the id gave no key.
    if (channel.key.isEmpty()) channel.key = ChannelNamed(*guide, keys->tvgName);
    if (channel.key.isEmpty()) channel.key = ChannelNamed(*guide, keys->name);
    // Guide and shift are set only with a found key, so guide stays nullptr for a station without
    // a channel.
    if (!channel.key.isEmpty()) {
        channel.guide = guide;
        channel.shiftSeconds = keys->shiftSeconds;
    }
    return channel;
}

GuideNowNext CGuideLookup::NowNext(const QString& stationSN, const QDateTime& now) const {
    GuideNowNext result;
    const Channel channel = ChannelOf(stationSN);
    if (channel.guide == nullptr) return result;
    // `at` is the moment in the guide's own time: with a shift of 3600, 21:00 asks for what the
    // guide lists at 20:00, and ProgrammeOf shows that programme at 21:00 again.
    const qint64 at = now.toSecsSinceEpoch() - channel.shiftSeconds;
    const bool details = m_guide.HasProgrammeDetails();
    // On means started at or before the moment and stopping after it; of overlapping ones, the
    // latest start wins, then the earliest stop.
    CGuideStatement on(*channel.guide,
                       ProgrammeQuery(details,
                                      "WHERE ChannelKey = ?1 AND StartTime <= ?2 AND "
                                      "StopTime > ?2 ORDER BY StartTime DESC, StopTime "
                                      "LIMIT 1")
                           .constData());
    on.Bind(1, channel.key);
    on.Bind(2, at);
    if (on.Step()) result.now = ProgrammeOf(on, channel.shiftSeconds);
    // A strictly later start, so the programme on now is never also the next one.
    CGuideStatement next(*channel.guide, ProgrammeQuery(details,
                                                        "WHERE ChannelKey = ?1 AND StartTime > ?2 "
                                                        "ORDER BY StartTime, StopTime LIMIT 1")
                                             .constData());
    next.Bind(1, channel.key);
    next.Bind(2, at);
    if (next.Step()) result.next = ProgrammeOf(next, channel.shiftSeconds);
    return result;
}

std::vector<GuideProgramme> CGuideLookup::Programmes(const QString& stationSN,
                                                     const QDateTime& from,
                                                     const QDateTime& to) const {
    // The channel is found afresh on each call; a view reading many windows keeps FindChannel's
    // result instead.
    return Programmes(FindChannel(stationSN), from, to);
}

GuideChannel CGuideLookup::FindChannel(const QString& stationSN) const {
    const Channel channel = ChannelOf(stationSN);
    return {channel.key, channel.shiftSeconds};
}

std::vector<GuideProgramme> CGuideLookup::Programmes(const GuideChannel& channel,
                                                     const QDateTime& from,
                                                     const QDateTime& to) const {
    std::vector<GuideProgramme> programmes;
    // An empty key is a station without a channel, and it gives an empty list.
    if (channel.key.isEmpty() || !m_catalogue.IsOpen()) return programmes;
    CDaoDatabase* guide = m_guide.Guide();
    if (guide == nullptr) return programmes;
    // Overlap with [from, to): a programme from 19:30 to 20:30 is in a window from 20:00 to 21:00,
    // while one that stops at 20:00 is not.
    CGuideStatement rows(*guide,
                         ProgrammeQuery(m_guide.HasProgrammeDetails(),
                                        "WHERE ChannelKey = ?1 AND StartTime < ?3 AND "
                                        "StopTime > ?2 ORDER BY StartTime, StopTime")
                             .constData());
    rows.Bind(1, channel.key);
    // The bounds go back by the shift, as in NowNext.
    rows.Bind(2, from.toSecsSinceEpoch() - channel.shiftSeconds);
    rows.Bind(3, to.toSecsSinceEpoch() - channel.shiftSeconds);
    while (rows.Step()) programmes.push_back(ProgrammeOf(rows, channel.shiftSeconds));
    return programmes;
}

CCatchupAddress CGuideLookup::Catchup(const QString& stationSN) const {
    // The archive is read from the catalogue alone, so no guide file is needed for it.
    if (!m_catalogue.IsOpen()) return {};
    const std::optional<StationGuideKeys> keys = ReadStationGuideKeys(m_catalogue, stationSN);
    // A station without guide keys gives an empty address.
    return keys ? CCatchupAddress(keys->address, keys->catchup) : CCatchupAddress();
}
