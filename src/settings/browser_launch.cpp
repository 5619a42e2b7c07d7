#include "settings/browser_launch.h"

#include <QUrl>

#include "platform/launcher.h"
#include "platform/user_prompt.h"
#include "settings/settings_constants.h"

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
