/*
 * Wraps one libmpv instance for the GUI thread. It creates the instance with fixed options,
 * observes a set of properties and turns libmpv's events into a few flags (m_loading,
 * m_awaitingStart, m_fileLoaded, m_restarted, m_pause). Publish derives a phase from those flags
 * into a mutex-guarded EngineStatus snapshot, and emits StatusChanged when the snapshot differs. A
 * 250 ms watchdog drives the recorder's checks, the time-shift and stall detection. A network
 * source that stops early after it has played is reloaded after 1, 2 and 4 s, and then failed; the
 * recorder and time-shift share the same handle.
 */
#include "player/media_engine.h"

#include <mpv/client.h>

#include <QMetaObject>

#include <algorithm>
#include <clocale>

#include "player/mpv_names.h"
#include "player/stream_title.h"

namespace {

// Each tick calls the recorder's Check, which looks at the disk only about once a second, so most
// ticks cost it nothing.
constexpr int kWatchdogPeriodMs = 250;
// A live source that stops sending is tried again after these pauses, then given up.
constexpr int kReconnectDelaysMs[] = {1000, 2000, 4000};
// A source that ends closer than this to its length has played to its end.
constexpr double kEndSlackSeconds = 2.0;

// libmpv refuses to start unless numbers are formatted the C way.
void EnsureCNumericLocale() {
    // LC_NUMERIC is process-wide, so this switches number formatting for the whole program, not
    // only for libmpv.
    std::setlocale(LC_NUMERIC, "C");
}

void SetOption(mpv_handle* handle, const char* name, const char* value) {
    // The return value is ignored: an option libmpv rejects is not reported and the instance goes
    // on with its default.
    mpv_set_option_string(handle, name, value);
}

// The options every instance starts with: nothing from the user's mpv set-up, no scripts, no
// youtube-dl, no terminal, no key bindings or on-screen controls of its own; RTSP over
// whichever transport the server offers.
void ApplyBaseOptions(mpv_handle* handle, bool withVideo, bool withAudio) {
    using namespace mpv_names;
    SetOption(handle, kConfig, kNo);
    SetOption(handle, kLoadScripts, kNo);
    SetOption(handle, kYtdl, kNo);
    SetOption(handle, kTerminal, kNo);
    SetOption(handle, kIdle, kYes);
    SetOption(handle, kInputDefaultBindings, kNo);
    SetOption(handle, kInputVoKeyboard, kNo);
    SetOption(handle, kOsc, kNo);
    SetOption(handle, kOsdLevel, "0");
    SetOption(handle, kHwdecInterop, kNo);
    SetOption(handle, kKeepOpen, kNo);
    SetOption(handle, kRtspTransport, kRtspUdpThenTcp);
    // Only an engine that renders gets a video output; the others decode no picture at all.
    SetOption(handle, kVo, withVideo ? kLibmpv : kNull);
    SetOption(handle, kAo, withAudio ? kAudioOutputs : kNull);
}

// An initialised instance with the options for this engine; null when libmpv fails.
mpv_handle* CreateHandle(const CMediaEngineOptions& options) {
    // The locale is set before mpv_create, because libmpv checks it there.
    EnsureCNumericLocale();
    mpv_handle* handle = mpv_create();
    if (handle == nullptr) return nullptr;
    const bool render = options.video == EngineVideo::Render;
    ApplyBaseOptions(handle, render, options.audio);
    // Until a surface can take frames, no video track is decoded: sound goes on meanwhile.
    if (render) SetOption(handle, mpv_names::kVid, mpv_names::kNo);
    // libmpv's own network time-out is kept longer than the watchdog's, so a stall ends as
    // a failure reported by the watchdog rather than as a normal end of the stream.
    const int timeoutSeconds = std::max(1, options.networkTimeoutMs * 2 / 1000);
    // Worked example: networkTimeoutMs 5000 gives 10000/1000 = 10 s; 300 gives 600/1000 = 0,
    // raised to 1 s by std::max.
    SetOption(handle, mpv_names::kNetworkTimeout, QByteArray::number(timeoutSeconds).constData());
    // A failed initialise destroys the half-made instance; the engine then holds null, and every
    // public method returns early.
    if (mpv_initialize(handle) < 0) {
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    return handle;
}

}  // namespace

// A throwaway instance without video or audio output probes whether libmpv can start here; it is
// destroyed whatever the outcome.
bool CMediaEngine::CanCreate() {
    EnsureCNumericLocale();
    mpv_handle* handle = mpv_create();
    if (handle == nullptr) return false;
    ApplyBaseOptions(handle, false, false);
    const bool ok = mpv_initialize(handle) >= 0;
    mpv_terminate_destroy(handle);
    return ok;
}

// The recorder and the time-shift receive m_handle, which requires m_handle to be declared before
// them, since members are initialised in declaration order.
CMediaEngine::CMediaEngine(const CMediaEngineOptions& options, QObject* parent)
    : QObject(parent),
      m_options(options),
      m_handle(CreateHandle(options)),
      m_recorder(m_handle),
      m_timeShift(m_handle) {
    // Both clocks run even without a handle, so Status always has a phase time to report.
    m_progressClock.start();
    m_phaseClock.start();
    // Without a handle there are no observers, no wakeup callback and no watchdog: the status
    // stays as constructed.
    if (m_handle == nullptr) return;
    using namespace mpv_names;
    // Each format here must match the cast in HandleEvent's property branch for the same name;
    // changing one means changing the other.
    mpv_observe_property(m_handle, 0, kPause, MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, 0, kPausedForCache, MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, 0, kCacheBufferingState, MPV_FORMAT_INT64);
    mpv_observe_property(m_handle, 0, kDemuxerCacheTime, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, 0, kTimePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, 0, kMute, MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, 0, kVolume, MPV_FORMAT_DOUBLE);
    for (const char* title : {kIcyTitle, kTitleTag, kArtistTag, kIcyName})
        mpv_observe_property(m_handle, 0, title, MPV_FORMAT_STRING);
    // A recording that cannot be written is told only in the log.
    mpv_request_log_messages(m_handle, kLogErrors);
    // From here libmpv may call WakeUp on its own thread, so this comes after every observer is
    // registered.
    mpv_set_wakeup_callback(m_handle, &CMediaEngine::WakeUp, this);

    m_watchdog.setInterval(kWatchdogPeriodMs);
    // The recorder is checked first, so an ended recording is published at once; the stall check
    // runs last, on the phase already published.
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        if (m_recorder.Check()) Publish();
        m_timeShift.Update(m_pause);
        CheckStall();
    });
    m_watchdog.start();
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        // Stop, Load or Play may have cleared the reconnection since the timer was armed; this
        // timeout then does nothing.
        if (!m_reconnecting) return;
        LoadNow(m_source);
        Publish();
    });
}

CMediaEngine::~CMediaEngine() {
    // Nothing was registered without a handle. The wakeup callback is cleared before destruction,
    // so libmpv cannot call WakeUp with this object while it is torn down.
    if (m_handle == nullptr) return;
    // Destroying the instance closes a recording properly (its file is complete).
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
}

void CMediaEngine::WakeUp(void* context) {
    // This runs on a libmpv thread, where the engine's state must not be touched; it only posts
    // DrainEvents to the object's thread.
    auto* engine = static_cast<CMediaEngine*>(context);
    // Only a queued call here: events are drained on the engine's own thread.
    QMetaObject::invokeMethod(
        engine, [engine] { engine->DrainEvents(); }, Qt::QueuedConnection);
}

void CMediaEngine::DrainEvents() {
    if (m_handle == nullptr) return;
    for (;;) {
        // A zero timeout returns at once; the loop empties the whole queue and then publishes once
        // for the batch instead of once per event.
        const mpv_event* event = mpv_wait_event(m_handle, 0);
        if (event == nullptr || event->event_id == MPV_EVENT_NONE) break;
        HandleEvent(*event);
    }
    Publish();
}

void CMediaEngine::HandleEvent(const mpv_event& event) {
    using namespace mpv_names;
    switch (event.event_id) {
        case MPV_EVENT_START_FILE: {
            const auto* start = static_cast<const mpv_event_start_file*>(event.data);
            // Starts are ignored unless a load waits for one. When loadfile gave an entry id only
            // that entry counts; after a redirect the id is -1 and the first entry that starts is
            // adopted.
            if (!m_awaitingStart) break;
            if (m_entryId >= 0 && start->playlist_entry_id != m_entryId) break;
            m_entryId = start->playlist_entry_id;
            m_awaitingStart = false;
            m_fileLoaded = false;
            m_restarted = false;
            MarkProgress();
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            if (m_loading && !m_awaitingStart) {
                m_fileLoaded = true;
                // The length is taken only on the first load of a Load or Play, so the reloads of
                // a reconnection keep the original length for StoppedEarly.
                if (!m_hadPlayed) m_lengthAtStart = CurrentLength();
            }
            MarkProgress();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (m_loading && !m_awaitingStart) {
                m_restarted = true;
                m_hadPlayed = true;
                // A try that plays resets the count, so a later drop gets the full 1, 2, 4 s
                // series again.
                m_reconnecting = false;  // back: a later stop may be tried again as often
                m_reconnects = 0;
            }
            MarkProgress();
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            // Ends of other entries are dropped, such as the replaced entry's end after loadfile,
            // or the end that follows CheckStall's stop once m_loading is already false.
            if (!m_loading || m_awaitingStart || end->playlist_entry_id != m_entryId) break;
            switch (end->reason) {
                case MPV_END_FILE_REASON_EOF:
                    OnSourceEnded(false, {});
                    break;
                case MPV_END_FILE_REASON_ERROR:
                    OnSourceEnded(true, QString::fromUtf8(mpv_error_string(end->error)));
                    break;
                case MPV_END_FILE_REASON_REDIRECT:
                    // A playlist: its first entry is what plays next.
                    m_awaitingStart = true;
                    m_entryId = -1;
                    MarkProgress();
                    break;
                // Any other reason, such as an explicit stop, ends as Stopped without a failure.
                default:
                    SetPhaseEnd(EnginePhase::Stopped);
                    break;
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            const QByteArray name(property->name);
            const void* data = property->data;
            // Flag and number properties without data leave their field unchanged, while string
            // properties without data clear theirs. The volume is rounded to the nearest integer,
            // so 49.6 becomes 50.
            if (name == kPause && data)
                m_pause = *static_cast<const int*>(data) != 0;
            else if (name == kPausedForCache && data)
                m_pausedForCache = *static_cast<const int*>(data) != 0;
            else if (name == kCacheBufferingState && data)
                m_bufferingPercent = static_cast<int>(*static_cast<const int64_t*>(data));
            else if (name == kMute && data)
                m_mute = *static_cast<const int*>(data) != 0;
            else if (name == kVolume && data)
                m_volume = static_cast<int>(*static_cast<const double*>(data) + 0.5);
            else if (name == kIcyName)
                m_streamName =
                    data ? CleanStreamTitle(*static_cast<char* const*>(data)) : QString();
            else if (name == kIcyTitle || name == kTitleTag || name == kArtistTag)
                OnTitleChange(
                    name, data ? CleanStreamTitle(*static_cast<char* const*>(data)) : QString());
            else if (name == kDemuxerCacheTime || name == kTimePos) {
                // Both times share this code; a null value becomes -1, which is stored but not
                // counted as progress. m_playedTo keeps the highest position: after 12.5 and then
                // -1 it stays 12.5.
                double& last = name == kTimePos ? m_timePos : m_cacheTime;
                const double value = data ? *static_cast<const double*>(data) : -1;
                if (value != last) {
                    last = value;
                    if (value >= 0) MarkProgress();
                }
                if (name == kTimePos) m_playedTo = std::max(m_playedTo, value);
            }
            break;
        }
        case MPV_EVENT_LOG_MESSAGE:
            OnLogMessage(*static_cast<const mpv_event_log_message*>(event.data));
            break;
        default:
            break;
    }
}

void CMediaEngine::OnTitleChange(const QByteArray& property, const QString& text) {
    using namespace mpv_names;
    // Only the three title properties reach here; any name other than the first two is taken as
    // the artist tag.
    QString& field = property == kIcyTitle   ? m_icyTitle
                     : property == kTitleTag ? m_titleTag
                                             : m_artistTag;
    field = text;
    m_streamTitle = StreamTitleOf(m_icyTitle, m_artistTag, m_titleTag);
}

void CMediaEngine::OnLogMessage(const mpv_event_log_message& message) {
    m_recorder.OnLogMessage(message);  // the engine's log is read for its recorder alone
}

void CMediaEngine::CheckStall() {
    // Only a running load in a waiting phase can stall; Playing never does here. The phase is read
    // from the last published snapshot.
    if (!m_loading || m_pause) return;
    const EnginePhase phase = Status().phase;
    if (phase != EnginePhase::Opening && phase != EnginePhase::Buffering &&
        phase != EnginePhase::Reconnecting)
        return;
    // Example: with networkTimeoutMs 5000, five seconds without MarkProgress ends the source.
    if (m_progressClock.elapsed() < m_options.networkTimeoutMs) return;
    const char* command[] = {mpv_names::kStop, nullptr};
    // The asynchronous stop does not block the window; the end is handled right here, and the
    // END_FILE it later causes is dropped because m_loading is then false.
    mpv_command_async(m_handle, 0, command);
    OnSourceEnded(true, QStringLiteral("the source stopped sending data"));
    Publish();
}

void CMediaEngine::OnSourceEnded(bool failed, const QString& reason) {
    // Trace: a live stream plays and its server drops. Played is true, so a reload is scheduled
    // after 1000 ms. If that reload ends before playing, m_reconnecting is true, and the next
    // delays are 2000 and then 4000 ms. The fourth end finds no delay left and fails with
    // stoppedSending set.
    const bool played = m_restarted;
    if ((played || m_reconnecting) && ScheduleReconnect()) return;
    if (m_reconnecting) {
        m_stoppedSending = true;
        Fail(QStringLiteral("the station stopped sending"));
    } else if (failed) {
        Fail(reason);
    } else if (played) {
        SetPhaseEnd(EnginePhase::Ended);
    } else {
        // A source that ends before anything played was never playable.
        Fail(QStringLiteral("no playable data"));
    }
}

bool CMediaEngine::ScheduleReconnect() {
    // Reconnection needs something to have played since Load or Play, a network source that
    // stopped early, and a delay left in the table.
    if (!m_hadPlayed || !StoppedEarly() || m_reconnects >= int(std::size(kReconnectDelaysMs)))
        return false;
    // Stopped ends any recording and clears the load flags; Publish still shows Reconnecting while
    // the timer waits.
    SetPhaseEnd(EnginePhase::Stopped);
    m_reconnecting = true;
    m_reconnectTimer.start(kReconnectDelaysMs[m_reconnects++]);
    return true;
}

void CMediaEngine::ForgetReconnects() {
    m_reconnectTimer.stop();
    m_reconnecting = false;
    m_reconnects = 0;
    m_hadPlayed = false;
    m_stoppedSending = false;
}

// Both properties must be readable: a live stream has no file size and yields -1, even when libmpv
// estimates a duration.
double CMediaEngine::CurrentLength() const {
    // A stream of unknown size (Icecast) has only an estimate of what came so far.
    std::int64_t bytes = -1;
    double seconds = -1;
    if (mpv_get_property(m_handle, mpv_names::kFileSize, MPV_FORMAT_INT64, &bytes) < 0 ||
        mpv_get_property(m_handle, mpv_names::kDuration, MPV_FORMAT_DOUBLE, &seconds) < 0)
        return -1;
    return seconds;
}

// A network source without a length (a live stream), or one that ended well before its length
// (a server that stopped sending); a file, or a film played to its end, has simply ended.
bool CMediaEngine::StoppedEarly() const {
    // Example: a 600 s film that stops at 590 s gives 590 < 598, so it stopped early and is
    // retried; one that reaches 599 s has ended. A length of -1 always counts as early.
    return IsNetworkSource() &&
           (m_lengthAtStart <= 0 || m_playedTo < m_lengthAtStart - kEndSlackSeconds);
}

bool CMediaEngine::IsNetworkSource() const {
    return m_source.contains(QLatin1String("://")) &&
           !m_source.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

void CMediaEngine::Fail(const QString& reason) {
    m_reconnecting = false;  // a failure is final
    m_lastError = reason;
    // The counter is atomic and only grows, so a reader can tell a new failure from an old one by
    // the count.
    m_failures.fetch_add(1);
    SetPhaseEnd(EnginePhase::Failed);
}

void CMediaEngine::SetPhaseEnd(EnginePhase phase) {
    // Every end of a source, whatever its phase, ends the recording started with it.
    EndRecording();
    m_loading = false;
    m_awaitingStart = false;
    m_fileLoaded = false;
    m_restarted = false;
    m_endPhase = phase;
}

void CMediaEngine::Publish() {
    // Precedence while loading: Paused, then Opening until the file is loaded, then Buffering
    // until playback restarts or while the cache holds it, then Playing.
    EnginePhase phase = m_endPhase;
    int percent = 0;
    if (m_loading) {
        if (m_pause)
            phase = EnginePhase::Paused;
        else if (m_awaitingStart || !m_fileLoaded)
            phase = EnginePhase::Opening;
        else if (!m_restarted || m_pausedForCache)
            phase = EnginePhase::Buffering;
        else
            phase = EnginePhase::Playing;
        // A percentage is reported only while the cache pauses playback; it is 0 otherwise.
        if (phase == EnginePhase::Buffering && m_pausedForCache)
            percent = std::clamp(m_bufferingPercent, 0, 100);
        // A try that has not played yet is still the reconnection.
        if (m_reconnecting && phase != EnginePhase::Paused) phase = EnginePhase::Reconnecting;
    } else if (m_reconnecting) {
        phase = EnginePhase::Reconnecting;  // waiting for the next try
    }
    bool changed = false;
    {
        // The snapshot is guarded because Status() and Source() read it under the same mutex.
        std::lock_guard lock(m_mutex);
        if (phase != m_lastPublished) {
            // The phase clock restarts only on a real phase change, so msInPhase measures time in
            // the current phase.
            m_phaseClock.restart();
            m_lastPublished = phase;
        }
        // StatusChanged is emitted only when one of these fields differs; the remaining fields are
        // copied each time regardless.
        changed = m_status.phase != phase || m_status.bufferingPercent != percent ||
                  m_status.mute != m_mute || m_status.volume != m_volume ||
                  m_status.streamTitle != m_streamTitle || m_status.streamName != m_streamName ||
                  m_status.recordingFile != m_recorder.File() ||
                  m_status.recordingFailures != m_recorder.Failures();
        m_status.phase = phase;
        m_status.bufferingPercent = percent;
        m_status.mute = m_mute;
        m_status.volume = m_volume;
        m_status.failures = m_failures.load();
        m_status.lastError = m_lastError;
        m_status.stoppedSending = m_stoppedSending;
        m_status.streamTitle = m_streamTitle;
        m_status.streamName = m_streamName;
        m_status.recordingFile = m_recorder.File();
        m_status.recordingFailures = m_recorder.Failures();
        m_status.recordingError = m_recorder.Error();
        m_publishedSource = m_source;
    }
    if (changed) Q_EMIT StatusChanged();
}

EngineStatus CMediaEngine::Status() const {
    std::lock_guard lock(m_mutex);
    EngineStatus status = m_status;
    // The time in phase is computed when read, so it grows between publishes.
    status.msInPhase = m_phaseClock.elapsed();
    return status;
}

QString CMediaEngine::Source() const {
    std::lock_guard lock(m_mutex);
    return m_publishedSource;
}

bool CMediaEngine::LoadNow(const QString& source) {
    // The time-shift is prepared from m_source, not from the argument, so callers must set
    // m_source before calling.
    EndRecording();  // a recording belongs to the source it started with
    m_timeShift.Prepare(IsNetworkSource());
    const QByteArray utf8 = source.toUtf8();
    const char* command[] = {mpv_names::kLoadfile, utf8.constData(), mpv_names::kReplace, nullptr};
    mpv_node result;
    if (mpv_command_ret(m_handle, command, &result) < 0) {
        Fail(QStringLiteral("the source was refused"));
        return false;
    }
    // Without an id in the reply the entry stays -1, and HandleEvent adopts the first entry that
    // starts.
    m_entryId = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (QByteArray(result.u.list->keys[i]) == "playlist_entry_id" &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                m_entryId = result.u.list->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    // Until the new source says what is on.
    for (QString* text : {&m_icyTitle, &m_titleTag, &m_artistTag, &m_streamTitle, &m_streamName})
        text->clear();
    m_playedTo = -1;
    // These flags make Publish report Opening until START_FILE and FILE_LOADED arrive.
    m_loading = true;
    m_awaitingStart = true;
    m_fileLoaded = false;
    m_restarted = false;
    MarkProgress();
    return true;
}

void CMediaEngine::SetFlag(const char* name, bool on) {
    int flag = on ? 1 : 0;
    mpv_set_property(m_handle, name, MPV_FORMAT_FLAG, &flag);
}

void CMediaEngine::Load(const QString& source) {
    if (m_handle == nullptr) return;
    // A new source starts with a fresh reconnection count and an unknown length, and is never left
    // paused.
    ForgetReconnects();
    m_lengthAtStart = -1;
    m_timeShift.SetRecording(false);  // until its player says otherwise
    m_source = source;
    SetFlag(mpv_names::kPause, false);
    m_pause = false;
    LoadNow(source);
    Publish();
}

void CMediaEngine::Play() {
    if (m_handle == nullptr) return;
    // While a source is loaded, Play only resumes it; after an end, stop or failure it reloads the
    // same source from the beginning. With no source it only publishes.
    if (m_loading) {
        if (m_pause) {
            SetFlag(mpv_names::kPause, false);
            m_pause = false;
        }
    } else if (!m_source.isEmpty()) {
        ForgetReconnects();
        SetFlag(mpv_names::kPause, false);
        m_pause = false;
        LoadNow(m_source);
    }
    Publish();
}

void CMediaEngine::Pause() {
    // Pausing needs a loaded source; otherwise there is nothing to pause.
    if (m_handle == nullptr || !m_loading) return;
    SetFlag(mpv_names::kPause, true);
    m_pause = true;
    Publish();
}

void CMediaEngine::Stop() {
    if (m_handle == nullptr) return;
    ForgetReconnects();
    // Stop after an end changes Ended or Failed to Stopped, but leaves Idle as it is.
    if (m_loading) {
        const char* command[] = {mpv_names::kStop, nullptr};
        mpv_command(m_handle, command);
        SetPhaseEnd(EnginePhase::Stopped);
    } else if (m_endPhase != EnginePhase::Idle) {
        m_endPhase = EnginePhase::Stopped;
    }
    Publish();
}

// Sound settings are handed over without waiting: while a source opens, libmpv's core answers
// a waiting caller only between its steps, and the window would freeze meanwhile.
void CMediaEngine::SetMute(bool on) {
    if (m_handle == nullptr) return;
    int flag = on ? 1 : 0;
    mpv_set_property_async(m_handle, 0, mpv_names::kMute, MPV_FORMAT_FLAG, &flag);
    // The local value is set at once; the observed property confirms it once libmpv applies it.
    m_mute = on;
    Publish();
}

void CMediaEngine::SetVolume(int level) {
    if (m_handle == nullptr) return;
    // Example: 150 is clamped to 100 and -5 to 0 before being handed over.
    double volume = std::clamp(level, 0, 100);
    mpv_set_property_async(m_handle, 0, mpv_names::kVolume, MPV_FORMAT_DOUBLE, &volume);
    m_volume = static_cast<int>(volume);
    Publish();
}

void CMediaEngine::SetBufferingMs(int ms) {
    if (m_handle == nullptr) return;
    // Example: 300 ms waits 0.3 s for the cache and reads 1 s ahead; 2500 ms gives 2.5 s for both.
    // A negative value gives 0 s.
    double seconds = std::max(0, ms) / 1000.0;
    mpv_set_property(m_handle, mpv_names::kCachePauseWait, MPV_FORMAT_DOUBLE, &seconds);
    double readahead = std::max(seconds, 1.0);
    mpv_set_property(m_handle, mpv_names::kReadaheadSecs, MPV_FORMAT_DOUBLE, &readahead);
}

void CMediaEngine::SetScaleToWindow(bool on) {
    if (m_handle == nullptr) return;
    // Scaling to the window means turning the unscaled option off.
    mpv_set_property_string(m_handle, mpv_names::kVideoUnscaled,
                            on ? mpv_names::kNo : mpv_names::kYes);
}

void CMediaEngine::SetRenderTargetReady(bool ready) {
    // Only a rendering engine switches its video track; ready lets libmpv pick one, and not ready
    // turns decoding off.
    if (m_handle == nullptr || m_options.video != EngineVideo::Render) return;
    const char* value = ready ? mpv_names::kAuto : mpv_names::kNo;
    mpv_set_property_string(m_handle, mpv_names::kVid, value);
}

void CMediaEngine::SetKeepAspect(bool on) {
    if (m_handle == nullptr) return;
    SetFlag(mpv_names::kKeepAspect, on);
}

bool CMediaEngine::StartRecording(const QString& path) {
    // A recording can start only once the source's file has loaded.
    if (!m_loading || !m_fileLoaded || !m_recorder.Start(path)) return false;
    Publish();
    return true;
}

void CMediaEngine::StopRecording() {
    EndRecording();
    Publish();
}

bool CMediaEngine::IsSourceOpen() const {
    // The answer reflects the last Publish, not libmpv's state at this instant.
    const EnginePhase phase = Status().phase;
    return phase == EnginePhase::Playing || phase == EnginePhase::Paused ||
           phase == EnginePhase::Buffering;
}

MediaContent CMediaEngine::Content() const {
    MediaContent content;
    if (m_handle == nullptr) return content;
    // A video track that is a cover image says "yes"; no video track at all, nothing.
    if (char* albumArt = mpv_get_property_string(m_handle, mpv_names::kVideoTrackAlbumArt)) {
        // A real video track reports "no" for album art; a cover image reports something else.
        // Properties libmpv cannot give leave the defaults unchanged.
        content.hasVideo = QByteArray(albumArt) == mpv_names::kNo;
        mpv_free(albumArt);
    }
    if (char* codec = mpv_get_property_string(m_handle, mpv_names::kAudioCodecName)) {
        content.audioCodec = QString::fromUtf8(codec);
        mpv_free(codec);
    }
    return content;
}
