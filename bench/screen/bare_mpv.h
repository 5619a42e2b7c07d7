#pragma once

#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

// The floor: a bare mpv window of the player screen's size, told what to play through its
// IPC socket (`loadfile`), as a script would drive it.
class CBareMpv {
public:
    CBareMpv(QProcessEnvironment environment, QString socketPath);
    ~CBareMpv();

    // Starts mpv idle with its window at `area` (root coordinates); true once its socket
    // answers.
    bool Start(const QRect& area);
    // Sends `loadfile` for the address; true when the command was written.
    bool Load(const QString& address);

private:
    QProcessEnvironment m_environment;
    QString m_socketPath;
    QProcess m_mpv;
    QLocalSocket m_socket;
};
