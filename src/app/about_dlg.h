#pragma once

#include <QDialog>

class CLauncher;
class CTextLabel;
class CUserPrompt;

// The About window: product name, version, and links to the support and sales mail addresses
// and to the vendor's web site, opened with the programs the desktop associates with them.
class CAboutDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 216;
    // Control ids of the three links.
    static constexpr int kSupportLinkId = 1;
    static constexpr int kSalesLinkId = 2;
    static constexpr int kWebsiteLinkId = 3;

    CAboutDlg(CUserPrompt& prompt, CLauncher& launcher, QWidget* parent = nullptr);

    CTextLabel* Link(int id) const;

private:
    CTextLabel* AddLink(const QString& text, int id);
    void OnLink(int id);

    CUserPrompt& m_prompt;
    CLauncher& m_launcher;
    CTextLabel* m_pLinks[3] = {};
};
