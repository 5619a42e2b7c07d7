/*
 * Backs the TV guide grid with guide data that is read on first use and then kept. For each row,
 * the guide channel and the catch-up archive are each looked up once, and the programmes are kept
 * per row and per six-hour block. Programmes joins the blocks that a time window touches, and
 * ProgrammeAt and the view's painting both go through it. A failed read stores the error text and
 * an empty result, so that read is not tried again until SetStations or Forget clears the stores.
 */
#include "guide/ui/tv_guide_model.h"

#include "catalogue/dao_exception.h"

namespace {

// Programmes are read a quarter of a day at a time: a screen spans one or two such blocks, and
// a block reads few more programmes than it shows.
constexpr qint64 kBlockSeconds = 6 * 3600;
// Blocks kept before the store starts afresh: many screens' worth, whatever the scrolling.
constexpr int kMostBlocksKept = 8192;

// Rounds down to whole blocks, also before the epoch: second −1 gives (−1 − 21600 + 1) / 21600 =
// −1, not 0.
qint64 BlockOf(const QDateTime& time) {
    const qint64 seconds = time.toSecsSinceEpoch();
    return seconds >= 0 ? seconds / kBlockSeconds : (seconds - kBlockSeconds + 1) / kBlockSeconds;
}

QDateTime BlockStart(qint64 block) {
    return QDateTime::fromSecsSinceEpoch(block * kBlockSeconds, Qt::UTC);
}

}  // namespace

// A programme counts as past from its stop on: stop == now gives Past, and start == now gives Now.
ProgrammeTime TimeOf(const GuideProgramme& programme, const QDateTime& now) {
    if (programme.stop <= now) return ProgrammeTime::Past;
    return programme.start <= now ? ProgrammeTime::Now : ProgrammeTime::Future;
}

void CTvGuideModel::SetStations(std::vector<TvGuideStation> stations) {
    m_stations = std::move(stations);
    m_channels.assign(m_stations.size(), std::nullopt);
    m_archives.assign(m_stations.size(), std::nullopt);
    m_blocks.clear();
    m_error.clear();
}

// Passing the stations back through SetStations keeps the rows but clears every store and the
// error.
void CTvGuideModel::Forget() {
    SetStations(std::move(m_stations));
}

// row must be a valid row; it is not checked. The archive is read once per row. After a failed
// read a default CCatchupAddress is stored, so the read is not repeated, and the error is kept.
bool CTvGuideModel::InArchive(int row, const GuideProgramme& programme, const QDateTime& now) {
    std::optional<CCatchupAddress>& archive = m_archives[size_t(row)];
    if (!archive) {
        try {
            archive = m_lookup.Catchup(m_stations[size_t(row)].stationSN);
        } catch (const CDaoException& error) {
            m_error = error.Description();
            archive = CCatchupAddress();
        }
    }
    return archive->IsAvailable() && archive->Covers(programme.start, programme.stop, now);
}

// Works as InArchive does. A failed find stores an empty GuideChannel, and its empty key makes
// Block read no programmes.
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

// A programme that runs over a block's end is in both blocks' lists.
const std::vector<GuideProgramme>& CTvGuideModel::Block(int row, qint64 block) {
    // The row fills the high 32 bits and the block's low 32 bits fill the rest. The returned
    // reference lasts only until the next Block call, which may clear or grow the store.
    const quint64 key = (quint64(row) << 32) | quint32(block);
    auto found = m_blocks.constFind(key);
    if (found != m_blocks.constEnd()) return *found;
    if (m_blocks.size() >= kMostBlocksKept) m_blocks.clear();
    std::vector<GuideProgramme> programmes;
    const GuideChannel& channel = ChannelOf(row);
    // A row without a guide channel still stores its empty list, so that block is not looked up
    // again.
    if (!channel.key.isEmpty()) {
        try {
            programmes = m_lookup.Programmes(channel, BlockStart(block), BlockStart(block + 1));
        } catch (const CDaoException& error) {
            m_error = error.Description();
        }
    }
    return *m_blocks.insert(key, std::move(programmes));
}

std::vector<GuideProgramme> CTvGuideModel::Programmes(int row, const QDateTime& from,
                                                      const QDateTime& to) {
    std::vector<GuideProgramme> programmes;
    if (row < 0 || row >= RowCount() || from >= to) return programmes;
    const qint64 first = BlockOf(from);
    // to is exclusive: a window that ends exactly on a block boundary stops in the block before it
    // and does not read the next one.
    const qint64 last = BlockOf(to.addSecs(-1));
    for (qint64 block = first; block <= last; ++block) {
        const QDateTime blockStart = BlockStart(block);
        for (const GuideProgramme& programme : Block(row, block)) {
            // Already taken from the block before.
            if (block != first && programme.start < blockStart) continue;
            if (programme.start < to && programme.stop > from) programmes.push_back(programme);
        }
    }
    return programmes;
}

std::optional<GuideProgramme> CTvGuideModel::ProgrammeAt(int row, const QDateTime& at) {
    std::optional<GuideProgramme> on;
    // The window is one second long, so it holds the programmes running at that second. A later
    // start replaces the choice; of equal starts, the first one listed is kept.
    for (GuideProgramme& programme : Programmes(row, at, at.addSecs(1))) {
        if (!on || programme.start > on->start) on = std::move(programme);
    }
    return on;
}
