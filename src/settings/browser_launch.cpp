/*
 * Supplies the vendor's site and mail addresses, and opens URLs and mail links through the
 * launcher. When nothing on the desktop takes a link, the user is told through the prompt. The
 * site comes from an environment variable when that names a usable web site, otherwise from the
 * host set in the build configuration.
 */
#include "settings/browser_launch.h"

#include <QUrl>

#include <cstdlib>

#include "platform/launcher.h"
#include "platform/user_prompt.h"
#include "settings/settings_constants.h"

#if !defined(ZENTAVO_VENDOR_HOST) || !defined(ZENTAVO_SUPPORT_MAIL) || !defined(ZENTAVO_SALES_MAIL)
#error "the vendor's host and mail addresses come from the build configuration"
#endif

QString VendorSiteUrl() {
    // An unset variable gives an empty text, which has no scheme and so falls through to the
    // built-in host below.
    const QUrl site(QString::fromLocal8Bit(std::getenv(kVendorUrlVariable)).trimmed());
    const bool web =
        site.scheme() == QLatin1String("http") || site.scheme() == QLatin1String("https");
    if (site.isValid() && web && !site.host().isEmpty()) {
        return site.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                             QUrl::RemoveFragment);
    }
    return QStringLiteral("https://") + QStringLiteral(ZENTAVO_VENDOR_HOST);
}

QString SupportMailAddress() {
    return QStringLiteral(ZENTAVO_SUPPORT_MAIL);
}

QString SalesMailAddress() {
    return QStringLiteral(ZENTAVO_SALES_MAIL);
}

bool OpenWithDefaultBrowser(CLauncher& launcher, CUserPrompt& prompt, const QString& url,
                            QWidget* owner) {
    if (launcher.Open(QUrl(url))) return true;
    prompt.Tell(owner, QString::fromLatin1(kMsgNoBrowser));
    return false;
}

bool OpenMailTo(CLauncher& launcher, CUserPrompt& prompt, const QString& recipient,
                QWidget* owner) {
    if (launcher.Open(QUrl(QString::fromLatin1(kMailToPrefix) + recipient))) return true;
    prompt.Tell(owner, QString::fromLatin1(kMsgNoMailProgram));
    return false;
}
