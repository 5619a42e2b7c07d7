/*
 * Runs a separate mpv process that is controlled over its JSON IPC socket. Start launches it and
 * connects the socket, and it must succeed before Load sends loadfile commands. The destructor
 * drops the socket and stops the process.
 */
#include "bare_mpv.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

CBareMpv::CBareMpv(QProcessEnvironment environment, QString socketPath)
    : m_environment(std::move(environment)), m_socketPath(std::move(socketPath)) {}

CBareMpv::~CBareMpv() {
    m_socket.abort();
    if (m_mpv.state() == QProcess::NotRunning) return;
    m_mpv.terminate();
    // Asks the process to quit first and kills it only if it has not exited within 3 s.
    if (!m_mpv.waitForFinished(3000)) {
        m_mpv.kill();
        m_mpv.waitForFinished(3000);
    }
}

bool CBareMpv::Start(const QRect& area) {
    m_mpv.setProcessEnvironment(m_environment);
    m_mpv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_mpv.setStandardOutputFile(QProcess::nullDevice());
    // As the program's engine has it: no user configuration, scripts or ytdl, the same
    // audio outputs.
    m_mpv.start("mpv", {"--no-config", "--idle=yes", "--force-window=yes", "--ytdl=no", "--osc=no",
                        "--ao=pipewire,pulse,alsa,jack,sdl,null", "--osd-level=0", "--terminal=no",
                        "--title=bare-mpv", "--input-ipc-server=" + m_socketPath,
                        QStringLiteral("--geometry=%1x%2+%3+%4")
                            .arg(area.width())
                            .arg(area.height())
                            .arg(area.x())
                            .arg(area.y())});
    if (!m_mpv.waitForStarted(10000)) return false;
    const QDeadlineTimer deadline(20000);
    // Retries because the socket exists only once mpv has created it. The loop gives up after 20 s
    // or as soon as the process is no longer running.
    while (!deadline.hasExpired() && m_mpv.state() == QProcess::Running) {
        m_socket.connectToServer(m_socketPath);
        if (m_socket.waitForConnected(500)) return true;
        QThread::msleep(100);
    }
    return false;
}

bool CBareMpv::Load(const QString& address) {
    m_socket.readAll();  // mpv's answers to earlier commands, not needed
    const QJsonObject command{{"command", QJsonArray{"loadfile", address}}};
    m_socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    // True if the command was sent within 2 s or nothing is left to send; mpv's reply is not
    // awaited.
    return m_socket.waitForBytesWritten(2000) || m_socket.bytesToWrite() == 0;
}
