/*
 * Builds the TV guide window around a CTvGuideView that draws a CTvGuideModel the window owns,
 * with the group choice and move buttons above the grid and a details label below it. Open reads
 * the groups, and ShowGroup loads one group's stations into the model and resets the view. The
 * view's CurrentChanged signal drives ShowDetails, and its Activated signal drives Activate, which
 * turns the chosen programme into a play request or a message. Catalogue errors are caught here
 * and shown as text in the details label.
 */
#include "guide/ui/tv_guide_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "guide/ui/guide_list_texts.h"
#include "guide/ui/tv_guide_model.h"
#include "guide/ui/tv_guide_view.h"

namespace {

const QString kTitle = QStringLiteral("TV Guide");
const QString kGroupLabel = QStringLiteral("&Stations:");
const QString kNoCatalogue = QStringLiteral("The station catalogue is not open.");
const QString kNoStations = QStringLiteral("There are no stations to show here.");
const QString kEnded = QStringLiteral("This programme has ended.");
const QString kNotBegun = QStringLiteral("This programme has not begun yet.");
const QString kGuideError = QStringLiteral("The programme guide could not be read: %1");

struct Move {
    const char* text;
    const char* name;  // what a screen reader calls the button
    int minutes;       // 0: back to now
};
// Laid out left to right in this order. A step of 0 goes back to now and also moves the cursor
// there; the other steps only scroll the grid.
constexpr Move kMoves[] = {
    {"\u00ab &Day", "A day earlier", -24 * 60},
    {"\u2039 &Hour", "An hour earlier", -60},
    {"&Now", "Now", 0},
    {"Hour \u203a", "An hour later", 60},
    {"Day \u00bb", "A day later", 24 * 60},
};

// Gives up to three lines: the full title, then the station with the day and the start–stop span
// in local time, then the description when there is one.
QString DetailsText(const QString& station, const GuideProgramme& programme) {
    const QString day = programme.start.toLocalTime().toString(QStringLiteral("dddd d MMMM"));
    QStringList lines{
        GuideFullTitle(programme),  // with its sub-title and episode when the guide gives them
        QStringLiteral("%1, %2 %3\u2013%4")
            .arg(station, day, programme.start.toLocalTime().toString(QStringLiteral("HH:mm")),
                 programme.stop.toLocalTime().toString(QStringLiteral("HH:mm")))};
    if (!programme.description.isEmpty()) lines << programme.description;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// The model is made in the initialiser list because the view, made in the body, takes it by
// reference; the view and the labels are children of the dialog.
CTvGuideDlg::CTvGuideDlg(CDaoDatabase& catalogue, QWidget* parent)
    : QDialog(parent),
      m_catalogue(catalogue),
      m_pModel(std::make_unique<CTvGuideModel>(catalogue)) {
    setWindowTitle(kTitle);
    m_pView = new CTvGuideView(*m_pModel, this);
    m_pDetails = new QLabel(this);
    m_pDetails->setTextFormat(Qt::PlainText);
    m_pDetails->setWordWrap(true);
    m_pDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDetails->setMinimumHeight(fontMetrics().lineSpacing() * 5);
    m_pDetails->setAccessibleName(QStringLiteral("Programme details"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Not auto-default, so this button never becomes the one that Enter presses in the dialog.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeNavigation());
    layout->addWidget(m_pView, 1);
    layout->addWidget(m_pDetails);
    layout->addWidget(buttons);
    connect(m_pView, &CTvGuideView::CurrentChanged, this, &CTvGuideDlg::ShowDetails);
    connect(m_pView, &CTvGuideView::Activated, this, &CTvGuideDlg::Activate);
    resize(900, 600);
}

// Defined here, where CTvGuideModel is a complete type, because the unique_ptr needs that type to
// delete the model.
CTvGuideDlg::~CTvGuideDlg() = default;

QLayout* CTvGuideDlg::MakeNavigation() {
    auto* row = new QHBoxLayout;
    m_pGroups = new QComboBox(this);
    m_pGroups->setAccessibleName(QStringLiteral("Stations"));
    auto* label = new QLabel(kGroupLabel, this);
    label->setBuddy(m_pGroups);
    row->addWidget(label);
    row->addWidget(m_pGroups, 1);
    // activated, not currentIndexChanged: only the user's choice reloads the stations, not the
    // clear() and addItem() calls in Open.
    connect(m_pGroups, &QComboBox::activated, this, &CTvGuideDlg::ShowGroup);
    for (const Move& move : kMoves) {
        auto* button = new QPushButton(QString::fromUtf8(move.text), this);
        button->setAccessibleName(QString::fromLatin1(move.name));
        button->setAutoDefault(false);
        row->addWidget(button);
        const int minutes = move.minutes;
        connect(button, &QPushButton::clicked, this, [this, minutes] {
            if (minutes == 0)
                m_pView->ScrollToNow();
            else
                m_pView->ScrollByMinutes(minutes);
        });
    }
    return row;
}

// Everything is read again. On a closed catalogue or a failed read the combo box stays empty and
// the reason stays in the details label, which ShowDetails then keeps in place of its no-stations
// text.
void CTvGuideDlg::Open() {
    m_groups.clear();
    m_pGroups->clear();
    if (!m_catalogue.IsOpen()) {
        m_pDetails->setText(kNoCatalogue);
    } else {
        try {
            m_groups = CTvGuideStations(m_catalogue).Groups();
        } catch (const CDaoException& error) {
            m_pDetails->setText(error.Description());
        }
    }
    for (const TvGuideGroup& group : m_groups) m_pGroups->addItem(group.label);
    // Always the first group, whichever one was chosen before.
    ShowGroup(0);
    show();
    raise();
    activateWindow();
    m_pView->setFocus(Qt::OtherFocusReason);
}

// An index outside m_groups (−1, or no groups at all) gives an empty station list, and so does a
// failed read, with the reason in the details label. Reset then puts the cursor on the first row
// at the present moment, and that change reaches ShowDetails.
void CTvGuideDlg::ShowGroup(int index) {
    std::vector<TvGuideStation> stations;
    if (index >= 0 && index < int(m_groups.size())) {
        try {
            stations = CTvGuideStations(m_catalogue).Stations(m_groups[size_t(index)]);
        } catch (const CDaoException& error) {
            m_pDetails->setText(error.Description());
        }
    }
    m_pModel->SetStations(std::move(stations));
    m_pView->Reset();
}

// With no rows, a message already in the label (a catalogue error) is kept, and only an empty
// label gets the no-stations text. Otherwise the label shows the current programme's details, or
// the view's text for a station with nothing at the cursor, and any guide read error is added
// below.
void CTvGuideDlg::ShowDetails() {
    if (m_pModel->RowCount() == 0) {
        if (m_pDetails->text().isEmpty()) m_pDetails->setText(kNoStations);
        return;
    }
    const std::optional<GuideProgramme>& programme = m_pView->CurrentProgramme();
    QString text = programme
                       ? DetailsText(m_pModel->Station(m_pView->CurrentRow()).name, *programme)
                       : m_pView->CurrentText();
    if (!m_pModel->Error().isEmpty())
        text += QLatin1Char('\n') + kGuideError.arg(m_pModel->Error());
    m_pDetails->setText(text);
}

// A programme on now (or a station without one at that time) plays; one that has ended plays
// from the station's archive where it keeps one; otherwise the window says why nothing plays.
void CTvGuideDlg::Activate() {
    if (m_pModel->RowCount() == 0) return;
    const std::optional<GuideProgramme>& programme = m_pView->CurrentProgramme();
    const int row = m_pView->CurrentRow();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A cursor on a gap in the guide counts as a programme on now, so the station plays live.
    const ProgrammeTime time = programme ? TimeOf(*programme, now) : ProgrammeTime::Now;
    switch (time) {
        case ProgrammeTime::Now:
            Q_EMIT PlayStationRequested(m_pModel->Station(row).stationSN);
            break;
        case ProgrammeTime::Past:
            // When the archive does not cover the programme, the label says it has ended instead
            // of playing it.
            if (m_pModel->InArchive(row, *programme, now)) {
                Q_EMIT PlayArchiveRequested(m_pModel->Station(row).stationSN, *programme);
                break;
            }
            m_pDetails->setText(kEnded);
            break;
        case ProgrammeTime::Future:
            m_pDetails->setText(kNotBegun);
            break;
    }
}
