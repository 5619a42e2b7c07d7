/*
 * Streams a download into a file through CDownload, passing on this object's time-out, size bound,
 * progress callback and cancel flag. It then turns the result into an error text and a cancelled
 * flag.
 */
#include "guide/guide_download.h"

#include <QFile>

#include "platform/download.h"

bool IsGuideUrl(const QString& source) {
    return IsDownloadUrl(source);
}

bool CGuideDownload::Fetch(const QUrl& url, const QString& path) {
    // Clearing first makes ErrorText and Cancelled describe this call only.
    m_error.clear();
    m_bCancelled = false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = file.errorString();
        return false;
    }
    CDownload download(m_timeoutMs, m_maxBytes);
    download.SetProgress(m_progress);
    download.SetCancelFlag(m_cancel);
    DownloadResult result = download.Fetch(url, [&file](QByteArrayView piece) {
        // A short write makes the sink return false.
        return file.write(piece.data(), piece.size()) == piece.size();
    });
    // Data can still sit in QFile's buffer, so a failing flush counts as a write failure, and its
    // detail comes from the file.
    if (result.Ok() && !file.flush()) result.failure = DownloadFailure::WriteFailed;
    if (result.failure == DownloadFailure::WriteFailed) result.detail = file.errorString();
    m_bCancelled = result.failure == DownloadFailure::Cancelled;
    m_error = DownloadFailureText(result, download, QStringLiteral("the guide"));
    return result.Ok();
}
