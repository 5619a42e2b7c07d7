/*
 * Runs the dialog that adds or edits a playlist source. The constructor fills the fields from the
 * given SourceRecord. The address drives the name until the user types one, and accept will not
 * close without an address and a name. Source then copies the record back with its fields trimmed.
 * A record with id 0 counts as new, which picks the title and the default refresh interval, and
 * lets the name follow the address.
 */
#include "sources/add_playlist_dlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

#include "platform/download.h"
#include "sources/sources_texts.h"

CAddPlaylistDlg::CAddPlaylistDlg(const SourceRecord& source, QWidget* parent)
    : QDialog(parent),
      m_source(source),
      m_pAddress(new QLineEdit(source.address, this)),
      m_pName(new QLineEdit(source.name, this)),
      m_pGuides(new QPlainTextEdit(source.guideAddresses.join(QLatin1Char('\n')), this)),
      m_pHours(new QSpinBox(this)) {
    setWindowTitle(QLatin1String(source.id == 0 ? kAddPlaylistTitle : kEditPlaylistTitle));
    // An edited source keeps its stored name; only a new one has its name follow the address.
    m_bNameTyped = source.id != 0;
    m_pAddress->setPlaceholderText(QLatin1String(kAddressPlaceholder));
    m_pGuides->setPlaceholderText(QLatin1String(kGuidesPlaceholder));
    m_pGuides->setTabChangesFocus(true);
    // The top of the range is a year of hours (24 × 365 = 8760), and 0 shows the never text
    // instead of a number.
    m_pHours->setRange(0, 24 * 365);
    m_pHours->setSuffix(QLatin1String(kHoursSuffix));
    m_pHours->setSpecialValueText(QLatin1String(kNeverText));
    m_pHours->setValue(source.id == 0 ? kDefaultRefreshHours : source.refreshHours);

    auto* browse = new QPushButton(QLatin1String(kBrowseText), this);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(m_pAddress, 1);
    addressRow->addWidget(browse);
    auto* form = new QFormLayout;
    // A row of a layout gets no buddy of its own: the label names the address field itself,
    // so that its mnemonic works and a screen reader names the field.
    auto* addressLabel = new QLabel(QLatin1String(kAddressLabel), this);
    addressLabel->setBuddy(m_pAddress);
    form->addRow(addressLabel, addressRow);
    form->addRow(QLatin1String(kNameLabel), m_pName);
    form->addRow(QLatin1String(kGuidesLabel), m_pGuides);
    form->addRow(QLatin1String(kIntervalLabel), m_pHours);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Width is fixed at 560 pixels; the height is what the layout asks for.
    resize(560, sizeHint().height());

    connect(browse, &QPushButton::clicked, this, &CAddPlaylistDlg::Browse);
    // textEdited fires only on the user's own edits, not on setText, so Browse calls FollowAddress
    // itself after filling the field.
    connect(m_pAddress, &QLineEdit::textEdited, this, &CAddPlaylistDlg::FollowAddress);
    // Any edit of the name, even clearing it, stops it following the address for the rest of the
    // dialog.
    connect(m_pName, &QLineEdit::textEdited, this, [this] { m_bNameTyped = true; });
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddPlaylistDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddPlaylistDlg::reject);
}

// For a download address only the URL's path counts: a path ending in "radio.fm.m3u" gives
// "radio.fm", because completeBaseName cuts at the last dot. A path with no file name gives the
// host. Anything else is taken as a file path the same way.
QString CAddPlaylistDlg::DefaultName(const QString& address) {
    const QString trimmed = address.trimmed();
    if (IsDownloadUrl(trimmed)) {
        const QUrl url(trimmed);
        const QString file = QFileInfo(url.path()).completeBaseName();
        return file.isEmpty() ? url.host() : file;
    }
    return QFileInfo(trimmed).completeBaseName();
}

void CAddPlaylistDlg::FollowAddress(const QString& address) {
    if (!m_bNameTyped) m_pName->setText(DefaultName(address));
}

void CAddPlaylistDlg::Browse() {
    const QString file = QFileDialog::getOpenFileName(this, QLatin1String(kBrowseTitle), QString(),
                                                      QLatin1String(kPlaylistFilter));
    // A cancelled file dialog returns an empty name and leaves the fields as they were.
    if (file.isEmpty()) return;
    m_pAddress->setText(file);
    FollowAddress(file);
}

void CAddPlaylistDlg::accept() {
    // OK is taken only with an address and a name: the user sees which is missing.
    if (m_pAddress->text().trimmed().isEmpty()) return m_pAddress->setFocus();
    if (m_pName->text().trimmed().isEmpty()) return m_pName->setFocus();
    QDialog::accept();
}

SourceRecord CAddPlaylistDlg::Source() const {
    // Starting from the stored record keeps its id and the fields the dialog does not show.
    SourceRecord source = m_source;
    source.address = m_pAddress->text().trimmed();
    source.name = m_pName->text().trimmed();
    source.refreshHours = m_pHours->value();
    source.guideAddresses.clear();
    // Each line is trimmed and blank lines are dropped, so an empty box leaves no guide addresses.
    for (const QString& line : m_pGuides->toPlainText().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) source.guideAddresses << line.trimmed();
    }
    return source;
}
