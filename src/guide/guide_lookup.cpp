#include "guide/guide_lookup.h"

#include "catalogue/dao_database.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"

namespace {

GuideProgramme ProgrammeOf(const CGuideStatement& row) {
    return {QDateTime::fromSecsSinceEpoch(row.Integer(0), Qt::UTC),
            QDateTime::fromSecsSinceEpoch(row.Integer(1), Qt::UTC), row.Text(2), row.Text(3)};
}

}  // namespace

QString GuideLine(const QString& label, const GuideProgramme& programme) {
    const QString format = QStringLiteral("HH:mm");
    return QStringLiteral("%1: %2\u2013%3 %4")
        .arg(label, programme.start.toLocalTime().toString(format),
             programme.stop.toLocalTime().toString(format), programme.title);
}

QString CGuideLookup::ChannelOf(const QString& stationSN) const {
    if (!m_db.IsOpen() || !HasGuideTables(m_db)) return {};
    CGuideStatement byTvgId(m_db,
                            "SELECT GuideChannelID FROM StationGuide WHERE StationSN = ?1 "
                            "AND GuideChannelID <> '' ORDER BY rowid LIMIT 1");
    byTvgId.Bind(1, stationSN);
    if (byTvgId.Step()) return byTvgId.Text(0);
    CGuideStatement byName(m_db,
                           "SELECT c.GuideChannelID FROM Station s JOIN GuideChannel c "
                           "ON c.DisplayName = s.StationName WHERE s.StationSN = ?1 "
                           "ORDER BY c.rowid LIMIT 1");
    byName.Bind(1, stationSN);
    return byName.Step() ? byName.Text(0) : QString();
}

GuideNowNext CGuideLookup::NowNext(const QString& stationSN, const QDateTime& now) const {
    GuideNowNext result;
    const QString channel = ChannelOf(stationSN);
    if (channel.isEmpty()) return result;
    const qint64 at = now.toSecsSinceEpoch();
    // The latest programme to start by then is on unless it has ended (a gap in the guide).
    CGuideStatement latest(m_db,
                           "SELECT StartTime, StopTime, Title, Description FROM Programme "
                           "WHERE GuideChannelID = ?1 AND StartTime <= ?2 "
                           "ORDER BY StartTime DESC LIMIT 1");
    latest.Bind(1, channel);
    latest.Bind(2, at);
    if (latest.Step() && latest.Integer(1) > at) result.now = ProgrammeOf(latest);
    CGuideStatement next(m_db,
                         "SELECT StartTime, StopTime, Title, Description FROM Programme "
                         "WHERE GuideChannelID = ?1 AND StartTime > ?2 "
                         "ORDER BY StartTime LIMIT 1");
    next.Bind(1, channel);
    next.Bind(2, at);
    if (next.Step()) result.next = ProgrammeOf(next);
    return result;
}

std::vector<GuideProgramme> CGuideLookup::Programmes(const QString& stationSN,
                                                     const QDateTime& from,
                                                     const QDateTime& to) const {
    std::vector<GuideProgramme> programmes;
    const QString channel = ChannelOf(stationSN);
    if (channel.isEmpty()) return programmes;
    CGuideStatement rows(m_db,
                         "SELECT StartTime, StopTime, Title, Description FROM Programme "
                         "WHERE GuideChannelID = ?1 AND StartTime < ?3 AND StopTime > ?2 "
                         "ORDER BY StartTime");
    rows.Bind(1, channel);
    rows.Bind(2, from.toSecsSinceEpoch());
    rows.Bind(3, to.toSecsSinceEpoch());
    while (rows.Step()) programmes.push_back(ProgrammeOf(rows));
    return programmes;
}
