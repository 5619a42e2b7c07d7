#include "player/time_shift.h"

#include <mpv/client.h>

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include "player/mpv_names.h"

namespace {

// Above this budget the cache is written to a file instead of kept in memory.
constexpr std::int64_t kMemoryShareBytes = 256LL * 1024 * 1024;
// The back buffer never shrinks to nothing: a zero size would turn it off.
constexpr std::int64_t kSmallestBackBytes = 64 * 1024;
// A new size is passed on only when it differs this much from the one in force.
constexpr std::int64_t kBytesStep = 64 * 1024;
// Playback this close to how it runs when live counts as live again.
constexpr double kLiveSlackSeconds = 1.0;
// Seeks stop at least this far inside what is kept, so playback has data to go on with.
constexpr double kEdgeMarginSeconds = 1.0;
// How quickly the lag at the live edge follows what is measured (it jumps by whole segments).
constexpr double kLagSmoothing = 0.1;

const mpv_node* Find(const mpv_node& map, const char* key) {
    if (map.format != MPV_FORMAT_NODE_MAP) return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (qstrcmp(map.u.list->keys[i], key) == 0) return &map.u.list->values[i];
    }
    return nullptr;
}

double NumberOf(const mpv_node* node, double fallback = -1) {
    if (node == nullptr) return fallback;
    if (node->format == MPV_FORMAT_DOUBLE) return node->u.double_;
    if (node->format == MPV_FORMAT_INT64) return double(node->u.int64);
    return fallback;
}

QString CacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/zentavo");
}

}  // namespace

std::int64_t TimeShiftBudget(const TimeShiftLimit& limit, double bytesPerSecond) {
    if (limit.IsOff()) return 0;
    if (bytesPerSecond <= 0) return limit.Bytes();
    const double forMinutes = bytesPerSecond * limit.minutes * 60.0;
    return std::min(limit.Bytes(), std::int64_t(std::llround(forMinutes)));
}

void CTimeShift::Prepare(bool network) {
    using namespace mpv_names;
    {
        std::lock_guard lock(m_mutex);
        m_span = {};
    }
    m_shifted = false;
    m_liveLag = -1;
    m_maxBytes = m_maxBackBytes = -1;
    m_active = network && !m_limit.IsOff();
    if (!m_active) {
        // libmpv's own cache, except that nothing of a live stream is kept when turned off.
        for (const char* name : {kCache, kSeekableCache, kCacheOnDisk, kDonateBuffer,
                                 kDemuxerMaxBytes, kDemuxerMaxBackBytes})
            RestoreDefault(name);
        if (network) mpv_set_property_string(m_handle, kDemuxerMaxBackBytes, "0");
        return;
    }
    mpv_set_property_string(m_handle, kCache, kYes);
    mpv_set_property_string(m_handle, kSeekableCache, kYes);
    // The forward and back buffers share one budget (KeepWithinLimit), so neither lends.
    mpv_set_property_string(m_handle, kDonateBuffer, kNo);
    const bool onDisk = m_limit.Bytes() > kMemoryShareBytes && QDir().mkpath(CacheFolder());
    if (onDisk) {
        const QByteArray folder = QDir::toNativeSeparators(CacheFolder()).toUtf8();
        mpv_set_property_string(m_handle, kCacheDir, folder.constData());
    }
    mpv_set_property_string(m_handle, kCacheOnDisk, onDisk ? kYes : kNo);
    KeepWithinLimit({}, 0);
}

void CTimeShift::RestoreDefault(const char* option) {
    const QByteArray info = QByteArray(mpv_names::kOptionInfo) + option + "/default-value";
    if (char* value = mpv_get_property_string(m_handle, info.constData())) {
        mpv_set_property_string(m_handle, option, value);
        mpv_free(value);
    }
}

void CTimeShift::Update(bool paused) {
    TimeShiftSpan span;
    if (m_recording && ReadRecording(span)) {
        Publish(span);
        return;
    }
    std::int64_t forwardBytes = 0;
    if (!m_active || !ReadCacheState(span, forwardBytes)) {
        Publish({});
        return;
    }
    KeepWithinLimit(span, forwardBytes);
    const double lag = std::max(0.0, span.end - span.position);
    if (paused) m_shifted = true;
    if (!m_shifted) {
        m_liveLag = m_liveLag < 0 ? lag : m_liveLag + kLagSmoothing * (lag - m_liveLag);
    } else if (!paused && lag <= m_liveLag + kLiveSlackSeconds) {
        m_shifted = false;  // played or moved back up to the live broadcast
    }
    span.behindLive = m_shifted ? std::max(0.0, lag - std::max(0.0, m_liveLag)) : 0.0;
    span.available = span.end - span.start > kLiveSlackSeconds || span.behindLive > 0;
    Publish(span);
}

// A live source: one libmpv cannot seek in by itself, with a cache that holds a span.
bool CTimeShift::ReadCacheState(TimeShiftSpan& span, std::int64_t& forwardBytes) const {
    using namespace mpv_names;
    int seekable = 1;
    if (mpv_get_property(m_handle, kSeekable, MPV_FORMAT_FLAG, &seekable) < 0 || seekable != 0)
        return false;
    if (mpv_get_property(m_handle, kTimePos, MPV_FORMAT_DOUBLE, &span.position) < 0) return false;
    mpv_node state;
    if (mpv_get_property(m_handle, kDemuxerCacheState, MPV_FORMAT_NODE, &state) < 0) return false;
    bool found = false;
    const mpv_node* ranges = Find(state, kSeekableRanges);
    if (ranges != nullptr && ranges->format == MPV_FORMAT_NODE_ARRAY) {
        // The range that holds the position; else the newest (the cache may keep older ones).
        for (int i = 0; i < ranges->u.list->num; ++i) {
            const mpv_node& range = ranges->u.list->values[i];
            span.start = NumberOf(Find(range, kRangeStart));
            span.end = NumberOf(Find(range, kRangeEnd));
            found = true;
            if (span.start <= span.position && span.position <= span.end + kLiveSlackSeconds) break;
        }
        span.bytes = std::int64_t(NumberOf(Find(state, kTotalBytes), 0));
        forwardBytes = std::int64_t(NumberOf(Find(state, kForwardBytes), 0));
    }
    mpv_free_node_contents(&state);
    return found && span.end >= span.start;
}

// A recording libmpv can seek in, of a known length; one that cannot (a stream without an end)
// is kept as a live one is.
bool CTimeShift::ReadRecording(TimeShiftSpan& span) const {
    using namespace mpv_names;
    int seekable = 0;
    double length = 0;
    if (mpv_get_property(m_handle, kSeekable, MPV_FORMAT_FLAG, &seekable) < 0 || seekable == 0 ||
        mpv_get_property(m_handle, kDuration, MPV_FORMAT_DOUBLE, &length) < 0 || length <= 0 ||
        mpv_get_property(m_handle, kTimePos, MPV_FORMAT_DOUBLE, &span.position) < 0)
        return false;
    span.available = span.recording = true;
    span.start = 0;
    span.end = length;
    span.position = std::clamp(span.position, 0.0, length);
    return true;
}

// The budget follows the stream's rate (so it holds the limit's minutes); what plays ahead
// takes its share first, and the back buffer gets the rest.
void CTimeShift::KeepWithinLimit(const TimeShiftSpan& span, std::int64_t forwardBytes) {
    const double seconds = span.end - span.start;
    const double rate = seconds > kLiveSlackSeconds ? span.bytes / seconds : 0;
    const std::int64_t budget = TimeShiftBudget(m_limit, rate);
    SetBytesOption(mpv_names::kDemuxerMaxBytes, budget, m_maxBytes);
    SetBytesOption(mpv_names::kDemuxerMaxBackBytes,
                   std::max(kSmallestBackBytes, budget - forwardBytes), m_maxBackBytes);
}

void CTimeShift::SetBytesOption(const char* name, std::int64_t bytes, std::int64_t& last) {
    if (last >= 0 && std::llabs(bytes - last) < kBytesStep) return;
    last = bytes;
    mpv_set_property_string(m_handle, name, QByteArray::number(qint64(bytes)).constData());
}

void CTimeShift::Publish(const TimeShiftSpan& span) {
    std::lock_guard lock(m_mutex);
    m_span = span;
}

TimeShiftSpan CTimeShift::Span() const {
    std::lock_guard lock(m_mutex);
    return m_span;
}

bool CTimeShift::SeekBy(double seconds) {
    const TimeShiftSpan span = Span();
    return span.available && SeekTo(span.position + seconds);
}

bool CTimeShift::SeekTo(double position) {
    TimeShiftSpan span = Span();
    if (!span.available) return false;
    // Forward no further than playback runs when live (or a margin before a recording's end,
    // which would end it): past that it would wait for data. Back no further than a margin after
    // the oldest moment, which is being dropped as data comes (and a seek to the very start of
    // what is kept may find nothing to start from); a recording keeps its start.
    const double lag =
        span.recording ? kEdgeMarginSeconds : std::max(kEdgeMarginSeconds, m_liveLag);
    const double last = std::max(span.start, span.end - lag);
    const double first = span.recording ? span.start : span.start + kEdgeMarginSeconds;
    const double target = std::clamp(position, std::min(first, last), last);
    if (target < span.position) m_shifted = true;
    const QByteArray where = QByteArray::number(target, 'f', 3);
    const char* command[] = {mpv_names::kSeek, where.constData(), mpv_names::kAbsolute, nullptr};
    if (mpv_command(m_handle, command) < 0) return false;
    // Seen at once, so that steps taken in quick succession add up.
    span.position = target;
    Publish(span);
    return true;
}

bool CTimeShift::GoLive() {
    const TimeShiftSpan span = Span();
    return span.available && !span.recording && SeekTo(span.end);
}
