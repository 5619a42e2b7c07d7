#include "update/url_text_reader.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

#include "platform/app_identity.h"

CUrlTextReader::CUrlTextReader(int timeoutMs, qint64 maxBytes)
    : m_timeoutMs(timeoutMs), m_maxBytes(maxBytes) {}

UrlTextResult CUrlTextReader::Read(const QUrl& url) {
    QNetworkRequest request(url);
    // Redirects may not step down from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kAppName));
    m_bCancelled = false;
    // Deleted here, after it has finished: no signal of it can reach the locals below later.
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    m_reply = reply.get();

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
        body += reply->readAll();
        if (body.size() <= m_maxBytes) return;
        tooLarge = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeoutMs);
    if (!reply->isFinished()) loop.exec();
    m_reply = nullptr;
    if (!tooLarge && reply->isOpen()) body += reply->readAll();
    return Outcome(*reply, std::move(body), timedOut, tooLarge);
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
        result.failure = ReadFailure::Unreachable;
        result.networkError = reply.errorString();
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
