#include "guide/ui/tv_guide_model.h"

#include "catalogue/dao_exception.h"

namespace {

constexpr qint64 kDaySeconds = 24 * 3600;
// Days kept before the store starts afresh: a few screens' worth, whatever the scrolling.
constexpr int kMostDaysKept = 4096;

qint64 DayOf(const QDateTime& time) {
    const qint64 seconds = time.toSecsSinceEpoch();
    return seconds >= 0 ? seconds / kDaySeconds : (seconds - kDaySeconds + 1) / kDaySeconds;
}

QDateTime DayStart(qint64 day) {
    return QDateTime::fromSecsSinceEpoch(day * kDaySeconds, Qt::UTC);
}

}  // namespace

ProgrammeTime TimeOf(const GuideProgramme& programme, const QDateTime& now) {
    if (programme.stop <= now) return ProgrammeTime::Past;
    return programme.start <= now ? ProgrammeTime::Now : ProgrammeTime::Future;
}

void CTvGuideModel::SetStations(std::vector<TvGuideStation> stations) {
    m_stations = std::move(stations);
    m_channels.assign(m_stations.size(), std::nullopt);
    m_days.clear();
    m_error.clear();
}

void CTvGuideModel::Forget() {
    SetStations(std::move(m_stations));
}

const GuideChannel& CTvGuideModel::ChannelOf(int row) {
    std::optional<GuideChannel>& channel = m_channels[size_t(row)];
    if (!channel) {
        try {
            channel = m_lookup.FindChannel(m_stations[size_t(row)].stationSN);
        } catch (const CDaoException& error) {
            m_error = error.Description();
            channel = GuideChannel{};
        }
    }
    return *channel;
}

// A programme that runs over midnight (UTC) is in both days' lists.
const std::vector<GuideProgramme>& CTvGuideModel::Day(int row, qint64 day) {
    const quint64 key = (quint64(row) << 32) | quint32(day);
    auto found = m_days.constFind(key);
    if (found != m_days.constEnd()) return *found;
    if (m_days.size() >= kMostDaysKept) m_days.clear();
    std::vector<GuideProgramme> programmes;
    const GuideChannel& channel = ChannelOf(row);
    if (!channel.key.isEmpty()) {
        try {
            programmes = m_lookup.Programmes(channel, DayStart(day), DayStart(day + 1));
        } catch (const CDaoException& error) {
            m_error = error.Description();
        }
    }
    return *m_days.insert(key, std::move(programmes));
}

std::vector<GuideProgramme> CTvGuideModel::Programmes(int row, const QDateTime& from,
                                                      const QDateTime& to) {
    std::vector<GuideProgramme> programmes;
    if (row < 0 || row >= RowCount() || from >= to) return programmes;
    const qint64 first = DayOf(from);
    const qint64 last = DayOf(to.addSecs(-1));
    for (qint64 day = first; day <= last; ++day) {
        const QDateTime dayStart = DayStart(day);
        for (const GuideProgramme& programme : Day(row, day)) {
            // Already taken from the day before.
            if (day != first && programme.start < dayStart) continue;
            if (programme.start < to && programme.stop > from) programmes.push_back(programme);
        }
    }
    return programmes;
}

std::optional<GuideProgramme> CTvGuideModel::ProgrammeAt(int row, const QDateTime& at) {
    std::optional<GuideProgramme> on;
    for (GuideProgramme& programme : Programmes(row, at, at.addSecs(1))) {
        if (!on || programme.start > on->start) on = std::move(programme);
    }
    return on;
}
