/*
 * Runs Python's http.server on a folder as a child process and learns the port it chose from its
 * first output line; the destructor terminates it.
 */
#include "support/folder_server.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

CFolderServer::~CFolderServer() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    m_server.waitForFinished(3000);
}

bool CFolderServer::Start(const QString& folder) {
    m_server.setStandardErrorFile(QProcess::nullDevice());  // its log of every request
    // Port 0: the system picks a free one, which the server names in its first line.
    m_server.start("python3",
                   {"-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, "0"});
    static const QRegularExpression serving(QStringLiteral(R"(port (\d+))"));
    const QDeadlineTimer deadline(15000);
    QString said;
    // Output accumulates across reads, since the line may arrive in pieces; Start fails after 15
    // seconds or once the server stops producing output.
    while (!deadline.hasExpired() && m_server.waitForReadyRead(int(deadline.remainingTime()))) {
        said += QString::fromLatin1(m_server.readAll());
        const QRegularExpressionMatch match = serving.match(said);
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}

QString CFolderServer::Url(const QString& path) const {
    // Before a successful Start the port is 0.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
}
