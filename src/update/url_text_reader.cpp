#include "update/url_text_reader.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

#include "platform/app_identity.h"

namespace {

// What Qt reads ahead of the reader.
constexpr qint64 kReadBufferBytes = 64 * 1024;

ReadFailure FailureOf(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::RemoteHostClosedError:
            return ReadFailure::ConnectionLost;
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::UnknownContentError:  // a compressed body that does not inflate
            return ReadFailure::BadAnswer;
        default:
            return ReadFailure::Unreachable;
    }
}

}  // namespace

CUrlTextReader::CUrlTextReader(int timeoutMs, qint64 maxBytes)
    : m_timeoutMs(timeoutMs), m_maxBytes(maxBytes) {}

UrlTextResult CUrlTextReader::Read(const QUrl& url) {
    QNetworkRequest request(url);
    // Redirects may not step down from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kAppName));
    // The size limit below applies to the inflated text as it arrives; Qt's own ratio check
    // would call a small file that inflates well "damaged".
    request.setDecompressedSafetyCheckThreshold(-1);
    m_bCancelled = false;
    // Deleted here, after it has finished: no signal of it can reach the locals below later.
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    m_reply = reply.get();
    // Qt's network thread stops reading from the server while this much waits unread, so a
    // body that never ends is never held beyond the size limit.
    reply->setReadBufferSize(kReadBufferBytes);

    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (ReadUpToLimit(*reply, body)) return;
        tooLarge = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeoutMs);
    if (!reply->isFinished()) loop.exec();
    m_reply = nullptr;
    if (!tooLarge && reply->isOpen()) tooLarge = !ReadUpToLimit(*reply, body);
    return Outcome(*reply, std::move(body), timedOut, tooLarge);
}

bool CUrlTextReader::ReadUpToLimit(QNetworkReply& reply, QByteArray& body) const {
    // One byte past the limit tells a body that is too large from one that just fits.
    while (reply.bytesAvailable() > 0 && body.size() <= m_maxBytes)
        body += reply.read(m_maxBytes + 1 - body.size());
    return body.size() <= m_maxBytes;
}

UrlTextResult CUrlTextReader::Outcome(QNetworkReply& reply, QByteArray body, bool timedOut,
                                      bool tooLarge) {
    UrlTextResult result;
    result.httpStatus = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_bCancelled) {
        result.failure = ReadFailure::Cancelled;
    } else if (tooLarge || body.size() > m_maxBytes) {
        result.failure = ReadFailure::TooLarge;
    } else if (timedOut) {
        result.failure = ReadFailure::TimedOut;
    } else if (result.httpStatus >= 400) {
        result.failure = ReadFailure::HttpError;
    } else if (reply.error() != QNetworkReply::NoError) {
        result.failure = FailureOf(reply.error());
        result.networkError = reply.errorString();
        // Qt names no cause for a body that does not inflate: the encoding is the cause.
        const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
        if (reply.error() == QNetworkReply::UnknownContentError && !encoding.isEmpty())
            result.networkError = QStringLiteral("damaged %1 data").arg(QLatin1String(encoding));
    } else {
        result.text = body.replace("\r\n", "\n");
    }
    return result;
}

void CUrlTextReader::Cancel() {
    if (m_reply.isNull()) return;
    m_bCancelled = true;
    m_reply->abort();
}
