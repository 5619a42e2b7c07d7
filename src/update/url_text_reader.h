#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "platform/download.h"

// Why a read did not give a text: ConnectionLost when the server closed or reset the
// connection before the answer was complete, BadAnswer when the answer broke HTTP or its
// content encoding (a damaged gzip body).
enum class ReadFailure {
    None,
    Cancelled,
    TimedOut,
    Unreachable,
    ConnectionLost,
    BadAnswer,
    HttpError,
    TooLarge
};

struct UrlTextResult {
    ReadFailure failure = ReadFailure::None;
    QByteArray text;  // line ends as "\n"
    int httpStatus = 0;
    QString networkError;  // the network layer's description of a network failure
    bool Ok() const { return failure == ReadFailure::None; }
};

// Reads a small text resource over http or https through the program's one bounded download.
// The read waits in a local event loop, so the window goes on painting and answering while it
// runs; it ends at the latest after the time-out, and reads no more than the size limit
// (counted on the inflated text).
class CUrlTextReader {
public:
    CUrlTextReader(int timeoutMs, qint64 maxBytes);

    void SetTimeoutMs(int timeoutMs);
    UrlTextResult Read(const QUrl& url);
    // Ends a read under way; it then reports Cancelled.
    void Cancel();
    bool IsReading() const { return m_download.IsRunning(); }

private:
    CDownload m_download;
};
