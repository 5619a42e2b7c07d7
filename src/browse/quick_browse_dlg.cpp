/*
 * Builds and runs the quick-browse window. The constructor creates the tree model and the guide
 * helper, then BuildControls places every control in dialog units scaled to the window's font.
 * ShowSelectionDetails reads the current selection and either fills the five detail labels through
 * CStationDetails, starts the guide and enables Play, or clears all of them when the selection is
 * no station. Every path that plays something calls HideQuickBrowse, which re-enables the main
 * window, before it emits the request.
 */
#include "browse/quick_browse_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "browse/browse_texts.h"
#include "browse/browse_tree_ctrl.h"
#include "browse/browse_tree_model.h"
#include "browse/dialog_units.h"
#include "catalogue/client_db_manager.h"
#include "guide/ui/guide_details.h"
#include "guide/ui/guide_dlg.h"
#include "platform/user_prompt.h"

namespace {

// A rectangle in dialog units; Place alone turns it into pixels.
struct Placement {
    int x, y, width, height;
};

// With the reference 6 by 13 font, the window is X(254) = int(254 * 1.5) = 381 pixels wide and
// Y(341) = int(341 * 1.625) = 554 high, unless FitText widened the horizontal unit.
constexpr int kWidth = 254;
// The details have room under the description for the guide's two lines.
constexpr int kGuideRoom = 20;
// kGuideRoom is added to the total height, to the group's height and to the buttons' y, so the
// guide lines fit without moving anything above them.
constexpr int kHeight = 321 + kGuideRoom;
// The width 230 is also the width FitText makes the instruction fit.
constexpr Placement kInstruction{12, 8, 230, 10};
constexpr Placement kTree{12, 22, 230, 191};
constexpr Placement kDetailGroup{10, 220, 230, 70 + kGuideRoom};
// Language, country, category, type, description: the order of StationDetailTexts.
constexpr Placement kDetailLabels[] = {
    {16, 230, 92, 9}, {110, 230, 124, 9}, {16, 242, 92, 9}, {110, 242, 126, 9}, {16, 255, 217, 28}};
// Starts just below the description, whose bottom is 255 + 28 = 283, and ends at 304, inside the
// group's bottom at 220 + 90 = 310.
constexpr Placement kGuideLines{16, 285, 217, 19};
constexpr Placement kPlay{43, 299 + kGuideRoom, 50, 14};
constexpr Placement kCancel{136, 299 + kGuideRoom, 50, 14};

QRect Place(const CDialogUnits& units, const Placement& p) {
    return units.Rect(p.x, p.y, p.width, p.height);
}

// Plain text, so station and guide texts are shown literally and never read as rich text.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

}  // namespace

// The model and guide have this dialog as parent, so they are deleted with it; both must exist
// before BuildControls uses them.
CQuickBrowseDlg::CQuickBrowseDlg(CClientDBManager& catalogue, CUserPrompt& prompt,
                                 QWidget& mainWindow)
    : QDialog(nullptr),
      m_prompt(prompt),
      m_catalogue(catalogue),
      m_mainWindow(mainWindow),
      m_details(catalogue),
      // Nothing is selected yet: no station's texts.
      m_texts(CStationDetails::EmptyTexts()),
      m_pModel(new CBrowseTreeModel(catalogue, this)),
      m_pGuide(new CGuideDetails(catalogue.Database(), this)) {
    setWindowTitle(QLatin1String(kQuickBrowseTitle));
    BuildControls();
}

CQuickBrowseDlg::~CQuickBrowseDlg() = default;

void CQuickBrowseDlg::BuildControls() {
    // The unit is widened before setFixedSize, so the window and every control scale together.
    CDialogUnits units(font());
    units.FitText(font(), QLatin1String(kQuickBrowseInstruction), kInstruction.width);
    setFixedSize(units.X(kWidth), units.Y(kHeight));
    PlainLabel(QLatin1String(kQuickBrowseInstruction), this)
        ->setGeometry(Place(units, kInstruction));
    m_pTree = new CBrowseTreeCtrl(*this, this);
    m_pTree->setAccessibleName(QLatin1String(kQuickBrowseTreeName));
    m_pTree->setModel(m_pModel);
    m_pTree->setGeometry(Place(units, kTree));
    auto* group = new QGroupBox(QLatin1String(kQuickBrowseDetailGroup), this);
    group->setGeometry(Place(units, kDetailGroup));
    // m_detailLabels, kDetailLabels and the texts in ShowDetailTexts each hold five entries in the
    // same order.
    for (size_t i = 0; i < m_detailLabels.size(); ++i) {
        m_detailLabels[i] = PlainLabel({}, this);
        m_detailLabels[i]->setGeometry(Place(units, kDetailLabels[i]));
    }
    // The last label is the 28-unit-tall description, so it wraps and starts at the top.
    m_detailLabels.back()->setWordWrap(true);
    m_detailLabels.back()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Shows the empty captions set in the constructor.
    ShowDetailTexts();
    m_pGuideLabel = PlainLabel({}, this);
    m_pGuideLabel->setGeometry(Place(units, kGuideLines));
    m_pGuideLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_pGuide, &CGuideDetails::TextChanged, m_pGuideLabel, &QLabel::setText);
    m_pPlay = new QPushButton(QLatin1String(kQuickBrowsePlay), this);
    m_pPlay->setGeometry(Place(units, kPlay));
    m_pPlay->setDefault(true);
    // Play stays disabled until ShowSelectionDetails finds a station; as the default button it
    // also takes Enter.
    m_pPlay->setEnabled(false);
    connect(m_pPlay, &QPushButton::clicked, this, &CQuickBrowseDlg::PlaySelectedStation);
    auto* cancel = new QPushButton(QLatin1String(kQuickBrowseCancel), this);
    cancel->setGeometry(Place(units, kCancel));
    connect(cancel, &QPushButton::clicked, this, &CQuickBrowseDlg::reject);
}

bool CQuickBrowseDlg::FillBrowseTree() {
    // Cleared first, so a refill never doubles the branches.
    m_pModel->Clear();
    for (BrowseBranch branch : kAllBranches) {
        // Only a failed Country branch is reported; the loop still goes on to the remaining
        // branches.
        if (!m_pModel->AddBranch(branch) && branch == BrowseBranch::Country) {
            m_prompt.Tell(this, QLatin1String(kMsgCountryLoadFailed));
        }
    }
    return true;
}

std::optional<quint32> CQuickBrowseDlg::FindSelectedLeaf() const {
    // QList::value(0) yields a default QModelIndex when nothing is selected, and only the first
    // selected index is used.
    return m_pModel->FindLeaf(m_pTree->selectionModel()->selectedIndexes().value(0));
}

std::optional<QString> CQuickBrowseDlg::GetSelectedStationSN() const {
    const auto leaf = FindSelectedLeaf();
    if (!leaf) return std::nullopt;
    return m_pModel->LeafStationSN(*leaf);
}

void CQuickBrowseDlg::ShowQuickBrowse() {
    const QRect main = m_mainWindow.frameGeometry();
    // The frame is only known once shown; the main window's frame is the same kind.
    const QSize size = geometry().size() + main.size() - m_mainWindow.geometry().size();
    // E.g. main frame at (100, 50), 1000 by 800, dialog frame 400 by 600: left 100 + 500 - 200 =
    // 400, top 50 + 400 - 300 = 150.
    move(main.left() + main.width() / 2 - size.width() / 2,
         main.top() + main.height() / 2 - size.height() / 2);
    // Stacked over the main window by the window manager, though not its Qt child.
    if (!windowHandle()) create();
    windowHandle()->setTransientParent(m_mainWindow.windowHandle());
    show();
    raise();
    activateWindow();
}

void CQuickBrowseDlg::HideQuickBrowse() {
    // hide() alone leaves the main window disabled.
    m_mainWindow.setEnabled(true);
    hide();
}

// QDialog::reject is not called, so there is no done(); the dialog is only hidden and its result
// set.
void CQuickBrowseDlg::reject() {
    HideQuickBrowse();
    setResult(QDialog::Rejected);
}

void CQuickBrowseDlg::PlaySelectedStation() {
    if (const auto stationSN = GetSelectedStationSN()) PlayStation(*stationSN);
}

void CQuickBrowseDlg::PlayStation(const QString& stationSN) {
    HideQuickBrowse();
    Q_EMIT PlayStationRequested(stationSN);
}

void CQuickBrowseDlg::AddToFavourites(const QString& stationSN) {
    if (!stationSN.isEmpty()) Q_EMIT AddToFavouritesRequested(stationSN);
}

void CQuickBrowseDlg::ShowGuide(const QString& stationSN, const QString& name) {
    if (stationSN.isEmpty()) return;
    // exec() blocks until the guide closes; the local dialog, and its connection, end on return.
    CGuideDlg guide(m_catalogue.Database(), stationSN, name, this);
    connect(&guide, &CGuideDlg::PlayArchiveRequested, this,
            [this](const QString& code, const GuideProgramme& programme) {
                // Hidden first, so the main window is enabled again before the request is handled.
                HideQuickBrowse();
                Q_EMIT PlayArchiveRequested(code, programme);
            });
    guide.exec();
}

void CQuickBrowseDlg::ShowSelectionDetails() {
    if (const auto stationSN = GetSelectedStationSN()) {
        // When Fill finds no row, the texts, guide and Play button all stay as they were.
        if (m_details.Fill(*stationSN, m_texts)) {
            ShowDetailTexts();
            m_pGuide->Show(*stationSN);
            m_pPlay->setEnabled(true);
        }
    } else if (CStationDetails::Clear(m_texts)) {
        ShowDetailTexts();
        m_pGuide->Clear();
        m_pPlay->setEnabled(false);
    }
}

void CQuickBrowseDlg::ShowDetailTexts() {
    const QString texts[] = {m_texts.language, m_texts.country, m_texts.category, m_texts.type,
                             m_texts.description};
    for (size_t i = 0; i < m_detailLabels.size(); ++i) m_detailLabels[i]->setText(texts[i]);
}
