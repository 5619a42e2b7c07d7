#include "update_server.h"

#include <QHostAddress>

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
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString CUpdateServer::Url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void CUpdateServer::Answer(int status, const QByteArray& body) {
    m_status = status;
    m_body = body;
    m_bSilent = false;
}

void CUpdateServer::Serve(QTcpSocket* socket) {
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) return;
    m_paths << QString::fromLatin1(request.split(' ').value(1));
    if (m_bSilent) {
        m_held << socket;
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\n";
    head += "Content-Type: text/xml\r\nConnection: close\r\n";
    head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n";
    socket->write(head + m_body);
    socket->disconnectFromHost();
}
