#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A session bus of the test's own: a dbus-daemon started for it and stopped with it.
class CPrivateBus {
public:
    CPrivateBus();
    ~CPrivateBus();

    bool IsRunning() const { return !m_strAddress.isEmpty(); }
    // A new connection to the bus under that connection name.
    QDBusConnection Connect(const QString& connectionName);

private:
    QProcess m_daemon;
    QString m_strAddress;
    QStringList m_connections;
};
