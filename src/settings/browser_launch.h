#pragma once

#include <QString>

class CLauncher;
class CUserPrompt;
class QWidget;

// The vendor's web site, scheme and host without a trailing "/": "https://" + the host the
// build was configured with, unless the environment variable ZENTAVO_VENDOR_URL names another
// http or https site (such as "http://127.0.0.1:8123", for tests and mirrors).
QString VendorSiteUrl();

// The addresses the About window offers for support and sales (set when the program is built).
QString SupportMailAddress();
QString SalesMailAddress();

// Opens the URL with the program the desktop associates with it; when there is none, tells
// the user "We are unable to locate your default browser." and returns false.
bool OpenWithDefaultBrowser(CLauncher& launcher, CUserPrompt& prompt, const QString& url,
                            QWidget* owner = nullptr);

// Opens "mailto:" + recipient the same way; when no mail program takes it, tells the user
// "We are unable to locate your default e-mail program." and returns false.
bool OpenMailTo(CLauncher& launcher, CUserPrompt& prompt, const QString& recipient,
                QWidget* owner = nullptr);
