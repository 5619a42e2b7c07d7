#include "guide/ui/guide_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/dao_exception.h"

namespace {

const QString kTitle = QStringLiteral("Programme Guide \u2013 %1");
const QString kNothing =
    QStringLiteral("The programme guide has nothing for this station today or tomorrow.");
const QString kToday = QStringLiteral("Today");
const QString kTomorrow = QStringLiteral("Tomorrow");

QString TimeSpan(const GuideProgramme& programme) {
    const QString format = QStringLiteral("HH:mm");
    return programme.start.toLocalTime().toString(format) + QChar(0x2013) +
           programme.stop.toLocalTime().toString(format);
}

}  // namespace

CGuideDlg::CGuideDlg(CDaoDatabase& database, const QString& stationSN, const QString& stationName,
                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(kTitle.arg(stationName));
    m_pList = new QTreeWidget(this);
    m_pList->setHeaderLabels({QStringLiteral("Day"), QStringLiteral("Time"), QStringLiteral("Title")});
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->header()->setStretchLastSection(true);
    m_pDescription = new QLabel(this);
    m_pDescription->setTextFormat(Qt::PlainText);
    m_pDescription->setWordWrap(true);
    m_pDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDescription->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pDescription);
    layout->addWidget(buttons);
    resize(520, 440);

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime today(now.date(), QTime(0, 0));
    std::vector<GuideProgramme> programmes;
    try {
        programmes = CGuideLookup(database).Programmes(stationSN, today.toUTC(),
                                                       today.addDays(2).toUTC());
    } catch (const CDaoException& error) {
        m_pDescription->setText(error.Description());
    }
    Fill(programmes, now.toUTC());
    connect(m_pList, &QTreeWidget::currentItemChanged, this, &CGuideDlg::ShowDescription);
    ShowDescription();
}

void CGuideDlg::Fill(const std::vector<GuideProgramme>& programmes, const QDateTime& now) {
    m_programmes = programmes;
    if (programmes.empty() && m_pDescription->text().isEmpty()) m_pDescription->setText(kNothing);
    const QDate today = now.toLocalTime().date();
    QTreeWidgetItem* onNow = nullptr;
    for (const GuideProgramme& programme : programmes) {
        const QDate day = programme.start.toLocalTime().date();
        const QString dayText =
            day <= today ? kToday : (day == today.addDays(1) ? kTomorrow : day.toString());
        auto* item = new QTreeWidgetItem(m_pList, {dayText, TimeSpan(programme), programme.title});
        if (onNow == nullptr && programme.stop > now) onNow = item;
    }
    m_pList->resizeColumnToContents(0);
    m_pList->resizeColumnToContents(1);
    if (onNow != nullptr) {
        m_pList->setCurrentItem(onNow);
        m_pList->scrollToItem(onNow, QAbstractItemView::PositionAtTop);
    }
}

void CGuideDlg::ShowDescription() {
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    if (row < 0 || row >= static_cast<int>(m_programmes.size())) return;
    m_pDescription->setText(m_programmes[static_cast<size_t>(row)].description);
}
