/*
 * Downloads one http or https address into a caller's sink with Qt networking, blocking in a local
 * event loop per request. Fetch follows redirects itself, checking each one for loops, count and
 * scheme, and calls FetchOnce for each hop. FetchOnce wires timers and reply signals, discards
 * redirect and error bodies, and streams the rest through CBodyPipeline, which inflates, caps and
 * delivers it. Cancel or an outside flag stops a fetch by aborting the current reply.
 */
#include "platform/download.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

#include "platform/app_identity.h"
#include "platform/gzip_inflater.h"

namespace {

// What Qt's network thread reads ahead of us: memory stays bounded however fast the server
// sends and however slowly the sink takes what came.
constexpr qint64 kReadAheadBytes = 64 * 1024;
constexpr int kCancelPollMs = 100;
constexpr int kMaxRedirects = 10;
// How much of a discarded redirect or error body is read before the reply is aborted.
constexpr qint64 kMaxDiscardedBytes = 256 * 1024;

// The body as it arrives: inflated from its Content-Encoding, inflated again when it is a
// gzip file, counted against the cap, then handed to the sink.
class CBodyPipeline {
public:
    CBodyPipeline(bool encoded, qint64 maxBytes, const CDownload::Sink& sink)
        : m_maxBytes(maxBytes), m_sink(sink) {
        if (encoded) m_encoding = std::make_unique<CGzipInflater>();
    }

    // False when the body must stop: failure() then says why.
    bool Feed(QByteArrayView piece) {
        // Content-Encoding output goes on to Sniff. If the inflater stops, Damaged decides whether
        // that came from bad data or from a stop further down.
        if (m_encoding)
            return m_encoding->Feed(piece, [this](QByteArrayView out) { return Sniff(out); }) ||
                   Damaged(*m_encoding);
        return Sniff(piece);
    }

    bool Finish() {
        // The order matters. Finishing the encoding inflater can still push bytes through Sniff,
        // and the held head is non-empty only when the whole body is under two bytes. The file
        // inflater is finished last, after every byte has reached it.
        if (m_encoding && !m_encoding->Finish()) return Damaged(*m_encoding);
        if (!m_head.isEmpty() && !Deliver(std::exchange(m_head, {}))) return false;
        if (m_file && !m_file->Finish()) return Damaged(*m_file);
        return true;
    }

    DownloadFailure failure() const { return m_failure; }
    QString detail() const { return m_detail; }
    qint64 bytes() const { return m_nBytes; }

private:
    // Holds the first two bytes back until it is known whether they open a gzip file.
    bool Sniff(QByteArrayView piece) {
        if (m_bSniffed) return Deliver(piece);
        m_head += piece;
        if (m_head.size() < 2) return true;
        m_bSniffed = true;
        // From here on every byte goes through the file inflater, so a gzip file reaches the sink
        // inflated.
        if (IsGzipStart(m_head)) m_file = std::make_unique<CGzipInflater>();
        return Deliver(std::exchange(m_head, {}));
    }

    bool Deliver(QByteArrayView piece) {
        if (m_file)
            return m_file->Feed(piece, [this](QByteArrayView out) { return Keep(out); }) ||
                   Damaged(*m_file);
        return Keep(piece);
    }

    bool Keep(QByteArrayView piece) {
        // The cap counts bytes after all inflation and is checked before the piece is counted.
        // With a cap of 100, 90 bytes kept and a 20-byte piece, 110 > 100 fails as TooLarge and
        // none of the piece reaches the sink.
        if (m_nBytes + piece.size() > m_maxBytes) return Fail(DownloadFailure::TooLarge, {});
        m_nBytes += piece.size();
        return m_sink(piece) || Fail(DownloadFailure::WriteFailed, {});
    }

    bool Damaged(const CGzipInflater& inflater) {
        // An inflater that stopped because its output stopped is not damaged.
        if (m_failure == DownloadFailure::None) Fail(DownloadFailure::BadAnswer, inflater.Error());
        return false;
    }

    bool Fail(DownloadFailure failure, const QString& detail) {
        m_failure = failure;
        m_detail = detail;
        return false;
    }

    qint64 m_maxBytes;
    // A reference: the pipeline must not outlive the sink it was built with.
    const CDownload::Sink& m_sink;
    std::unique_ptr<CGzipInflater> m_encoding;
    std::unique_ptr<CGzipInflater> m_file;
    QByteArray m_head;
    bool m_bSniffed = false;
    qint64 m_nBytes = 0;
    DownloadFailure m_failure = DownloadFailure::None;
    QString m_detail;
};

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

DownloadFailure FailureOf(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::RemoteHostClosedError:
            return DownloadFailure::ConnectionLost;
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::UnknownContentError:
            return DownloadFailure::BadAnswer;
        default:
            return DownloadFailure::Unreachable;
    }
}

}  // namespace

bool IsDownloadUrl(const QString& address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString DownloadSizeText(qint64 bytes) {
    // Whole MiB, rounded down: 3000000 gives "2 MiB", and 1048575 gives "1048575 bytes".
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024))
                                : QStringLiteral("%1 bytes").arg(bytes);
}

CDownload::CDownload(int timeoutMs, qint64 maxBytes)
    : m_timeoutMs(timeoutMs), m_maxBytes(maxBytes) {}

CDownload::~CDownload() = default;

void CDownload::Cancel() {
    // The flag stays set, so the check after the loop still sees the cancel once the abort has
    // ended the reply.
    m_bCancelRequested = true;
    if (!m_reply.isNull()) m_reply->abort();
}

bool CDownload::CancelRequested() const {
    return m_bCancelRequested || (m_cancelFlag != nullptr && m_cancelFlag->load());
}

DownloadResult CDownload::FetchBytes(const QUrl& url, QByteArray* body) {
    body->clear();
    return Fetch(url, [body](QByteArrayView piece) {
        body->append(piece);
        return true;
    });
}

DownloadResult CDownload::Fetch(const QUrl& url, const Sink& sink) {
    // Reset first, so a Cancel made before this call does not stop it.
    m_bCancelRequested = false;
    m_bRunning = true;
    QNetworkAccessManager network;
    // FetchOnce uses this manager, so it may run only inside Fetch. The pointer is cleared before
    // the manager goes out of scope.
    m_network = &network;
    QSet<QUrl> visited;
    QUrl current = url;
    DownloadResult result;
    for (int hop = 0;; ++hop) {
        // Comparing normalised addresses makes "/a/../b" and "/b" the same visit.
        visited.insert(current.adjusted(QUrl::NormalizePathSegments));
        QUrl next;
        result = FetchOnce(current, sink, &next);
        if (!result.Ok() || next.isEmpty()) break;
        if (visited.contains(next.adjusted(QUrl::NormalizePathSegments))) {
            result.failure = DownloadFailure::RedirectLoop;
        } else if (hop + 1 > kMaxRedirects) {
            result.failure = DownloadFailure::TooManyRedirects;
        } else if (!IsDownloadUrl(next.toString()) ||
                   (current.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                    next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)) {
            result.failure = DownloadFailure::UnsafeRedirect;
            result.detail = next.toString(QUrl::RemoveUserInfo);
        }
        if (!result.Ok()) break;
        current = next;
    }
    m_network = nullptr;
    m_bRunning = false;
    return result;
}

DownloadResult CDownload::FetchOnce(const QUrl& url, const Sink& sink, QUrl* redirect) {
    QNetworkRequest request(url);
    // Manual redirects let Fetch see each target and apply its own checks, instead of Qt following
    // them.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kAppName));
    // Asking for compression ourselves keeps Qt from inflating it: we inflate within the cap.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    std::unique_ptr<QNetworkReply> reply(m_network->get(request));
    reply->setReadBufferSize(kReadAheadBytes);

    DownloadResult result;
    result.finalUrl = url;
    std::optional<CBodyPipeline> body;
    bool discard = false;
    qint64 discarded = 0;
    bool headersCame = false;
    QEventLoop loop;
    // Aborting ends the reply, and its finished signal quits the loop, so every stop leaves
    // through the same exit.
    const auto stop = [&](DownloadFailure failure, const QString& detail = {}) {
        result.failure = failure;
        result.detail = detail;
        reply->abort();
    };

    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, &loop, [&] {
        // The stall timer is restarted by the headers and by each arrival of data. It ends as
        // Stalled once headers have come, and as TimedOut before then.
        stop(headersCame ? DownloadFailure::Stalled : DownloadFailure::TimedOut);
    });
    QTimer total;
    total.setSingleShot(true);
    QObject::connect(&total, &QTimer::timeout, &loop, [&] { stop(DownloadFailure::TimedOut); });
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
        if (CancelRequested()) stop(DownloadFailure::Cancelled);
    });

    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        if (headersCame) return;
        headersCame = true;
        stall.start(m_timeoutMs);
        result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = reply->rawHeader("Content-Type");
        // Neither a redirect's body nor an error page is kept.
        if (IsRedirect(result.httpStatus) || result.httpStatus >= 400) {
            discard = true;
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An announced length over the cap stops the fetch before any body is read.
        if (length.isValid() && length.toLongLong() > m_maxBytes)
            return stop(DownloadFailure::TooLarge);
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        const bool encoded = encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate";
        // Empty and identity mean a plain body; any other encoding cannot be decoded here.
        if (!encoded && !encoding.isEmpty() && encoding != "identity") {
            return stop(
                DownloadFailure::BadAnswer,
                QStringLiteral("unknown content encoding %1").arg(QString::fromLatin1(encoding)));
        }
        body.emplace(encoded, m_maxBytes, sink);
    });
    const auto take = [&] {
        while (reply->bytesAvailable() > 0 && result.Ok()) {
            const QByteArray piece = reply->read(kReadAheadBytes);
            if (discard) {
                // Qt ends a short one by itself; an endless error page ends here.
                discarded += piece.size();
                // Aborting here sets no failure, so the status checks after the loop still report
                // the redirect or HTTP error.
                if (discarded > kMaxDiscardedBytes) reply->abort();
            } else if (body && !body->Feed(piece)) {
                stop(body->failure(), body->detail());
            }
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        stall.start(m_timeoutMs);
        take();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 got, qint64 size) {
                         // A size of 0 or less from Qt is passed on as -1, meaning unknown.
                         // Discarded bodies report no progress.
                         if (m_progress && !discard) m_progress(got, size > 0 ? size : -1);
                     });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    stall.start(m_timeoutMs);
    if (m_totalTimeoutMs > 0) total.start(m_totalTimeoutMs);
    cancelPoll.start(kCancelPollMs);
    m_reply = reply.get();
    // Skipped for a reply that has already finished, rather than waiting on the timers.
    if (!reply->isFinished()) loop.exec();
    m_reply = nullptr;
    // Cancel's abort shows up as a reply error; this makes it read as Cancelled rather than
    // Unreachable.
    if (m_bCancelRequested && result.Ok()) result.failure = DownloadFailure::Cancelled;
    if (!result.Ok()) return result;

    if (result.httpStatus == 0)
        result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (IsRedirect(result.httpStatus)) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        // A redirect without a target is not followed and goes on to the checks below.
        if (!target.isEmpty()) {
            *redirect = url.resolved(target);
            return result;
        }
    }
    // The error status is checked before the reply's error, so an aborted error page still reports
    // its HTTP status.
    if (result.httpStatus >= 400) {
        result.failure = DownloadFailure::HttpError;
        result.detail = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        result.failure = FailureOf(reply->error());
        result.detail = reply->errorString();
        return result;
    }
    if (!body) body.emplace(false, m_maxBytes, sink);  // no headers signal: a local answer
    // Bytes still buffered when the reply finished are fed to the pipeline before it is finished.
    take();
    if (result.Ok() && !body->Finish()) {
        result.failure = body->failure();
        result.detail = body->detail();
    }
    result.bytes = body->bytes();
    return result;
}

QString DownloadFailureText(const DownloadResult& result, const CDownload& download,
                            const QString& what) {
    // The timeout in seconds: 15000 ms gives "15", and 2500 ms gives "2.5".
    const QString seconds = QString::number(download.TimeoutMs() / 1000.0);
    const QString detail =
        result.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(result.detail);
    switch (result.failure) {
        case DownloadFailure::None:
            return {};
        case DownloadFailure::Cancelled:
            return QStringLiteral("cancelled");
        case DownloadFailure::TimedOut:
            return QStringLiteral("no answer for %1 s (timed out)").arg(seconds);
        case DownloadFailure::Stalled:
            return QStringLiteral("no data for %1 s (the connection stalled)").arg(seconds);
        case DownloadFailure::Unreachable:
            return QStringLiteral("the server could not be reached") + detail;
        case DownloadFailure::ConnectionLost:
            return QStringLiteral("the server closed or reset the connection before the end");
        case DownloadFailure::BadAnswer:
            return QStringLiteral("the answer could not be decoded") + detail;
        case DownloadFailure::HttpError:
            if (result.httpStatus == 401 || result.httpStatus == 403) {
                return QStringLiteral(
                           "the server answered HTTP %1 (the address needs a login, "
                           "or is closed to this program)")
                    .arg(result.httpStatus);
            }
            return QStringLiteral("the server answered HTTP %1").arg(result.httpStatus);
        case DownloadFailure::TooLarge:
            return QStringLiteral("%1 is larger than %2")
                .arg(what, DownloadSizeText(download.MaxBytes()));
        case DownloadFailure::RedirectLoop:
            return QStringLiteral("the address redirects in a loop");
        case DownloadFailure::TooManyRedirects:
            return QStringLiteral("the address redirects more than %1 times").arg(kMaxRedirects);
        case DownloadFailure::UnsafeRedirect:
            return QStringLiteral("the address redirects to a less safe address") + detail;
        case DownloadFailure::WriteFailed:
            return QStringLiteral("could not write the download") + detail;
    }
    return {};
}
