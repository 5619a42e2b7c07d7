/*
 * Adapts CDownload to reading small text files. Its failures are folded into the fewer ReadFailure
 * kinds, and the network layer's description is attached where it helps. A successful body comes
 * back with CRLF line ends turned into newlines.
 */
#include "update/url_text_reader.h"

namespace {

ReadFailure FailureOf(DownloadFailure failure) {
    switch (failure) {
        case DownloadFailure::None:
            return ReadFailure::None;
        case DownloadFailure::Cancelled:
            return ReadFailure::Cancelled;
        case DownloadFailure::TimedOut:
        // A stalled transfer is reported as a time-out.
        case DownloadFailure::Stalled:
            return ReadFailure::TimedOut;
        case DownloadFailure::ConnectionLost:
            return ReadFailure::ConnectionLost;
        case DownloadFailure::BadAnswer:
            return ReadFailure::BadAnswer;
        case DownloadFailure::HttpError:
            return ReadFailure::HttpError;
        case DownloadFailure::TooLarge:
            return ReadFailure::TooLarge;
        case DownloadFailure::Unreachable:
        // Redirect problems and write failures all read as an unreachable server.
        case DownloadFailure::RedirectLoop:
        case DownloadFailure::TooManyRedirects:
        case DownloadFailure::UnsafeRedirect:
        case DownloadFailure::WriteFailed:
            return ReadFailure::Unreachable;
    }
    // Reached only for a value the switch does not list.
    return ReadFailure::Unreachable;
}

}  // namespace

CUrlTextReader::CUrlTextReader(int timeoutMs, qint64 maxBytes) : m_download(timeoutMs, maxBytes) {
    // Also set as the total time-out, so the read as a whole ends within timeoutMs.
    m_download.SetTotalTimeoutMs(timeoutMs);
}

void CUrlTextReader::SetTimeoutMs(int timeoutMs) {
    m_download.SetTimeoutMs(timeoutMs);
    m_download.SetTotalTimeoutMs(timeoutMs);
}

UrlTextResult CUrlTextReader::Read(const QUrl& url) {
    QByteArray body;
    const DownloadResult download = m_download.FetchBytes(url, &body);
    UrlTextResult result;
    result.httpStatus = download.httpStatus;
    result.failure = FailureOf(download.failure);
    if (download.failure == DownloadFailure::Unreachable ||
        download.failure == DownloadFailure::ConnectionLost ||
        download.failure == DownloadFailure::BadAnswer) {
        // These three kinds carry the network layer's own detail; the other kinds folded into
        // Unreachable get their text from DownloadFailureText.
        result.networkError = download.detail;
    } else if (result.failure == ReadFailure::Unreachable) {
        result.networkError = DownloadFailureText(download, m_download, QString());
    }
    // Only a successful read has a text.
    if (result.Ok()) result.text = body.replace("\r\n", "\n");
    return result;
}

void CUrlTextReader::Cancel() {
    m_download.Cancel();
}
