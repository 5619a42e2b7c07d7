#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, for the handler (which can reach nothing else safely).
std::atomic<int> s_writeEnd{-1};

}  // namespace

CQuitSignals::CQuitSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    s_writeEnd.store(m_pipe[1]);
    struct sigaction action = {};
    action.sa_handler = &CQuitSignals::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // system calls under way go on: the loop ends them
    for (int i = 0; i < 3; ++i) sigaction(kQuitSignals[i], &action, &m_previous[i]);
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CQuitSignals::ReadPipe);
}

CQuitSignals::~CQuitSignals() {
    if (m_pipe[0] < 0) return;
    for (int i = 0; i < 3; ++i) sigaction(kQuitSignals[i], &m_previous[i], nullptr);
    s_writeEnd.store(-1);
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void CQuitSignals::OnSignal(int signalNumber) {
    const int savedErrno = errno;  // the interrupted code may be about to read it
    const int writeEnd = s_writeEnd.load();
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    if (writeEnd >= 0) {
        // A full pipe already holds a request to end: nothing is lost when this write fails.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = savedErrno;
}

void CQuitSignals::ReadPipe() {
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(m_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) Q_EMIT QuitRequested(numbers[i]);
    }
}
