#include "player/media_engine.h"

#include <mpv/client.h>

#include <QFileInfo>
#include <QMetaObject>
#include <QStorageInfo>

#include <algorithm>
#include <clocale>

#include "player/mpv_names.h"
#include "player/stream_title.h"

namespace {

constexpr int kWatchdogPeriodMs = 250;
// Some containers (raw mp3) do not report failed writes: a recording also ends when its disk
// has less than this left, checked about once a second.
constexpr qint64 kMinFreeRecordingBytes = 1024 * 1024;
constexpr int kSpaceCheckPeriodMs = 1000;

// libmpv refuses to start unless numbers are formatted the C way.
void EnsureCNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

void SetOption(mpv_handle* handle, const char* name, const char* value) {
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
    SetOption(handle, kVo, withVideo ? kLibmpv : kNull);
    SetOption(handle, kAo, withAudio ? kAudioOutputs : kNull);
}

}  // namespace

bool CMediaEngine::CanCreate() {
    EnsureCNumericLocale();
    mpv_handle* handle = mpv_create();
    if (handle == nullptr) return false;
    ApplyBaseOptions(handle, false, false);
    const bool ok = mpv_initialize(handle) >= 0;
    mpv_terminate_destroy(handle);
    return ok;
}

CMediaEngine::CMediaEngine(const CMediaEngineOptions& options, QObject* parent)
    : QObject(parent), m_options(options) {
    m_progressClock.start();
    m_phaseClock.start();
    EnsureCNumericLocale();
    m_handle = mpv_create();
    if (m_handle == nullptr) return;
    const bool render = options.video == EngineVideo::Render;
    ApplyBaseOptions(m_handle, render, options.audio);
    // Until a surface can take frames, no video track is decoded: sound goes on meanwhile.
    if (render) SetOption(m_handle, mpv_names::kVid, mpv_names::kNo);
    // libmpv's own network time-out is kept longer than the watchdog's, so a stall ends as
    // a failure reported by the watchdog rather than as a normal end of the stream.
    const int timeoutSeconds = std::max(1, options.networkTimeoutMs * 2 / 1000);
    SetOption(m_handle, mpv_names::kNetworkTimeout, QByteArray::number(timeoutSeconds).constData());
    if (mpv_initialize(m_handle) < 0) {
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
        return;
    }
    using namespace mpv_names;
    mpv_observe_property(m_handle, 0, kPause, MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, 0, kPausedForCache, MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, 0, kCacheBufferingState, MPV_FORMAT_INT64);
    mpv_observe_property(m_handle, 0, kDemuxerCacheTime, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, 0, kTimePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, 0, kMute, MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, 0, kVolume, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, 0, kIcyTitle, MPV_FORMAT_STRING);
    // A recording that cannot be written is told only in the log.
    mpv_request_log_messages(m_handle, kLogErrors);
    mpv_set_wakeup_callback(m_handle, &CMediaEngine::WakeUp, this);

    m_watchdog.setInterval(kWatchdogPeriodMs);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        CheckRecordingSpace();
        CheckStall();
    });
    m_watchdog.start();
}

CMediaEngine::~CMediaEngine() {
    if (m_handle == nullptr) return;
    // Destroying the instance closes a recording properly (its file is complete).
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
}

void CMediaEngine::WakeUp(void* context) {
    auto* engine = static_cast<CMediaEngine*>(context);
    // Only a queued call here: events are drained on the engine's own thread.
    QMetaObject::invokeMethod(
        engine, [engine] { engine->DrainEvents(); }, Qt::QueuedConnection);
}

void CMediaEngine::DrainEvents() {
    if (m_handle == nullptr) return;
    for (;;) {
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
            if (m_loading && !m_awaitingStart) m_fileLoaded = true;
            MarkProgress();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (m_loading && !m_awaitingStart) m_restarted = true;
            MarkProgress();
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            if (!m_loading || m_awaitingStart || end->playlist_entry_id != m_entryId) break;
            switch (end->reason) {
                case MPV_END_FILE_REASON_EOF:
                    // A source that ends before anything played was never playable.
                    if (m_restarted)
                        SetPhaseEnd(EnginePhase::Ended);
                    else
                        Fail(QStringLiteral("no playable data"));
                    break;
                case MPV_END_FILE_REASON_ERROR:
                    Fail(QString::fromUtf8(mpv_error_string(end->error)));
                    break;
                case MPV_END_FILE_REASON_REDIRECT:
                    // A playlist: its first entry is what plays next.
                    m_awaitingStart = true;
                    m_entryId = -1;
                    MarkProgress();
                    break;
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
            else if (name == kIcyTitle)
                m_streamTitle = data ? CleanStreamTitle(*static_cast<char* const*>(data)) : QString();
            else if (name == kDemuxerCacheTime || name == kTimePos) {
                double& last = name == kTimePos ? m_timePos : m_cacheTime;
                const double value = data ? *static_cast<const double*>(data) : -1;
                if (value != last) {
                    last = value;
                    if (value >= 0) MarkProgress();
                }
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

void CMediaEngine::OnLogMessage(const mpv_event_log_message& message) {
    if (m_recordingFile.isEmpty() || QByteArray(message.prefix) != mpv_names::kRecorderLog) return;
    FailRecording(QString::fromUtf8(message.text).trimmed());
}

void CMediaEngine::CheckRecordingSpace() {
    if (m_recordingFile.isEmpty() || m_spaceClock.elapsed() < kSpaceCheckPeriodMs) return;
    m_spaceClock.restart();
    const QStorageInfo volume(QFileInfo(m_recordingFile).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() < kMinFreeRecordingBytes) {
        FailRecording(QStringLiteral("the disk is full"));
        Publish();
    }
}

void CMediaEngine::FailRecording(const QString& reason) {
    m_recordingError = reason;
    ++m_recordingFailures;
    EndRecording();
}

void CMediaEngine::CheckStall() {
    if (!m_loading || m_pause) return;
    const EnginePhase phase = Status().phase;
    if (phase != EnginePhase::Opening && phase != EnginePhase::Buffering) return;
    if (m_progressClock.elapsed() < m_options.networkTimeoutMs) return;
    Fail(QStringLiteral("the source stopped sending data"));
    const char* command[] = {mpv_names::kStop, nullptr};
    mpv_command_async(m_handle, 0, command);
    Publish();
}

void CMediaEngine::Fail(const QString& reason) {
    m_lastError = reason;
    m_failures.fetch_add(1);
    SetPhaseEnd(EnginePhase::Failed);
}

void CMediaEngine::SetPhaseEnd(EnginePhase phase) {
    EndRecording();
    m_loading = false;
    m_awaitingStart = false;
    m_fileLoaded = false;
    m_restarted = false;
    m_endPhase = phase;
}

void CMediaEngine::Publish() {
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
        if (phase == EnginePhase::Buffering && m_pausedForCache)
            percent = std::clamp(m_bufferingPercent, 0, 100);
    }
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        if (phase != m_lastPublished) {
            m_phaseClock.restart();
            m_lastPublished = phase;
        }
        changed = m_status.phase != phase || m_status.bufferingPercent != percent ||
                  m_status.mute != m_mute || m_status.volume != m_volume ||
                  m_status.streamTitle != m_streamTitle ||
                  m_status.recordingFile != m_recordingFile ||
                  m_status.recordingFailures != m_recordingFailures;
        m_status.phase = phase;
        m_status.bufferingPercent = percent;
        m_status.mute = m_mute;
        m_status.volume = m_volume;
        m_status.failures = m_failures.load();
        m_status.lastError = m_lastError;
        m_status.streamTitle = m_streamTitle;
        m_status.recordingFile = m_recordingFile;
        m_status.recordingFailures = m_recordingFailures;
        m_status.recordingError = m_recordingError;
        m_publishedSource = m_source;
    }
    if (changed) Q_EMIT StatusChanged();
}

EngineStatus CMediaEngine::Status() const {
    std::lock_guard lock(m_mutex);
    EngineStatus status = m_status;
    status.msInPhase = m_phaseClock.elapsed();
    return status;
}

QString CMediaEngine::Source() const {
    std::lock_guard lock(m_mutex);
    return m_publishedSource;
}

bool CMediaEngine::LoadNow(const QString& source) {
    EndRecording();  // a recording belongs to the source it started with
    const QByteArray utf8 = source.toUtf8();
    const char* command[] = {mpv_names::kLoadfile, utf8.constData(), mpv_names::kReplace, nullptr};
    mpv_node result;
    if (mpv_command_ret(m_handle, command, &result) < 0) {
        Fail(QStringLiteral("the source was refused"));
        return false;
    }
    m_entryId = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (QByteArray(result.u.list->keys[i]) == "playlist_entry_id" &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                m_entryId = result.u.list->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    m_streamTitle.clear();  // until the new source says what is on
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
    m_source = source;
    SetFlag(mpv_names::kPause, false);
    m_pause = false;
    LoadNow(source);
    Publish();
}

void CMediaEngine::Play() {
    if (m_handle == nullptr) return;
    if (m_loading) {
        if (m_pause) {
            SetFlag(mpv_names::kPause, false);
            m_pause = false;
        }
    } else if (!m_source.isEmpty()) {
        SetFlag(mpv_names::kPause, false);
        m_pause = false;
        LoadNow(m_source);
    }
    Publish();
}

void CMediaEngine::Pause() {
    if (m_handle == nullptr || !m_loading) return;
    SetFlag(mpv_names::kPause, true);
    m_pause = true;
    Publish();
}

void CMediaEngine::Stop() {
    if (m_handle == nullptr) return;
    if (m_loading) {
        const char* command[] = {mpv_names::kStop, nullptr};
        mpv_command(m_handle, command);
        SetPhaseEnd(EnginePhase::Stopped);
    } else if (m_endPhase != EnginePhase::Idle) {
        m_endPhase = EnginePhase::Stopped;
    }
    Publish();
}

void CMediaEngine::SetMute(bool on) {
    if (m_handle == nullptr) return;
    SetFlag(mpv_names::kMute, on);
    m_mute = on;
    Publish();
}

void CMediaEngine::SetVolume(int level) {
    if (m_handle == nullptr) return;
    double volume = std::clamp(level, 0, 100);
    mpv_set_property(m_handle, mpv_names::kVolume, MPV_FORMAT_DOUBLE, &volume);
    m_volume = static_cast<int>(volume);
    Publish();
}

void CMediaEngine::SetBufferingMs(int ms) {
    if (m_handle == nullptr) return;
    double seconds = std::max(0, ms) / 1000.0;
    mpv_set_property(m_handle, mpv_names::kCachePauseWait, MPV_FORMAT_DOUBLE, &seconds);
    double readahead = std::max(seconds, 1.0);
    mpv_set_property(m_handle, mpv_names::kReadaheadSecs, MPV_FORMAT_DOUBLE, &readahead);
}

void CMediaEngine::SetScaleToWindow(bool on) {
    if (m_handle == nullptr) return;
    mpv_set_property_string(m_handle, mpv_names::kVideoUnscaled,
                            on ? mpv_names::kNo : mpv_names::kYes);
}

void CMediaEngine::SetRenderTargetReady(bool ready) {
    if (m_handle == nullptr || m_options.video != EngineVideo::Render) return;
    const char* value = ready ? mpv_names::kAuto : mpv_names::kNo;
    mpv_set_property_string(m_handle, mpv_names::kVid, value);
}

void CMediaEngine::SetKeepAspect(bool on) {
    if (m_handle == nullptr) return;
    SetFlag(mpv_names::kKeepAspect, on);
}

bool CMediaEngine::StartRecording(const QString& path) {
    if (m_handle == nullptr || !m_loading || !m_fileLoaded || path.isEmpty()) return false;
    EndRecording();
    const QByteArray target = path.toUtf8();
    if (mpv_set_property_string(m_handle, mpv_names::kStreamRecord, target.constData()) < 0)
        return false;
    m_recordingFile = path;
    m_spaceClock.start();
    Publish();
    return true;
}

void CMediaEngine::StopRecording() {
    EndRecording();
    Publish();
}

void CMediaEngine::EndRecording() {
    if (m_handle == nullptr || m_recordingFile.isEmpty()) return;
    mpv_set_property_string(m_handle, mpv_names::kStreamRecord, "");
    m_recordingFile.clear();
}

bool CMediaEngine::IsSourceOpen() const {
    const EnginePhase phase = Status().phase;
    return phase == EnginePhase::Playing || phase == EnginePhase::Paused ||
           phase == EnginePhase::Buffering;
}

MediaContent CMediaEngine::Content() const {
    MediaContent content;
    if (m_handle == nullptr) return content;
    // A video track that is a cover image says "yes"; no video track at all, nothing.
    if (char* albumArt = mpv_get_property_string(m_handle, mpv_names::kVideoTrackAlbumArt)) {
        content.hasVideo = QByteArray(albumArt) == mpv_names::kNo;
        mpv_free(albumArt);
    }
    if (char* codec = mpv_get_property_string(m_handle, mpv_names::kAudioCodecName)) {
        content.audioCodec = QString::fromUtf8(codec);
        mpv_free(codec);
    }
    return content;
}
