/*
 * Shows the settings the user may change and writes them back only on OK. The constructor reads
 * each value from CAppSettings into a check box or spin box. accept copies all of them back before
 * closing, and Cancel closes without touching the settings.
 */
#include "app/options_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/app_texts.h"
#include "settings/app_settings.h"

namespace {

// A day of minutes and 64 GiB: more than any disk keeps for a stream.
constexpr int kMostTimeShiftMinutes = 24 * 60;
constexpr int kMostTimeShiftMiB = 64 * 1024;

// The range is set before the value, so a stored value outside 0..most is clamped. A stored 2000
// minutes shows as 1440, and OK writes back 1440.
QSpinBox* NewLimitBox(int most, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, most);
    box->setValue(value);
    return box;
}

}  // namespace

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
    // CreateTimeShiftGroup fills the two spin-box members; it runs inside the constructor, so they
    // are set before accept can read them.
    layout->addWidget(CreateTimeShiftGroup());
    layout->addWidget(buttons);
}

QWidget* COptionsDlg::CreateTimeShiftGroup() {
    auto* group = new QGroupBox(QString::fromLatin1(kOptionTimeShiftGroup), this);
    m_pTimeShiftMinutes =
        NewLimitBox(kMostTimeShiftMinutes, m_settings.GetTimeShiftMinutes(), group);
    // Both boxes are children of the group, and the group of the dialog, so Qt deletes them with
    // it.
    m_pTimeShiftMiB = NewLimitBox(kMostTimeShiftMiB, m_settings.GetTimeShiftMiB(), group);
    auto* form = new QFormLayout(group);
    form->addRow(QString::fromLatin1(kOptionTimeShiftMinutes), m_pTimeShiftMinutes);
    form->addRow(QString::fromLatin1(kOptionTimeShiftMiB), m_pTimeShiftMiB);
    // A row with one widget spans the whole width of the form.
    form->addRow(new QLabel(QString::fromLatin1(kOptionTimeShiftNote), group));
    return group;
}

void COptionsDlg::accept() {
    m_settings.SetAskBeforeReplacing(m_pAskReplace->isChecked());
    m_settings.SetSongNotices(m_pSongNotices->isChecked());
    // Both limits go in one call; zero is passed as chosen, since each range starts at 0.
    m_settings.SetTimeShiftLimit(m_pTimeShiftMinutes->value(), m_pTimeShiftMiB->value());
    // The settings are written before QDialog::accept closes the dialog, so code after exec()
    // already sees the new values.
    QDialog::accept();
}
