#pragma once

#include <QProcess>
#include <QString>

// A folder served over HTTP on 127.0.0.1 by a process of its own (python3 -m http.server, on a
// port the system picks), so that it answers while the test or benchmark itself waits in
// blocking calls. A query in an address is ignored: "/a.m3u8?utc=1" is the file a.m3u8.
class CFolderServer {
public:
    CFolderServer() = default;
    ~CFolderServer();
    CFolderServer(const CFolderServer&) = delete;
    CFolderServer& operator=(const CFolderServer&) = delete;

    // True once the server listens.
    bool Start(const QString& folder);
    // "http://127.0.0.1:<port>" + path.
    QString Url(const QString& path) const;

private:
    QProcess m_server;
    int m_port = 0;
};
