#include "playback/status_worker.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>

#include "playback/now_playing.h"
#include "playback/playback_texts.h"
#include "playback/stream_address.h"

namespace {

// Play states of the two controls that the worker reacts to.
constexpr int kWmpPlaying = 3;
constexpr int kWmpLast = 12;
constexpr int kRealPlaying = 3;

}  // namespace

CStatusWorker::CStatusWorker(CPlaybackState& state, CStatusWorkerHost& host, QObject* guiContext)
    : m_state(state), m_host(host), m_guiContext(guiContext) {}

CStatusWorker::~CStatusWorker() {
    Stop();
}

void CStatusWorker::Start(int pollIntervalMs) {
    if (m_thread.joinable()) return;
    m_nPollInterval = pollIntervalMs;
    {
        std::lock_guard lock(m_sync->mutex);
        m_sync->stopRequested = false;
    }
    m_bWorkerRunning = true;
    m_thread = std::thread(&CStatusWorker::Run, this);
}

void CStatusWorker::Stop() {
    {
        std::lock_guard lock(m_sync->mutex);
        m_sync->stopRequested = true;
    }
    m_sync->wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void CStatusWorker::PollSoon() {
    {
        std::lock_guard lock(m_sync->mutex);
        m_sync->pollRequested = true;
    }
    m_sync->wake.notify_all();
}

bool CStatusWorker::StopRequested() {
    std::lock_guard lock(m_sync->mutex);
    return m_sync->stopRequested;
}

void CStatusWorker::Run() {
    PollMemory memory;
    while (!StopRequested()) {
        PollOnce(memory);
        if (!SleepUntilNextPoll()) break;
    }
    m_bWorkerRunning = false;
}

void CStatusWorker::PollOnce(PollMemory& memory) {
    const int type = m_state.m_nPlayerType;
    QString name;
    CStatusWorkerHost::PlayerReading reading;
    int play = 0;
    if (!OnGui([&] {
            // Read with the player, so that all three belong to one play: a name read before
            // a switch would give the new play's "Connecting..." the station before it.
            play = m_state.m_nPlayCount;
            name = m_state.StationName();
            reading = m_host.ReadPlayer(type);
        }))
        return;
    if (play != memory.lastPlay) {
        // A new play: its first failure is reported even with the same error value, and its
        // first state is taken even when the play before ended in the same one (a stream that
        // is playing by the next poll still shows its page).
        memory.lastPlay = play;
        memory.lastError = 0;
        memory.lastState = -1;
        memory.toldOnLine = false;
    }

    if (reading.errors >= 1) {
        if (reading.errors != memory.lastError) {
            const char* suffix =
                reading.stoppedSending ? kMsgChannelStoppedSuffix : kMsgChannelFailedSuffix;
            ReportFailure(type, kMsgChannelFailedPrefix + name + suffix, reading.errors,
                          memory.lastError);
            memory.toldOnLine = m_state.m_bQuietFailure;
        }
        return;
    }
    memory.lastError = 0;
    if (memory.toldOnLine) return;
    if (type == kPlayerWMP)
        ApplyWMPState(reading.state, memory.lastState);
    else if (type == kPlayerReal)
        ApplyRealState(reading.state, memory.lastState);

    // With neither a name nor a status (a play that has just failed), the idle text stands.
    const bool nothingToSay = name.isEmpty() && reading.status.isEmpty();
    const QString state = reading.recording.isEmpty()
                              ? reading.status
                              : reading.status + QLatin1String(", ") + reading.recording;
    const QString line = m_state.m_bIdle || nothingToSay
                             ? " " + QString(kIdleStatusText)
                             : now_playing::StatusLine(name, state, reading.onNow);
    if (line.compare(m_state.LastStatus(), Qt::CaseInsensitive) == 0) return;
    m_state.SetLastStatus(line);
    OnGui([this, line] { m_host.SetStatusText(line); });
}

void CStatusWorker::ReportFailure(int playerType, const QString& message, int errors,
                                  int& lastError) {
    m_state.m_bVideoShown = 0;
    m_state.m_bIdle = 1;
    lastError = errors;
    // The line names the station that failed, not the one played before; a failure of a play
    // the desktop asked for stays there instead of a box.
    const QString told = QLatin1Char(' ') + message;
    m_state.SetLastStatus(told);
    if (!OnGui([this, told] { m_host.SetStatusText(told); })) return;
    const bool shown = m_state.m_bQuietFailure
                           ? OnGui([this, message] { m_host.NoticeFailure(message); })
                           : OnGui([this, message] { m_host.ShowFailure(message); });
    if (!shown) return;
    if (!OnGui([this, playerType] { m_host.ResetAfterFailure(playerType); })) return;
    if (m_state.m_bQuietFailure) return;
    const QString line = kIdleStatusText;
    m_state.SetLastStatus(line);
    OnGui([this, line] { m_host.SetStatusText(line); });
}

void CStatusWorker::SetIdle() {
    m_state.m_bVideoShown = 0;
    m_state.m_bIdle = 1;
}

void CStatusWorker::ApplyWMPState(int state, int& lastState) {
    if (state == lastState || state == kWmpLast) return;
    lastState = state;
    switch (state) {
        case 2:
        case 6:
        case 7:
        case 9:
        case 11:  // paused, buffering, waiting, ...
            m_state.m_bIdle = 0;
            break;
        case kWmpPlaying:
            m_state.m_bVideoShown = 1;
            m_state.m_bIdle = 0;
            OnGui([&] { m_host.ShowPlayerPage(kPlayerWMP); });
            break;
        case 8:  // media ended: the stream stays current
            break;
        default:  // undefined, stopped, scanning, ready and unknown states
            SetIdle();
            break;
    }
}

void CStatusWorker::ApplyRealState(int state, int& lastState) {
    if (state == lastState) return;
    lastState = state;
    switch (state) {
        case 1:
        case 2:
        case 4:  // contacting, buffering, paused
            m_state.m_bIdle = 0;
            break;
        case kRealPlaying:
            if (!m_state.m_bRealRestarted) {
                // The first RealPlayer stream of a run is started a second time.
                if (!Sleep(kRealRestartDelayMs)) return;
                OnGui([&] { m_host.RestartPlayer(kPlayerReal); });
                m_state.m_bRealRestarted = 1;
                return;
            }
            m_state.m_bVideoShown = 1;
            m_state.m_bIdle = 0;
            OnGui([&] { m_host.ShowPlayerPage(kPlayerReal); });
            break;
        case 5:  // seeking
            break;
        default:
            SetIdle();
            break;
    }
}

bool CStatusWorker::OnGui(std::function<void()> fn) {
    struct Call {
        bool done = false;
    };
    auto call = std::make_shared<Call>();
    std::shared_ptr<Sync> sync = m_sync;
    QMetaObject::invokeMethod(
        m_guiContext,
        [sync, call, fn = std::move(fn)] {
            {
                std::lock_guard lock(sync->mutex);
                if (sync->stopRequested) return;  // the worker has gone: its locals too
            }
            fn();
            std::lock_guard lock(sync->mutex);
            call->done = true;
            sync->wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(sync->mutex);
    sync->wake.wait(lock, [&] { return call->done || sync->stopRequested; });
    return call->done;
}

bool CStatusWorker::Sleep(int milliseconds) {
    std::unique_lock lock(m_sync->mutex);
    return !m_sync->wake.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return m_sync->stopRequested; });
}

bool CStatusWorker::SleepUntilNextPoll() {
    std::unique_lock lock(m_sync->mutex);
    m_sync->wake.wait_for(lock, std::chrono::milliseconds(m_nPollInterval),
                          [&] { return m_sync->stopRequested || m_sync->pollRequested; });
    m_sync->pollRequested = false;
    return !m_sync->stopRequested;
}
