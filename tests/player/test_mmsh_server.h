#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

// A tiny MMS-over-HTTP (MMSH) server on 127.0.0.1 that runs on the test's event loop. Every
// request gets the ASF file given, cut as a Windows Media server sends it: the header (up to
// the data object's own header) in a $H chunk, each data packet in a $D chunk, then $E.
class CTestMmshServer final : public QTcpServer {
public:
    explicit CTestMmshServer(const QString& asfPath);

    // False when the file is no ASF file this server can cut, or no port could be had.
    bool Start();
    QString Url() const;  // "mms://127.0.0.1:<port>/live"
    int Requests() const { return m_nRequests; }

private:
    void Accept();
    QByteArray Response() const;

    QString m_asfPath;
    QByteArray m_header;          // header object and the data object's header
    QList<QByteArray> m_packets;  // the data packets
    int m_nRequests = 0;
};
