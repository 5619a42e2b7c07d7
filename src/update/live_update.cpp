/*
 * Runs the online update check. CheckForUpdate refuses an overlapping check or an offline machine,
 * LoadFromUrl reads the update file through CUrlTextReader into the CXmlDocument member, and the
 * root element's version attribute is compared with this release's. A failure becomes one sentence
 * built around a reason. A newer version leads to OfferDownload, which asks the user and opens
 * either the file's link or the upgrade page. m_bChecking blocks a second check while the read's
 * event loop keeps the window running.
 */
#include "update/live_update.h"

#include <QUrl>

#include <limits>

#include "platform/user_prompt.h"
#include "settings/app_settings.h"
#include "skin/wait_cursor.h"
#include "update/update_texts.h"

namespace {

// Turns a reason into the whole message: the prefix, then for example "the update file is empty",
// then ".".
QString Sentence(const QString& reason) {
    return QString::fromLatin1(kMsgCheckFailedPrefix) + reason + QLatin1Char('.');
}

// "reason (detail)", the network layer's own words in brackets.
QString WithDetail(const char* reason, const QString& detail) {
    return QString::fromLatin1(reason) + QStringLiteral(" (") + detail + QLatin1Char(')');
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Passes only absolute http or https addresses with a host; StrictMode rejects text that QUrl
// would otherwise repair.
bool IsWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

CLiveUpdate::CLiveUpdate(CAppSettings& settings, CUserPrompt& prompt,
                         std::function<bool()> isConnected)
    : m_settings(settings),
      m_prompt(prompt),
      m_isConnected(std::move(isConnected)),
      m_reader(kDefaultUpdateTimeoutMs, kMaxUpdateFileBytes) {}

int CLiveUpdate::LeadingNumber(const QString& text) {
    constexpr int kMax = std::numeric_limits<int>::max();
    int value = 0;
    for (const QChar c : text) {
        if (!IsDigit(c)) break;
        const int digit = c.unicode() - '0';
        // The test runs before multiplying: with value 214748364 and digit 8, (2147483647 - 8) /
        // 10 is 214748363, so the value stays at the maximum instead of overflowing; "21b" gives
        // 21.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

void CLiveUpdate::CheckForUpdate(QWidget* owner) {
    // The read below runs an event loop, so a second request can arrive here while a check is
    // still open.
    if (m_bChecking) {
        m_prompt.Tell(owner, QString::fromLatin1(kMsgCheckRunning));
        return;
    }
    if (!m_isConnected()) {
        m_prompt.Tell(owner, QString::fromLatin1(kMsgNoInternet));
        return;
    }
    // Cleared right after the read and before any message, so a new check can start while the
    // answer is shown.
    m_bChecking = true;
    bool cancelled = false;
    QString failure;
    {
        const CWaitCursor busy(Qt::BusyCursor);  // the window works on meanwhile
        failure = LoadFromUrl(CAppSettings::VendorPageUrl(kUpdateFilePath), &cancelled);
    }
    m_bChecking = false;
    // A cancel ends silently. Its failure text is empty and must not be read as success, so this
    // test comes first.
    if (cancelled) return;
    if (!failure.isEmpty()) {
        m_prompt.Tell(owner, Sentence(failure));
        return;
    }
    // With no name and no position yet, this selects the document's root element, whose attributes
    // hold the version and the link.
    m_document.FindNextElement();
    const QString versionText = QString::fromStdString(m_document.GetAttribute(kAttrVersion));
    const QString downlink = QString::fromStdString(m_document.GetAttribute(kAttrDownlink));
    // A version that does not start with a digit would read as 0 and look current, so it is
    // reported as missing instead.
    if (versionText.isEmpty() || !IsDigit(versionText.front())) {
        m_prompt.Tell(owner, Sentence(QString::fromLatin1(kReasonNoVersion)));
    } else if (LeadingNumber(versionText) <= kThisVersion) {
        m_prompt.Tell(owner, QString::fromLatin1(kMsgUpToDate));
    } else {
        OfferDownload(owner, versionText, downlink);
    }
}

QString CLiveUpdate::LoadFromUrl(const QString& url, bool* cancelled) {
    m_document.Clear();  // a failed load leaves nothing of an earlier one
    // The cancel flag is taken before the Ok test because a cancel also fails Ok, and the caller
    // must tell the two apart.
    const UrlTextResult result = m_reader.Read(QUrl(url));
    *cancelled = result.failure == ReadFailure::Cancelled;
    if (!result.Ok()) return DescribeFailure(result);
    // A file of only blanks is reported as empty, not as unreadable.
    if (result.text.trimmed().isEmpty()) return QString::fromLatin1(kReasonEmptyFile);
    if (!m_document.ParseText(result.text.toStdString())) {
        const QString detail = QString::fromStdString(m_document.GetError());
        return QString::fromLatin1(kReasonNotXml) +
               (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
    }
    return {};
}

QString CLiveUpdate::DescribeFailure(const UrlTextResult& result) const {
    switch (result.failure) {
        case ReadFailure::TimedOut:
            return QString::fromLatin1(kReasonTimedOut);
        case ReadFailure::HttpError:
            // A 404 answer, for example, gives "the update server answered with error 404".
            return QString::fromLatin1(kReasonHttpStatus) + QString::number(result.httpStatus);
        case ReadFailure::TooLarge:
            return QString::fromLatin1(kReasonTooLarge);
        case ReadFailure::Unreachable:
            return WithDetail(kReasonUnreachable, result.networkError);
        case ReadFailure::ConnectionLost:
            return WithDetail(kReasonConnectionLost, result.networkError);
        case ReadFailure::BadAnswer:
            return WithDetail(kReasonBadAnswer, result.networkError);
        case ReadFailure::Cancelled:
        // No reason text: a cancel stays silent, and None is no failure.
        case ReadFailure::None:
            break;
    }
    return {};
}

// The version is shown as major.minor: the first two characters without a leading zero, and
// the last one. Versions up to major 2 come from the file's link when it is a web address;
// everything else goes to the upgrade page.
void CLiveUpdate::OfferDownload(QWidget* owner, const QString& versionText,
                                const QString& downlink) {
    // "021" gives major "2" and minor "1", shown as 2.1; "030" shows as 3.0 and, being above the
    // direct-download limit, goes to the upgrade page.
    QString major = versionText.left(2);
    if (major.startsWith(QLatin1Char('0'))) major = major.mid(1);
    const QString minor = versionText.right(1);
    const QString question = QString::fromLatin1(kMsgNewerVersionPrefix) + major +
                             QLatin1Char('.') + minor + QString::fromLatin1(kMsgNewerVersionSuffix);
    if (!m_prompt.AskYesNo(owner, question)) return;
    // A link that is not an http or https address with a host is never opened; the upgrade page is
    // shown instead.
    if (LeadingNumber(major) <= kLastDirectDownloadMajor && IsWebAddress(downlink))
        m_settings.OpenInBrowser(downlink);
    else
        m_settings.OpenUpgradePage();
}
