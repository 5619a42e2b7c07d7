/*
 * A scripted HTTP server for tests that maps each path to a Route holding a mode and its bytes.
 * Answer, Redirect and the other setters only fill m_routes, and QHash::insert lets a later route
 * for a path replace the earlier one. Serve runs on each readyRead and gathers the request. It
 * then looks up the path (exact match, then kAnyPath, then a built-in 404) and answers, stalls,
 * resets or streams chunks. Only the first complete request on a connection is served.
 */
#include "support/http_test_server.h"

#include <QHostAddress>

#include <sys/socket.h>

CHttpTestServer::CHttpTestServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { Serve(socket); });
        }
    });
}

bool CHttpTestServer::Start() {
    // m_nPort starts at 0, so the first listen takes any free port. After Stop, a second Start
    // listens on that same port again, so Url strings handed out before still reach it.
    if (!m_server.listen(QHostAddress::LocalHost, m_nPort)) return false;
    m_nPort = m_server.serverPort();
    return true;
}

QString CHttpTestServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_nPort).arg(path);
}

void CHttpTestServer::Answer(const QString& path, int status, const QByteArray& body,
                             const QByteArray& extraHeaders) {
    // Answer("/a", 404, "no") stores "HTTP/1.1 404 Status\r\nContent-Type:
    // text/plain\r\nConnection: close\r\nContent-Length: 2\r\n\r\nno". The reason phrase is always
    // Status, whatever the code.
    AnswerRaw(path, "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" + extraHeaders +
                        "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) +
                        "\r\n\r\n" + body);
}

void CHttpTestServer::AnswerRaw(const QString& path, const QByteArray& response) {
    m_routes.insert(path, {Mode::Answer, response});
}

void CHttpTestServer::Redirect(const QString& path, const QString& target, int status) {
    AnswerRaw(path, "HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " +
                        target.toUtf8() + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
}

void CHttpTestServer::AnswerEndlessly(const QString& path) {
    m_routes.insert(path, {Mode::Endless, {}});
    m_nEndlessBytes = 0;
}

void CHttpTestServer::ResetAfter(const QString& path, const QByteArray& start) {
    m_routes.insert(path, {Mode::Reset, start});
}

void CHttpTestServer::StallAfter(const QString& path, const QByteArray& start) {
    m_routes.insert(path, {Mode::Stall, start});
}

void CHttpTestServer::SendChunk(QTcpSocket* socket) {
    static const QByteArray kChunk(64 * 1024, ' ');  // blank in any text format
    // Only one chunk is queued at a time, so the stream advances only as the client and the socket
    // buffers take it in. Each chunk is framed by its size in hex, "10000" for 65536 bytes.
    // m_nEndlessBytes counts body bytes without that framing.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0) return;
    socket->write(QByteArray::number(kChunk.size(), 16) + "\r\n" + kChunk + "\r\n");
    m_nEndlessBytes += kChunk.size();
}

void CHttpTestServer::Serve(QTcpSocket* socket) {
    // A request may arrive over several readyRead signals, so its bytes are kept on the socket
    // until the blank line ending the headers appears. The served flag makes later reads on the
    // same connection do nothing.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("served").toBool()) return;
    socket->setProperty("served", true);
    // The path is the second space-separated word of the request line, e.g. "/kvo/kvo_up.xml" from
    // "GET /kvo/kvo_up.xml HTTP/1.1".
    const QString path = QString::fromLatin1(request.split(' ').value(1));
    m_paths << path;
    const Route route = m_routes.value(
        path, m_routes.value(kAnyPath, {Mode::Answer, "HTTP/1.1 404 Not Found\r\nConnection: "
                                                      "close\r\nContent-Length: 0\r\n\r\n"}));
    switch (route.mode) {
        case Mode::Stall:
            socket->write(route.bytes);
            m_held << socket;
            return;
        case Mode::Endless:
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                "Transfer-Encoding: chunked\r\n\r\n");
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                             [this, socket] { SendChunk(socket); });
            return;
        case Mode::Reset: {
            socket->write(route.bytes);
            // flush hands the start bytes to the socket before the abortive close, so they are
            // sent ahead of the reset.
            socket->flush();
            const linger abortive{1, 0};  // closing now sends RST
            ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                         sizeof abortive);
            socket->abort();
            return;
        }
        case Mode::Answer:
            socket->write(route.bytes);
            socket->disconnectFromHost();
            return;
    }
}
