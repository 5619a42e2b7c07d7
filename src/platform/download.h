#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// Why a download gave no body. Stalled: data stopped coming in the middle of the body;
// ConnectionLost: the server closed or reset the connection before the end; BadAnswer: the
// answer broke HTTP or its compression.
enum class DownloadFailure {
    None,
    Cancelled,
    TimedOut,
    Stalled,
    Unreachable,
    ConnectionLost,
    BadAnswer,
    HttpError,
    TooLarge,
    RedirectLoop,
    TooManyRedirects,
    UnsafeRedirect,
    WriteFailed
};

struct DownloadResult {
    DownloadFailure failure = DownloadFailure::None;
    int httpStatus = 0;
    QString detail;          // the network layer's words, or what is damaged
    QUrl finalUrl;           // after redirects
    QByteArray contentType;  // as the server named it, e.g. "text/html; charset=utf-8"
    qint64 bytes = 0;        // inflated body bytes handed to the sink
    bool Ok() const { return failure == DownloadFailure::None; }
};

// The one way the program fetches a file over http or https: a time-out (no answer, or no data
// for that long; optionally also a limit on the whole download), a size cap on the bytes after
// inflating, redirects followed by us (a loop, too many, or a step down from https to http
// end it), gzip and deflate `Content-Encoding` and gzip files inflated by us as the bytes
// arrive (a small compressed bomb stops at the cap), an answer whose Content-Length already
// exceeds the cap refused before any byte is kept, a cancel flag, progress. It waits in a
// local event loop, so it runs on any thread that may have one; the window keeps painting.
class CDownload {
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;  // total -1: unknown
    // Takes each piece of the inflated body; false stops the download (WriteFailed).
    using Sink = std::function<bool(QByteArrayView piece)>;

    CDownload(int timeoutMs, qint64 maxBytes);
    ~CDownload();
    CDownload(const CDownload&) = delete;
    CDownload& operator=(const CDownload&) = delete;

    void SetTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }
    // The whole download ends after this long, however the data comes (0: no such limit).
    void SetTotalTimeoutMs(int totalMs) { m_totalTimeoutMs = totalMs; }
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancelFlag = cancel; }
    qint64 MaxBytes() const { return m_maxBytes; }
    int TimeoutMs() const { return m_timeoutMs; }

    DownloadResult Fetch(const QUrl& url, const Sink& sink);
    // The body in memory (bounded by the cap).
    DownloadResult FetchBytes(const QUrl& url, QByteArray* body);

    // Ends a download under way from the thread running it (a slot of its event loop); it then
    // reports Cancelled.
    void Cancel();
    bool IsRunning() const { return m_bRunning; }

private:
    DownloadResult FetchOnce(const QUrl& url, const Sink& sink, QUrl* redirect);
    bool CancelRequested() const;

    int m_timeoutMs;
    int m_totalTimeoutMs = 0;
    qint64 m_maxBytes;
    Progress m_progress;
    const std::atomic<bool>* m_cancelFlag = nullptr;
    bool m_bCancelRequested = false;
    bool m_bRunning = false;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};

// True for the http and https addresses CDownload fetches.
bool IsDownloadUrl(const QString& address);

// "12 MiB" / "800 bytes".
QString DownloadSizeText(qint64 bytes);

// Why a download failed, in words for a message ("the server answered HTTP 404 (Not Found)",
// "no data came for 30 s (the connection stalled)"); `what` names the file ("the playlist").
QString DownloadFailureText(const DownloadResult& result, const CDownload& download,
                            const QString& what);
