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
//   /redirect/<path>  302 Found, to /<path> ("/redirect/icy/a.mp3" leads to "/icy/a.mp3")
//   /icy/<name>  an endless Icecast-style stream of that mp3 file, played in a loop, with
//                `StreamTitle` metadata every kIcyMetaInt bytes for a client that asks for it
//                (a new title every kIcyTitleSeconds)
//   anything else  404 Not Found
// <name> may name a file in a subfolder ("hls/index.m3u8").
inline constexpr int kIcyMetaInt = 8192;
inline constexpr int kIcyTitleSeconds = 4;

// The title an /icy/ stream sends `seconds` after it started: "Test Artist - Song N".
QString IcyTitleAt(qint64 seconds);

class CTestHttpServer final : public QTcpServer {
    Q_OBJECT

public:
    explicit CTestHttpServer(const QString& folder);

    bool Start();
    QString Url(const QString& path) const;  // "http://127.0.0.1:<port>" + path

private:
    void Accept();
    void Serve(QTcpSocket* socket);
    void StartIcyStream(QTcpSocket* socket, const QString& path, bool withMetadata);

    QString m_folder;
    QList<QPointer<QTcpSocket>> m_stalled;
};

// A local port on which nothing listens.
quint16 UnusedPort();
