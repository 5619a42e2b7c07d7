#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A session bus of the test's own: a dbus-daemon started for it and ended with it. The
// desktop session runs its programs on one; a test in the test program's own process
// connects to one as a program and as the desktop's sound menu.
class CSessionBus {
public:
    CSessionBus() = default;
    ~CSessionBus();
    CSessionBus(const CSessionBus&) = delete;
    CSessionBus& operator=(const CSessionBus&) = delete;

    // Starts the daemon with that environment (the services it starts, such as the
    // accessibility bus, inherit it); true once it gave its address.
    bool Start(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    bool IsRunning() const { return !m_strAddress.isEmpty(); }
    const QString& Address() const { return m_strAddress; }
    // A new connection to the bus under that connection name, closed with the bus.
    QDBusConnection Connect(const QString& connectionName);

private:
    QProcess m_daemon;
    QString m_strAddress;
    QStringList m_connections;
};
