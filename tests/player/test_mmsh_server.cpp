/*
 * Serves one ASF file as MMS over HTTP. Start reads the file, finds the size of the header object
 * and the size and packet count of the data object, and cuts the data into equal packets. Start
 * must run before any client connects, because Response builds every reply from m_header and
 * m_packets. Each connection gets one reply of framed chunks, and then the server closes it.
 */
#include "test_mmsh_server.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QDataStream>

namespace {

constexpr int kDataObjectHeaderSize = 50;  // GUID, size, file id, packet count, reserved
constexpr int kChunkExtHeader = 8;         // sequence, unused, length again
constexpr int kEndExtHeader = 4;

QByteArray Chunk(char type, const QByteArray& body, quint32 sequence, int extHeader) {
    // The length counts the body and the extended header but not the first four bytes ('$', type,
    // length). Start's packet-size limit keeps it within 16 bits for data chunks.
    const auto length = static_cast<quint16>(body.size() + extHeader);
    QByteArray chunk;
    chunk += '$';
    chunk += type;
    chunk += static_cast<char>(length & 0xFF);
    chunk += static_cast<char>(length >> 8);
    for (int i = 0; i < 4; ++i) chunk += static_cast<char>((sequence >> (8 * i)) & 0xFF);
    if (extHeader == kChunkExtHeader) {
        // Two zero bytes and the repeated length follow the 4-byte sequence, making the 8 bytes of
        // kChunkExtHeader.
        chunk += QByteArray(2, '\0');
        chunk += static_cast<char>(length & 0xFF);
        chunk += static_cast<char>(length >> 8);
    }
    return chunk + body;
}

// The little-endian 64-bit number at `offset`, or -1 past the end. (Read through a stream:
// GCC's bounds check cannot tell that constData() of a checked array is long enough.)
qint64 LittleEndian64(const QByteArray& bytes, qint64 offset) {
    // Near the end, mid gives fewer than 8 bytes, so the read fails and -1 comes back.
    QDataStream stream(bytes.mid(offset, sizeof(qint64)));
    stream.setByteOrder(QDataStream::LittleEndian);
    qint64 value = -1;
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : -1;
}

}  // namespace

CTestMmshServer::CTestMmshServer(const QString& asfPath) : m_asfPath(asfPath) {
    connect(this, &QTcpServer::newConnection, this, &CTestMmshServer::Accept);
}

bool CTestMmshServer::Start() {
    QFile file(m_asfPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray asf = file.readAll();
    if (asf.size() < 30) return false;
    // The header object's size, then the data object: its size and its packet count.
    const auto headerSize = LittleEndian64(asf, 16);
    // The 50-byte header of the data object must lie inside the file before its fields are read.
    if (headerSize <= 0 || headerSize + kDataObjectHeaderSize > asf.size()) return false;
    const auto dataSize = LittleEndian64(asf, headerSize + 16);
    const auto packets = LittleEndian64(asf, headerSize + 40);
    if (packets <= 0 || dataSize <= kDataObjectHeaderSize) return false;
    // All packets are taken to be the same size: a data object of 50050 bytes with 10 packets
    // gives 5000 bytes each.
    const qint64 packetSize = (dataSize - kDataObjectHeaderSize) / packets;
    // A packet plus the 8-byte extended header must fit in the chunk's 16-bit length.
    if (packetSize <= 0 || packetSize > 0xFFFF - kChunkExtHeader) return false;

    m_header = asf.left(headerSize + kDataObjectHeaderSize);
    for (qint64 i = 0; i < packets; ++i) {
        m_packets << asf.mid(headerSize + kDataObjectHeaderSize + i * packetSize, packetSize);
    }
    return listen(QHostAddress::LocalHost, 0);
}

QString CTestMmshServer::Url() const {
    return QStringLiteral("mms://127.0.0.1:%1/live").arg(serverPort());
}

QByteArray CTestMmshServer::Response() const {
    QByteArray out =
        "HTTP/1.0 200 OK\r\n"
        "Content-Type: application/x-mms-framed\r\n"
        "Server: Cougar/9.01.01.3814\r\n"
        "Pragma: no-cache\r\n"
        "Connection: close\r\n\r\n";
    out += Chunk('H', m_header, 0, kChunkExtHeader);
    quint32 sequence = 0;
    for (const QByteArray& packet : m_packets)
        out += Chunk('D', packet, sequence++, kChunkExtHeader);
    out += Chunk('E', {}, sequence, kEndExtHeader);
    return out;
}

void CTestMmshServer::Accept() {
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // One request a connection; its headers end with an empty line.
            QByteArray request = socket->property("request").toByteArray() + socket->readAll();
            socket->setProperty("request", request);
            // The answered flag keeps further bytes on the same connection from getting a second
            // reply.
            if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
            socket->setProperty("answered", true);
            ++m_nRequests;
            socket->write(Response());
            socket->disconnectFromHost();
        });
    }
}
