#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "playback/playback_state.h"

class QObject;

// What the status worker reads from and does to the windows. The worker runs every call on
// the GUI thread and waits for it, so implementations touch widgets freely.
class CStatusWorkerHost {
public:
    struct PlayerReading {
        QString status;
        int state = 0;
        int errors = -1;
        QString onNow{};      // the stream's title, else the guide's programme; may be empty
        QString recording{};  // "Recording 0:42" while recording; empty otherwise
        // The failure is a station that played, stopped sending and did not come back.
        bool stoppedSending = false;
    };

    virtual ~CStatusWorkerHost() = default;

    virtual PlayerReading ReadPlayer(int playerType) = 0;
    virtual void ShowPlayerPage(int page) = 0;
    // Stops and plays the stream again (the first RealPlayer stream of a run).
    virtual void RestartPlayer(int playerType) = 0;
    // A modal message with an OK button; returns once the user has closed it.
    virtual void ShowFailure(const QString& text) = 0;
    // A failure that is told without a box (the status line says it), for the desktop's
    // notices; returns at once.
    virtual void NoticeFailure(const QString& text) = 0;
    // Stops the player and returns the player screen and the buttons to their idle look.
    virtual void ResetAfterFailure(int playerType) = 0;
    virtual void SetStatusText(const QString& text) = 0;
};

// Polls the current player twice a second from its own thread (and at once when asked, as
// when the player says its state changed): keeps the idle and
// video-shown flags, shows the player's page once the stream plays, reports a failing
// station once and writes the one-line status. Stops cooperatively within one poll.
class CStatusWorker {
public:
    static constexpr int kPollIntervalMs = 500;
    static constexpr int kRealRestartDelayMs = 2000;

    // guiContext: the object on whose thread host calls run; calls are dropped once it is gone.
    CStatusWorker(CPlaybackState& state, CStatusWorkerHost& host, QObject* guiContext);
    ~CStatusWorker();
    CStatusWorker(const CStatusWorker&) = delete;
    CStatusWorker& operator=(const CStatusWorker&) = delete;

    void Start(int pollIntervalMs = kPollIntervalMs);
    // Asks the thread to end, wakes it and waits for it.
    void Stop();
    // Polls now rather than at the next tick (the player said something changed); the next
    // tick comes a whole interval later.
    void PollSoon();
    bool IsRunning() const { return m_bWorkerRunning; }

private:
    struct Sync {
        std::mutex mutex;
        std::condition_variable wake;
        bool stopRequested = false;
        bool pollRequested = false;
    };

    // What the worker remembers from one poll to the next.
    struct PollMemory {
        int lastState = -1;
        int lastError = -2;
        int lastPlay = 0;         // the play count the last error belongs to
        bool toldOnLine = false;  // its failure stands on the status line until the next play
    };

    void Run();
    void PollOnce(PollMemory& memory);
    void ReportFailure(int playerType, const QString& message, int errors, int& lastError);
    void ApplyWMPState(int state, int& lastState);
    void ApplyRealState(int state, int& lastState);
    void SetIdle();
    // Runs fn on the GUI thread and waits; false when a stop came first.
    bool OnGui(std::function<void()> fn);
    // Sleeps unless a stop comes first; false when stopped.
    bool Sleep(int milliseconds);
    // Sleeps until the next poll is due or asked for; false when stopped.
    bool SleepUntilNextPoll();
    bool StopRequested();

    CPlaybackState& m_state;
    CStatusWorkerHost& m_host;
    QObject* m_guiContext;
    std::shared_ptr<Sync> m_sync = std::make_shared<Sync>();
    std::thread m_thread;
    std::atomic<bool> m_bWorkerRunning{false};
    int m_nPollInterval = kPollIntervalMs;
};
