#include "guide/guide_download.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr int kCancelPollMs = 100;
constexpr qint64 kReadAheadBytes = 1 << 20;

QString SizeText(qint64 bytes) {
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024))
                                : QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace

bool IsGuideUrl(const QString& source) {
    return source.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           source.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool CGuideDownload::Fetch(const QUrl& url, const QString& path) {
    m_error.clear();
    m_bCancelled = false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = file.errorString();
        return false;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = network.get(request);
    // The network thread reads ahead no further than this: memory stays bounded however fast
    // the server sends and however long this thread takes to write what came.
    reply->setReadBufferSize(kReadAheadBytes);
    QEventLoop loop;
    bool tooLarge = false;
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        if (file.size() + chunk.size() > m_maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        if (file.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 got, qint64 total) {
        if (m_progress) m_progress(got, total > 0 ? total : -1);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
        if (m_cancel != nullptr && m_cancel->load()) {
            m_bCancelled = true;
            reply->abort();
        }
    });
    cancelPoll.start(kCancelPollMs);
    if (!reply->isFinished()) loop.exec();
    cancelPoll.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString networkText = reply->errorString();
    if (!tooLarge && !writeFailed && !m_bCancelled && error == QNetworkReply::NoError) {
        const QByteArray rest = reply->readAll();
        if (file.size() + rest.size() > m_maxBytes)
            tooLarge = true;
        else if (file.write(rest) != rest.size())
            writeFailed = true;
    }
    delete reply;
    if (m_bCancelled) {
        m_error = QStringLiteral("cancelled");
    } else if (tooLarge) {
        m_error = QStringLiteral("the guide is larger than %1").arg(SizeText(m_maxBytes));
    } else if (writeFailed) {
        m_error = QStringLiteral("could not write the download: %1").arg(file.errorString());
    } else if (status >= 400) {
        m_error = QStringLiteral("the server answered HTTP %1").arg(status);
    } else if (error == QNetworkReply::OperationCanceledError ||
               error == QNetworkReply::TimeoutError) {
        m_error = QStringLiteral("no answer for %1 s (timed out)").arg(m_timeoutMs / 1000.0);
    } else if (error == QNetworkReply::RemoteHostClosedError) {
        m_error = QStringLiteral("the server closed or reset the connection before the end");
    } else if (error != QNetworkReply::NoError) {
        m_error = networkText;
    }
    if (m_error.isEmpty() && !file.flush())
        m_error = QStringLiteral("could not write the download: %1").arg(file.errorString());
    return m_error.isEmpty();
}
