/*
 * A single-answer HTTP server for tests: whichever mode was set last applies to every request,
 * whatever its path. The setters only store m_mode and m_response. Serve runs on each readyRead,
 * gathers the request until its headers end and records the path. It then answers, holds, resets
 * or streams according to the current mode.
 */
#include "update_server.h"

#include <QHostAddress>

#include <sys/socket.h>

CUpdateServer::CUpdateServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { Serve(socket); });
        }
    });
}

bool CUpdateServer::Start() {
    // Port 0 takes any free port; Url reads it back from the server each time.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString CUpdateServer::Url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void CUpdateServer::Answer(int status, const QByteArray& body) {
    // Answer(200, "<kvo/>") yields a text/xml head with "Content-Length: 6", then the body after
    // the blank line.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    head += "Content-Type: text/xml\r\nConnection: close\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    AnswerRaw(head + body);
}

void CUpdateServer::AnswerRaw(const QByteArray& response) {
    m_mode = Mode::Answer;
    m_response = response;
}

void CUpdateServer::AnswerEndlessly() {
    m_mode = Mode::Endless;
    m_nEndlessBytes = 0;
}

void CUpdateServer::ResetAfter(const QByteArray& start) {
    m_mode = Mode::Reset;
    m_response = start;
}

void CUpdateServer::SendChunk(QTcpSocket* socket) {
    static const QByteArray kChunk(64 * 1024, ' ');
    // Writes the next 64 KiB chunk only once the previous one has left the socket. The stream is
    // thus paced by the client, and m_nEndlessBytes shows how much it took in.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0) return;
    socket->write(QByteArray::number(kChunk.size(), 16) + "\r\n" + kChunk + "\r\n");
    m_nEndlessBytes += kChunk.size();
}

void CUpdateServer::Serve(QTcpSocket* socket) {
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) return;
    m_paths << QString::fromLatin1(request.split(' ').value(1));
    switch (m_mode) {
        case Mode::Silent:
            // The socket stays open and unanswered; m_held keeps a guarded pointer to it.
            m_held << socket;
            return;
        case Mode::Endless:
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"
                "Transfer-Encoding: chunked\r\n\r\n");
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                             [this, socket] { SendChunk(socket); });
            return;
        case Mode::Reset: {
            socket->write(m_response);
            socket->flush();
            // SO_LINGER on with a zero timeout makes the close in abort send a TCP reset instead
            // of an orderly FIN.
            const linger abortive{1, 0};  // closing now sends RST
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                         sizeof abortive);
            socket->abort();
            return;
        }
        case Mode::Answer:
            socket->write(m_response);
            socket->disconnectFromHost();
            return;
    }
}
