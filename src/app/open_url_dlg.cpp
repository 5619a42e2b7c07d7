/*
 * Builds the Open URL dialog in code, with an explanation, a labelled address field and OK/Cancel.
 * It keeps OK from closing while the field is empty, so GetURL holds text only after an accepted
 * close.
 */
#include "app/open_url_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "platform/user_prompt.h"

namespace {

// 235 by 97 dialog units of the reference font.
constexpr QSize kSize{235 * 6 / 4, 97 * 13 / 8};

}  // namespace

COpenURLDlg::COpenURLDlg(CUserPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_pAddress(new QLineEdit(this)) {
    setWindowTitle(QString::fromLatin1(kOpenUrlTitle));
    resize(kSize);

    auto* explanation = new QLabel(QString::fromLatin1(kOpenUrlExplanation), this);
    explanation->setWordWrap(true);
    explanation->setTextFormat(Qt::PlainText);
    auto* label = new QLabel(QString::fromLatin1(kOpenUrlLabel), this);
    // A mnemonic in the label moves the focus to the field.
    label->setBuddy(m_pAddress);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COpenURLDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COpenURLDlg::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_pAddress, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(buttons);
    // Set before the dialog is shown, so typing goes straight into the field.
    m_pAddress->setFocus();
}

void COpenURLDlg::accept() {
    const QString text = m_pAddress->text();
    // Text of only blanks is not empty and is accepted as typed.
    if (text.isEmpty()) {
        m_prompt.Tell(this, QString::fromLatin1(kMsgEnterUrl));
        m_pAddress->setFocus();
        return;
    }
    // Set only on an accepted close; after Cancel, GetURL of a new dialog is still empty.
    m_url = text;
    QDialog::accept();
}
