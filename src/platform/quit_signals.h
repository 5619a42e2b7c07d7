#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// The signals with which the session, a shutdown, `kill` or Ctrl+C ask the program to end
// (SIGTERM, SIGINT, SIGHUP), turned into a Qt signal on the event loop, so that the program
// ends in order (recordings closed, players stopped) instead of dying where it stands. The
// handler only writes the signal's number into a pipe; the loop reads it. One object at a time.
class CQuitSignals : public QObject {
    Q_OBJECT

public:
    explicit CQuitSignals(QObject* parent = nullptr);
    // The signals' previous handling comes back.
    ~CQuitSignals() override;
    CQuitSignals(const CQuitSignals&) = delete;
    CQuitSignals& operator=(const CQuitSignals&) = delete;

    // False when the pipe or a handler could not be set up (the signals then end the program
    // as before).
    bool IsActive() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // On the event loop, once for each signal received.
    void QuitRequested(int signalNumber);

private:
    static void OnSignal(int signalNumber);
    void ReadPipe();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[3] = {};
};
