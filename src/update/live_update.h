#pragma once

#include <QString>

#include <functional>

#include "update/url_text_reader.h"
#include "update/xml_document.h"

class CAppSettings;
class CUserPrompt;
class QWidget;

// Asks the vendor's site whether a newer version exists: reads the update file, compares its
// version with this release's, and on the user's wish opens the download in the browser.
class CLiveUpdate {
public:
    // settings and prompt must outlive the check; isConnected tells whether the machine is
    // online at all.
    CLiveUpdate(CAppSettings& settings, CUserPrompt& prompt, std::function<bool()> isConnected);

    // The whole check, with its messages. The window stays responsive while the file is read,
    // under the busy cursor; a second call during a check says that one is under way.
    void CheckForUpdate(QWidget* owner);
    // Ends a check under way without a message (the window is closing).
    void Cancel() { m_reader.Cancel(); }
    bool IsChecking() const { return m_bChecking; }

    void SetTimeoutMs(int timeoutMs) { m_reader.SetTimeoutMs(timeoutMs); }
    const CXmlDocument& Document() const { return m_document; }

    // The version text's leading decimal digits as a number, saturated at the int range (so
    // a 40-digit version is simply large); 0 when it starts with no digit.
    static int LeadingNumber(const QString& text);

private:
    // Reads and indexes the update file; an empty text when it worked, else why not.
    QString LoadFromUrl(const QString& url, bool* cancelled);
    QString DescribeFailure(const UrlTextResult& result) const;
    void OfferDownload(QWidget* owner, const QString& versionText, const QString& downlink);

    CAppSettings& m_settings;
    CUserPrompt& m_prompt;
    std::function<bool()> m_isConnected;
    CUrlTextReader m_reader;
    CXmlDocument m_document;
    bool m_bChecking = false;
};
