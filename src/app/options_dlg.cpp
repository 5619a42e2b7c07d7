#include "app/options_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "settings/app_settings.h"

COptionsDlg::COptionsDlg(CAppSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_pAskReplace(new QCheckBox(QString::fromLatin1(kOptionAskReplace), this)),
      m_pSongNotices(new QCheckBox(QString::fromLatin1(kOptionSongNotices), this)) {
    setWindowTitle(QString::fromLatin1(kOptionsTitle));
    m_pAskReplace->setChecked(settings.GetAskBeforeReplacing());
    m_pSongNotices->setChecked(settings.GetSongNotices());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COptionsDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pAskReplace);
    layout->addWidget(m_pSongNotices);
    layout->addWidget(buttons);
}

void COptionsDlg::accept() {
    m_settings.SetAskBeforeReplacing(m_pAskReplace->isChecked());
    m_settings.SetSongNotices(m_pSongNotices->isChecked());
    QDialog::accept();
}
