/*
 * Starts a private dbus-daemon, reads the bus address from its first output line, and hands out
 * named connections to that bus. The destructor drops every connection it handed out before
 * killing the daemon.
 */
#include "private_bus.h"

CPrivateBus::CPrivateBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    // If the daemon never starts, the address stays empty and IsRunning reports false.
    if (!m_daemon.waitForStarted(10000)) return;
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_strAddress = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

CPrivateBus::~CPrivateBus() {
    for (const QString& name : m_connections) QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusConnection CPrivateBus::Connect(const QString& connectionName) {
    m_connections << connectionName;
    return QDBusConnection::connectToBus(m_strAddress, connectionName);
}
