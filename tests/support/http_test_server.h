#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// An HTTP server on 127.0.0.1 for download tests, answering each path as the test set it
// (404 for paths it did not). It runs on the test's event loop.
class CHttpTestServer {
public:
    // Set for this path, an answer serves every path that has none of its own.
    static inline const QString kAnyPath = QStringLiteral("*");

    CHttpTestServer();

    bool Start();
    QString Url(const QString& path = QString()) const;  // "http://127.0.0.1:<port><path>"

    // A complete answer with a Content-Length; extra header lines end with "\r\n".
    void Answer(const QString& path, int status, const QByteArray& body,
                const QByteArray& extraHeaders = "Content-Type: text/plain\r\n");
    // These bytes as they are: status line, header lines and body; then the connection closes.
    void AnswerRaw(const QString& path, const QByteArray& response);
    void Redirect(const QString& path, const QString& target, int status = 302);
    // A chunked body that never ends: a new chunk each time the last one has left.
    void AnswerEndlessly(const QString& path);
    // Sends these bytes, then resets the connection (TCP RST).
    void ResetAfter(const QString& path, const QByteArray& start);
    // Sends these bytes, then holds the connection open without another byte.
    void StallAfter(const QString& path, const QByteArray& start);
    // Takes the request and never answers.
    void StaySilent(const QString& path) { StallAfter(path, {}); }
    // Stops listening: the address then refuses connections.
    void Stop() { m_server.close(); }

    qint64 EndlessBytesSent() const { return m_nEndlessBytes; }
    QStringList Paths() const { return m_paths; }  // requested so far, in order

private:
    enum class Mode { Answer, Endless, Reset, Stall };
    struct Route {
        Mode mode = Mode::Answer;
        QByteArray bytes;
    };

    void Serve(QTcpSocket* socket);
    void SendChunk(QTcpSocket* socket);

    QTcpServer m_server;
    quint16 m_nPort = 0;
    QHash<QString, Route> m_routes;
    qint64 m_nEndlessBytes = 0;
    QStringList m_paths;
    QList<QPointer<QTcpSocket>> m_held;
};
