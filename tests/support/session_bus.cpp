/*
 * Runs a private dbus-daemon child process, reads the bus address it prints and hands out named
 * connections to it. The destructor closes those connections before stopping the daemon.
 */
#include "support/session_bus.h"

namespace {

constexpr int kStartTimeoutMs = 30000;  // a loaded machine starts the daemon slowly

}  // namespace

CSessionBus::~CSessionBus() {
    for (const QString& name : m_connections) QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

bool CSessionBus::Start(const QProcessEnvironment& environment) {
    m_daemon.setProcessEnvironment(environment);
    // --print-address=1 writes the address to standard output, which is read below; standard error
    // goes to the test's own.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(kStartTimeoutMs)) return false;
    // Waits until the daemon has printed a whole line. If it never does, readLine yields an empty
    // address and Start returns false.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(kStartTimeoutMs)) {
    }
    m_strAddress = QString::fromUtf8(m_daemon.readLine()).trimmed();
    return IsRunning();
}

QDBusConnection CSessionBus::Connect(const QString& connectionName) {
    m_connections << connectionName;
    return QDBusConnection::connectToBus(m_strAddress, connectionName);
}
