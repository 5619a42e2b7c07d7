#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "player/engine_recorder.h"
#include "player/time_shift.h"

struct mpv_handle;
struct mpv_event;
struct mpv_event_log_message;

// How an engine shows pictures and plays sound.
enum class EngineVideo {
    None,    // no picture at all (vo=null): headless use
    Render,  // frames drawn by a CVideoSurface through the render API (vo=libmpv)
};

struct CMediaEngineOptions {
    EngineVideo video = EngineVideo::Render;
    bool audio = true;  // false: ao=null
    // A source that sends nothing for this long ends as a failure.
    int networkTimeoutMs = 20000;
};

// What the engine is doing with its current source.
enum class EnginePhase {
    Idle,       // nothing loaded yet
    Opening,    // connecting / probing the source
    Buffering,  // source open, waiting for data
    Playing,
    Paused,
    Ended,    // the source played to its end
    Stopped,  // stopped on request
    Failed,   // the source could not be played (or stalled)
    // A live network source that played stopped sending: it is being tried again.
    Reconnecting,
};

// A consistent picture of the engine, safe to read from any thread.
struct EngineStatus {
    EnginePhase phase = EnginePhase::Idle;
    int bufferingPercent = 0;
    bool mute = false;
    int volume = 100;
    // Failures since the engine was created; never goes down.
    std::uint64_t failures = 0;
    QString lastError;
    // The last failure was a live source that had played, stopped sending and did not come
    // back when tried again.
    bool stoppedSending = false;
    QString streamTitle;    // what the stream says is on (a radio's song), cleaned; may be empty
    QString streamName;     // the station's name as its server sends it (icy-name); may be empty
    QString recordingFile;  // the file being recorded to; empty when not recording
    // Recordings that ended in an error since the engine was created, and the last error.
    std::uint64_t recordingFailures = 0;
    QString recordingError;
    qint64 msInPhase = 0;  // how long the phase has lasted when the status was taken
};

// What the current source carries, as far as the engine has opened it.
struct MediaContent {
    bool hasVideo = false;  // a moving picture (a cover image does not count)
    QString audioCodec;     // the engine's codec name ("mp3", "aac", ...); empty without sound
};

// One libmpv instance. Commands and events run on the thread that created the object (the GUI
// thread); Status() and the Get* readers may be called from any thread.
class CMediaEngine : public QObject {
    Q_OBJECT

public:
    explicit CMediaEngine(const CMediaEngineOptions& options = {}, QObject* parent = nullptr);
    ~CMediaEngine() override;
    CMediaEngine(const CMediaEngine&) = delete;
    CMediaEngine& operator=(const CMediaEngine&) = delete;

    // True when a player instance can be created and initialised on this machine.
    static bool CanCreate();

    bool IsValid() const { return m_handle != nullptr; }
    const CMediaEngineOptions& Options() const { return m_options; }

    // Starts playing source (a path or a URL), replacing what was loaded.
    void Load(const QString& source);
    // Resumes a paused source; replays the last source when stopped, ended or failed.
    void Play();
    void Pause();
    void Stop();
    void SetMute(bool on);
    void SetVolume(int level);  // clamped to 0..100
    // Seconds of data gathered before playback resumes after running dry.
    void SetBufferingMs(int ms);
    // true: the picture fills the window, keeping its shape; false: shown at its own size.
    void SetScaleToWindow(bool on);
    // true: the picture keeps its shape; false: it is stretched to the window.
    void SetKeepAspect(bool on);

    // Writes what the current source sends, unchanged, to path (its extension chooses the
    // container) until StopRecording(), or until the source ends, stops, fails or is replaced.
    // False when no source is open. A file that cannot be written or is gone ends the
    // recording; the error shows in Status() (recordingFailures, recordingError) and playback
    // goes on.
    bool StartRecording(const QString& path);
    void StopRecording();
    MediaContent Content() const;
    // Pausing and going back in a live stream: its span may be read from any thread, its
    // limit and seeks belong to the GUI thread.
    CTimeShift& TimeShift() { return m_timeShift; }
    const CTimeShift& TimeShift() const { return m_timeShift; }
    // A source is open: playing, paused or gathering data (what can be recorded).
    bool IsSourceOpen() const;

    EngineStatus Status() const;
    std::uint64_t FailureCount() const { return m_failures.load(); }
    QString Source() const;

    // For the video surface of this folder.
    mpv_handle* Handle() const { return m_handle; }
    // The render context exists (true) or is about to go away (false).
    void SetRenderTargetReady(bool ready);

Q_SIGNALS:
    void StatusChanged();

private:
    static void WakeUp(void* context);
    void DrainEvents();
    void HandleEvent(const mpv_event& event);
    void CheckStall();
    // The current source ended by itself: failed (with reason) or at its end.
    void OnSourceEnded(bool failed, const QString& reason);
    // Tries a live network source that stopped sending again, after a growing pause; false
    // when it is not such a source or the tries are used up.
    bool ScheduleReconnect();
    void ForgetReconnects();
    bool StoppedEarly() const;
    bool IsNetworkSource() const;
    // The current source's length in seconds; -1 when it has none (a live stream).
    double CurrentLength() const;
    void Fail(const QString& reason);
    void Publish();
    void MarkProgress() { m_progressClock.restart(); }
    void SetPhaseEnd(EnginePhase phase);
    bool LoadNow(const QString& source);
    void SetFlag(const char* name, bool on);
    void OnLogMessage(const mpv_event_log_message& message);
    // One of the properties that say what is on changed.
    void OnTitleChange(const QByteArray& property, const QString& text);
    void EndRecording() { m_recorder.End(); }  // without publishing: callers publish after

    CMediaEngineOptions m_options;
    mpv_handle* m_handle = nullptr;
    QTimer m_watchdog;
    QTimer m_reconnectTimer;
    QElapsedTimer m_progressClock;
    QElapsedTimer m_phaseClock;
    CEngineRecorder m_recorder;
    CTimeShift m_timeShift;

    // GUI-thread state, from libmpv's events.
    QString m_source;
    bool m_loading = false;  // a load is under way or playing
    bool m_awaitingStart = false;
    std::int64_t m_entryId = -1;  // playlist entry of the current load
    bool m_fileLoaded = false;
    bool m_restarted = false;  // first frame/sample out
    bool m_pause = false;
    bool m_pausedForCache = false;
    int m_bufferingPercent = 0;
    bool m_mute = false;
    int m_volume = 100;
    double m_cacheTime = -1;
    double m_timePos = -1;
    double m_playedTo = -1;       // the furthest position played of the current load
    double m_lengthAtStart = -1;  // the source's length when it opened; a live stream has none
    bool m_hadPlayed = false;     // the source played since it was loaded
    bool m_reconnecting = false;  // it stopped sending and is being tried again
    int m_reconnects = 0;         // tries since it last played
    bool m_stoppedSending = false;
    // What the stream says is on: its Icecast title and its own tags, and the result.
    QString m_icyTitle;
    QString m_titleTag;
    QString m_artistTag;
    QString m_streamTitle;
    QString m_streamName;
    EnginePhase m_endPhase = EnginePhase::Idle;
    EnginePhase m_lastPublished = EnginePhase::Idle;
    QString m_lastError;

    mutable std::mutex m_mutex;
    EngineStatus m_status;
    QString m_publishedSource;
    std::atomic<std::uint64_t> m_failures{0};
};
