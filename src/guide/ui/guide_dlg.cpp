/*
 * Lists every programme the guide has for one station, with the selected one's description below
 * and a Play button enabled only when the station's archive covers that programme. The constructor
 * reads the programmes and the archive settings once. Fill adds one row per programme, in the
 * order of m_programmes, which SelectedRow and UpdateStates depend on. A 30-second timer refreshes
 * each row's state and the button. Playing closes the dialog and emits PlayArchiveRequested.
 */
#include "guide/ui/guide_dlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalogue/dao_exception.h"
#include "guide/ui/guide_list_texts.h"

namespace {

const QString kTitle = QStringLiteral("Programme Guide \u2013 %1");
const QString kNothing = QStringLiteral("The programme guide has nothing for this station.");
const QString kPlay = QStringLiteral("&Play");
const QString kPlayTip = QStringLiteral("Plays this programme from the station's archive");
constexpr int kColDay = 0;
constexpr int kColTime = 1;
constexpr int kColTitle = 2;
constexpr int kColState = 3;
constexpr int kTickMs = 30 * 1000;

}  // namespace

CGuideDlg::CGuideDlg(CDaoDatabase& database, const QString& stationSN, const QString& stationName,
                     QWidget* parent)
    : QDialog(parent), m_stationSN(stationSN) {
    setWindowTitle(kTitle.arg(stationName));
    m_pList = new QTreeWidget(this);
    m_pList->setHeaderLabels(
        {QStringLiteral("Day"), QStringLiteral("Time"), QStringLiteral("Title"), QString()});
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->header()->setStretchLastSection(false);
    m_pList->header()->setSectionResizeMode(kColTitle, QHeaderView::Stretch);
    m_pDescription = new QLabel(this);
    m_pDescription->setTextFormat(Qt::PlainText);
    m_pDescription->setWordWrap(true);
    m_pDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDescription->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_pPlay = buttons->addButton(kPlay, QDialogButtonBox::ActionRole);
    m_pPlay->setToolTip(kPlayTip);
    // Enter belongs to the list (it plays the chosen programme), never to a default button.
    for (QAbstractButton* button : buttons->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pPlay, &QPushButton::clicked, this, &CGuideDlg::PlaySelected);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pDescription);
    layout->addWidget(buttons);
    resize(640, 440);

    std::vector<GuideProgramme> programmes;
    try {
        const CGuideLookup lookup(database);
        // The range runs from 1970 to ten years ahead, so it keeps every stored programme.
        programmes = lookup.Programmes(stationSN, QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                       QDateTime::currentDateTimeUtc().addYears(10));
        m_archive = lookup.Catchup(stationSN);
    } catch (const CDaoException& error) {
        // The error stays in the description label, and Fill does not replace it with kNothing
        // because the label is no longer empty; the archive keeps its default.
        m_pDescription->setText(error.Description());
    }
    Fill(programmes, QDateTime::currentDateTimeUtc());
    connect(m_pList, &QTreeWidget::currentItemChanged, this, &CGuideDlg::ShowDescription);
    connect(m_pList, &QTreeWidget::itemActivated, this, &CGuideDlg::PlaySelected);
    connect(&m_tick, &QTimer::timeout, this, &CGuideDlg::UpdateStates);
    m_tick.start(kTickMs);
    ShowDescription();
}

void CGuideDlg::Fill(const std::vector<GuideProgramme>& programmes, const QDateTime& now) {
    m_programmes = programmes;
    if (programmes.empty() && m_pDescription->text().isEmpty()) m_pDescription->setText(kNothing);
    const QDate today = now.toLocalTime().date();
    QDate shownDay;
    QTreeWidgetItem* onNow = nullptr;
    for (const GuideProgramme& programme : programmes) {
        const QDate day = programme.start.toLocalTime().date();
        // The day text appears only where the local date differs from the row before, so
        // programmes in start order get one heading per day.
        const QString dayText = day != shownDay ? GuideDayHeading(day, today) : QString();
        shownDay = day;
        auto* item = new QTreeWidgetItem(
            m_pList, {dayText, GuideTimeSpan(programme), GuideFullTitle(programme), QString()});
        // The first programme that has not yet ended becomes current and is scrolled to the top;
        // when all have ended, nothing is selected.
        if (onNow == nullptr && programme.stop > now) onNow = item;
    }
    UpdateStates();
    m_pList->resizeColumnToContents(kColDay);
    m_pList->resizeColumnToContents(kColTime);
    if (onNow != nullptr) {
        m_pList->setCurrentItem(onNow);
        m_pList->scrollToItem(onNow, QAbstractItemView::PositionAtTop);
    }
}

void CGuideDlg::UpdateStates() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (size_t row = 0; row < m_programmes.size(); ++row) {
        const GuideProgramme& programme = m_programmes[row];
        const bool archived = m_archive.Covers(programme.start, programme.stop, now);
        // The row number matches m_programmes because Fill added one top-level item per programme,
        // in order.
        QTreeWidgetItem* item = m_pList->topLevelItem(int(row));
        item->setText(kColState, GuideProgrammeState(programme, now, archived));
        item->setToolTip(kColState, archived ? kPlayTip : QString());
    }
    m_pList->resizeColumnToContents(kColState);
    // ShowDescription runs again so that the Play button follows the archive window as time
    // passes.
    ShowDescription();
}

int CGuideDlg::SelectedRow() const {
    const int row = m_pList->indexOfTopLevelItem(m_pList->currentItem());
    // -1 when there is no current item, or when its row is outside m_programmes.
    return row >= 0 && row < int(m_programmes.size()) ? row : -1;
}

void CGuideDlg::ShowDescription() {
    const int row = SelectedRow();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool archived = row >= 0 && m_archive.Covers(m_programmes[size_t(row)].start,
                                                       m_programmes[size_t(row)].stop, now);
    m_pPlay->setEnabled(archived);
    // With no selection the label keeps what it had, such as an error or kNothing.
    if (row >= 0) m_pDescription->setText(m_programmes[size_t(row)].description);
}

void CGuideDlg::PlaySelected() {
    const int row = SelectedRow();
    if (row < 0) return;
    const GuideProgramme programme = m_programmes[size_t(row)];
    // The archive is checked again at the moment of playing, since it may no longer cover the
    // programme by then.
    if (!m_archive.Covers(programme.start, programme.stop, QDateTime::currentDateTimeUtc())) return;
    accept();
    Q_EMIT PlayArchiveRequested(m_stationSN, programme);
}
