#pragma once

#include <QString>

#include <cstdint>
#include <mutex>

struct mpv_handle;

// The steps the keys take through a time-shift: Left/Right, and Page Up/Page Down.
inline constexpr int kTimeShiftStepSeconds = 10;
inline constexpr int kTimeShiftPageSeconds = 60;

// How much of a live stream is kept to go back in: whichever limit is reached first.
// Either at 0 turns time-shift off.
struct TimeShiftLimit {
    int minutes = 30;
    int mebibytes = 1024;
    bool IsOff() const { return minutes <= 0 || mebibytes <= 0; }
    std::int64_t Bytes() const { return std::int64_t(mebibytes) * 1024 * 1024; }
};

// What playback can move in, in the stream's own seconds: what is kept of the live stream that
// plays, or all of a recording (a programme from an archive).
struct TimeShiftSpan {
    bool available = false;  // a live stream with something kept to go back in, or a recording
    bool recording = false;  // a recording: from its start (0) to its end (its length)
    double start = 0;        // the oldest moment kept
    double end = 0;          // the newest moment received
    double position = 0;     // where playback is
    double behindLive = 0;   // how far playback is behind the live broadcast, in seconds
    std::int64_t bytes = 0;  // what the buffer holds (in memory or on disk)
};

// The buffer's byte budget: the limit's bytes, or what `minutes` of a stream arriving at
// bytesPerSecond takes when that is less; the bytes alone while the rate is not known yet.
std::int64_t TimeShiftBudget(const TimeShiftLimit& limit, double bytesPerSecond);

// Time-shift on live streams: libmpv's demuxer cache keeps what arrived, behind and ahead of
// what plays, within the limit; seeks move inside what is kept. A source marked a recording
// that can be sought in spans its whole length instead. The engine calls Prepare before each
// source and Update from its watchdog; Span() may be read from any thread.
class CTimeShift {
public:
    explicit CTimeShift(mpv_handle* handle) : m_handle(handle) {}

    // Takes effect with the next source.
    void SetLimit(const TimeShiftLimit& limit) { m_limit = limit; }
    const TimeShiftLimit& Limit() const { return m_limit; }
    // Marks the source that plays as a recording (or not) until another source is loaded.
    void SetRecording(bool recording) { m_recording = recording; }
    // Sets the cache up for a source about to load (a network one or not) and forgets the
    // last one's span.
    void Prepare(bool network);
    // Reads what the cache holds, keeps it within the limit and works out the span.
    void Update(bool paused);

    TimeShiftSpan Span() const;
    // Moves playback by seconds (negative: back), within what is kept; false without a span.
    bool SeekBy(double seconds);
    // Moves playback to a moment of the span (clamped into it); false without a span.
    bool SeekTo(double position);
    // Back to the live broadcast; false without one (a recording).
    bool GoLive();

private:
    void RestoreDefault(const char* option);
    bool ReadCacheState(TimeShiftSpan& span, std::int64_t& forwardBytes) const;
    bool ReadRecording(TimeShiftSpan& span) const;
    void KeepWithinLimit(const TimeShiftSpan& span, std::int64_t forwardBytes);
    void SetBytesOption(const char* name, std::int64_t bytes, std::int64_t& last);
    void Publish(const TimeShiftSpan& span);

    mpv_handle* m_handle;
    TimeShiftLimit m_limit;
    bool m_active = false;     // the current source was prepared with time-shift on
    bool m_recording = false;  // the current source is a recording
    bool m_shifted = false;    // paused or moved away from the live broadcast
    double m_liveLag = -1;     // how far behind what arrived playback runs when live
    std::int64_t m_maxBytes = -1;
    std::int64_t m_maxBackBytes = -1;

    mutable std::mutex m_mutex;
    TimeShiftSpan m_span;
};
