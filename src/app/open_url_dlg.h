#pragma once

#include <QDialog>
#include <QString>

class CUserPrompt;
class QLineEdit;

// Asks for a stream address or a path to play. OK with an empty field says so and keeps the
// dialog open; otherwise the text is kept for GetURL() after the dialog has closed.
class COpenURLDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 217;
    static constexpr int kAddressFieldId = 1030;

    explicit COpenURLDlg(CUserPrompt& prompt, QWidget* parent = nullptr);

    QString GetURL() const { return m_url; }
    QLineEdit* AddressField() const { return m_pAddress; }

    void accept() override;

private:
    CUserPrompt& m_prompt;
    QLineEdit* m_pAddress;
    QString m_url;
};
