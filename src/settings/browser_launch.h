#pragma once

#include <QString>

class CLauncher;
class CUserPrompt;
class QWidget;

// Opens the URL with the program the desktop associates with it; when there is none, tells
// the user "We are unable to locate your default browser." and returns false.
bool OpenWithDefaultBrowser(CLauncher& launcher, CUserPrompt& prompt, const QString& url,
                            QWidget* owner = nullptr);

// Opens "mailto:" + recipient the same way; when no mail program takes it, tells the user
// "We are unable to locate your default e-mail program." and returns false.
bool OpenMailTo(CLauncher& launcher, CUserPrompt& prompt, const QString& recipient,
                QWidget* owner = nullptr);
