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
    // Accepts connections and reads requests, but never answers.
    void StaySilent() { m_bSilent = true; }
    // The paths requested so far.
    QStringList Paths() const { return m_paths; }

private:
    void Serve(QTcpSocket* socket);

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    bool m_bSilent = false;
    QStringList m_paths;
    QList<QPointer<QTcpSocket>> m_held;
};
