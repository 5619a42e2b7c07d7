#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// An HTTP server on 127.0.0.1 that gives every request the same answer, or none at all. It
// runs on the test's event loop.
class CUpdateServer {
public:
    CUpdateServer();

    bool Start();
    QString Url() const;  // "http://127.0.0.1:<port>"

    void Answer(int status, const QByteArray& body);
    // Answers with these bytes as they are: status line, header lines and body.
    void AnswerRaw(const QByteArray& response);
    // A chunked body that never ends: a new chunk each time the last one has left.
    void AnswerEndlessly();
    // Sends the start of an answer, then resets the connection (TCP RST).
    void ResetAfter(const QByteArray& start);
    // Accepts connections and reads requests, but never answers.
    void StaySilent() { m_mode = Mode::Silent; }
    // Body bytes sent by AnswerEndlessly so far.
    qint64 EndlessBytesSent() const { return m_nEndlessBytes; }
    // The paths requested so far.
    QStringList Paths() const { return m_paths; }

private:
    enum class Mode { Answer, Silent, Endless, Reset };

    void Serve(QTcpSocket* socket);
    void SendChunk(QTcpSocket* socket);

    QTcpServer m_server;
    Mode m_mode = Mode::Answer;
    QByteArray m_response;
    qint64 m_nEndlessBytes = 0;
    QStringList m_paths;
    QList<QPointer<QTcpSocket>> m_held;
};
