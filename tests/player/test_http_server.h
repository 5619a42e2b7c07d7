#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP/1.1 server on 127.0.0.1 that runs on the test's event loop.
//   /media/<name>  the file <name> from the folder given (byte ranges honoured)
//   /stall/<name>  the headers and the first few kilobytes of that file, then silence
//   /stall-half/<name>  the headers and the first half of that file, then silence
//   anything else  404 Not Found
class CTestHttpServer final : public QTcpServer {
    Q_OBJECT

public:
    explicit CTestHttpServer(const QString& folder);

    bool Start();
    QString Url(const QString& path) const;  // "http://127.0.0.1:<port>" + path

private:
    void Accept();
    void Serve(QTcpSocket* socket);

    QString m_folder;
    QList<QPointer<QTcpSocket>> m_stalled;
};

// A local port on which nothing listens.
quint16 UnusedPort();
