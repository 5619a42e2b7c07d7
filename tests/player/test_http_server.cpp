#include "test_http_server.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qint64 kStallBytes = 4096;

QByteArray ContentType(const QString& name) {
    if (name.endsWith(".mp3")) return "audio/mpeg";
    if (name.endsWith(".wma")) return "audio/x-ms-wma";
    if (name.endsWith(".wmv")) return "video/x-ms-wmv";
    if (name.endsWith(".rm")) return "application/vnd.rn-realmedia";
    return "application/octet-stream";
}

}  // namespace

CTestHttpServer::CTestHttpServer(const QString& folder) : m_folder(folder) {
    connect(this, &QTcpServer::newConnection, this, &CTestHttpServer::Accept);
}

bool CTestHttpServer::Start() {
    return listen(QHostAddress::LocalHost, 0);
}

QString CTestHttpServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void CTestHttpServer::Accept() {
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    }
}

void CTestHttpServer::Serve(QTcpSocket* socket) {
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", buffer);
    if (!buffer.contains("\r\n\r\n")) return;
    socket->setProperty("request", QByteArray());

    const QList<QByteArray> lines = buffer.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QString path = QString::fromUtf8(requestLine.value(1));
    qint64 rangeStart = 0;
    static const QRegularExpression rangePattern("^range:\\s*bytes=(\\d+)-",
                                                 QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& line : lines) {
        const auto match = rangePattern.match(QString::fromUtf8(line.trimmed()));
        if (match.hasMatch()) rangeStart = match.captured(1).toLongLong();
    }

    const bool stallEarly = path.startsWith("/stall/");
    const bool stallHalf = path.startsWith("/stall-half/");
    const bool stall = stallEarly || stallHalf;
    QString name;
    if (path.startsWith("/media/") || stallEarly)
        name = path.mid(7);
    else if (stallHalf)
        name = path.mid(12);
    QFile file(m_folder + "/" + name);
    if (name.isEmpty() || name.contains("..") || !file.open(QIODevice::ReadOnly)) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const qint64 size = file.size();
    rangeStart = std::clamp<qint64>(rangeStart, 0, size);
    QByteArray head = rangeStart > 0 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Type: " + ContentType(name) + "\r\n";
    head += "Accept-Ranges: bytes\r\n";
    head += "Content-Length: " + QByteArray::number(size - rangeStart) + "\r\n";
    if (rangeStart > 0)
        head += "Content-Range: bytes " + QByteArray::number(rangeStart) + "-" +
                QByteArray::number(size - 1) + "/" + QByteArray::number(size) + "\r\n";
    head += "\r\n";
    socket->write(head);
    file.seek(rangeStart);
    if (stall) {
        socket->write(file.read(stallHalf ? size / 2 : kStallBytes));
        m_stalled << socket;  // kept open, never finished
        return;
    }
    socket->write(file.readAll());
}

quint16 UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
