/*
 * Serves the routes listed with CTestHttpServer on the event loop. Accept hooks each new socket so
 * that every readyRead calls Serve. Serve buffers the request until the blank line, then routes by
 * path prefix: a redirect, a plain or ranged file, a stalled file kept open in m_stalled, or an
 * /icy/ stream. StartIcyStream writes the Icecast headers and hands the socket to a CIcyStream,
 * whose timer paces the looped file and inserts metadata blocks for as long as the socket lives.
 */
#include "test_http_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 kStallBytes = 4096;
// The /icy/ streams are sent at the rate of a 128 kbit/s mp3, after a first burst that fills
// the player's buffer, as a radio server does.
constexpr qint64 kIcyBytesPerSecond = 16000;
// Two seconds' worth, 32000 bytes, is sent as soon as the listener connects.
constexpr qint64 kIcyBurstBytes = 2 * kIcyBytesPerSecond;
constexpr int kIcyTickMs = 100;

// One listener of an /icy/ stream: the file's bytes in a loop, metadata blocks between them.
class CIcyStream final : public QObject {
public:
    // Parented to the socket, so it and its timer go when the socket is deleted after the client
    // disconnects.
    CIcyStream(QTcpSocket* socket, QByteArray body, bool withMetadata)
        : QObject(socket), m_socket(socket), m_body(std::move(body)), m_metadata(withMetadata) {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, &CIcyStream::Send);
        m_timer.start(kIcyTickMs);
        Send();
    }

private:
    void Send() {
        // Bytes owed by now are the burst plus 16 bytes per elapsed millisecond, for example 32000
        // + 1500 * 16 = 56000 after 1.5 s. Each tick sends only what falls short of that.
        const qint64 due = kIcyBurstBytes + m_clock.elapsed() * kIcyBytesPerSecond / 1000;
        QByteArray out;
        while (m_sent < due) {
            // With metadata, a piece never crosses the next kIcyMetaInt boundary, so a block can
            // follow exactly there. After 8000 bytes of a period, only 192 more fit.
            const qint64 room = m_metadata ? kIcyMetaInt - m_sinceMeta : kIcyMetaInt;
            const qint64 n = std::min({room, due - m_sent, qint64(m_body.size() - m_at)});
            out += m_body.mid(m_at, n);
            m_at = (m_at + n) % m_body.size();
            m_sent += n;
            m_sinceMeta += n;
            if (m_metadata && m_sinceMeta == kIcyMetaInt) {
                out += MetadataBlock();
                m_sinceMeta = 0;
            }
        }
        m_socket->write(out);
    }

    QByteArray MetadataBlock() const {
        // The title comes from the seconds since this listener connected, so it changes every
        // kIcyTitleSeconds.
        QByteArray text = "StreamTitle='" + IcyTitleAt(m_clock.elapsed() / 1000).toUtf8() + "';";
        // The length byte counts 16-byte units and the text is padded with NUL: a 40-byte text
        // becomes 3 units, or 48 bytes.
        const int units = static_cast<int>((text.size() + 15) / 16);
        text.resize(units * 16, '\0');
        return char(units) + text;
    }

    QTcpSocket* m_socket;
    QByteArray m_body;
    bool m_metadata;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_sent = 0;
    qint64 m_at = 0;
    qint64 m_sinceMeta = 0;
};

QByteArray ContentType(const QString& name) {
    if (name.endsWith(".mp3")) return "audio/mpeg";
    if (name.endsWith(".wma")) return "audio/x-ms-wma";
    if (name.endsWith(".wmv")) return "video/x-ms-wmv";
    if (name.endsWith(".rm")) return "application/vnd.rn-realmedia";
    if (name.endsWith(".m3u8")) return "application/vnd.apple.mpegurl";
    if (name.endsWith(".ts")) return "video/mp2t";
    return "application/octet-stream";
}

}  // namespace

QString IcyTitleAt(qint64 seconds) {
    // Numbers start at 1: seconds 0 to 3 give Song 1, and seconds 4 to 7 give Song 2.
    return QStringLiteral("Test Artist - Song %1").arg(seconds / kIcyTitleSeconds + 1);
}

CTestHttpServer::CTestHttpServer(const QString& folder) : m_folder(folder) {
    connect(this, &QTcpServer::newConnection, this, &CTestHttpServer::Accept);
}

bool CTestHttpServer::Start() {
    // Port 0 lets the system choose a free port; Url reads the chosen one back through serverPort.
    return listen(QHostAddress::LocalHost, 0);
}

QString CTestHttpServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void CTestHttpServer::Accept() {
    while (QTcpSocket* socket = nextPendingConnection()) {
        // Each socket frees itself after disconnecting; the QPointers in m_stalled then turn null.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    }
}

void CTestHttpServer::Serve(QTcpSocket* socket) {
    // A request may arrive in pieces, so the part seen so far is kept on the socket until the
    // headers end.
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", buffer);
    if (!buffer.contains("\r\n\r\n")) return;
    socket->setProperty("request", QByteArray());

    const QList<QByteArray> lines = buffer.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QString path = QString::fromUtf8(requestLine.value(1));
    qint64 rangeStart = 0;
    // Only the start of a Range header is read: bytes=100-199 serves from byte 100 to the end of
    // the file.
    static const QRegularExpression rangePattern("^range:\\s*bytes=(\\d+)-",
                                                 QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& line : lines) {
        const auto match = rangePattern.match(QString::fromUtf8(line.trimmed()));
        if (match.hasMatch()) rangeStart = match.captured(1).toLongLong();
    }

    static const QRegularExpression icyRequest("^icy-metadata:\\s*1",
                                               QRegularExpression::CaseInsensitiveOption);
    bool wantsMetadata = false;
    for (const QByteArray& line : lines)
        wantsMetadata = wantsMetadata || icyRequest.match(QString::fromUtf8(line.trimmed())).hasMatch();
    if (path.startsWith("/redirect/")) {
        socket->write("HTTP/1.1 302 Found\r\nLocation: /" + path.mid(10).toUtf8() +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    if (path.startsWith("/icy/")) {
        StartIcyStream(socket, path.mid(5), wantsMetadata);
        return;
    }

    const bool stallEarly = path.startsWith("/stall/");
    const bool stallHalf = path.startsWith("/stall-half/");
    const bool stall = stallEarly || stallHalf;
    QString name;
    // /media/ and /stall/ are both 7 characters long, so one cut serves both; /stall-half/ is 12.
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
    // A start past the end is clamped to the size, which gives a 206 with an empty body.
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
    // The headers still promise the whole length, so the client keeps waiting for the rest on an
    // open connection.
    if (stall) {
        socket->write(file.read(stallHalf ? size / 2 : kStallBytes));
        m_stalled << socket;  // kept open, never finished
        return;
    }
    socket->write(file.readAll());
}

void CTestHttpServer::StartIcyStream(QTcpSocket* socket, const QString& name, bool withMetadata) {
    QFile file(m_folder + "/" + name);
    if (name.contains("..") || !file.open(QIODevice::ReadOnly) || file.size() == 0) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Loopback Radio\r\n";
    if (withMetadata) head += "icy-metaint: " + QByteArray::number(kIcyMetaInt) + "\r\n";
    socket->write(head + "\r\n");
    new CIcyStream(socket, file.readAll(), withMetadata);
}

// Binds port 0 to learn a port that the system hands out, then closes the probe so that nothing
// listens there.
quint16 UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
