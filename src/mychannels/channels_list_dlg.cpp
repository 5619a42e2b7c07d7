#include "mychannels/channels_list_dlg.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "browse/browse_texts.h"
#include "catalogue/client_db_manager.h"
#include "guide/ui/guide_details.h"
#include "guide/ui/guide_dlg.h"
#include "mychannels/channels_list_ctrl.h"
#include "mychannels/mychannels_texts.h"
#include "platform/user_prompt.h"
#include "skin/list_constants.h"
#include "skin/skin_button.h"
#include "skin/skin_resource_ids.h"
#include "skin/text_label.h"
#include "skin/wait_cursor.h"

namespace {

constexpr QSize kClientSize{385, 454};
// Light text, readable on the dark skin.
constexpr QColor kLabelColour{0xEF, 0xEF, 0xEF};
constexpr QRect kTipsPlace{17, 12, 264, 20};
constexpr QPoint kListPlace{10, 40};
constexpr int kListMargin = 20;  // width: client width less this
constexpr int kGuideRoom = 30;   // two lines under the details for the programme guide
constexpr int kListBottomRoom = 204 + kGuideRoom;  // height: client height less this
constexpr int kDetailsRoom = 149 + kGuideRoom;     // the details frame's top above the bottom edge
constexpr int kButtonsRoom = 34;                   // the buttons' top above the bottom edge
constexpr QRect kDetailsFrame{10, 0, 365, 100 + kGuideRoom};  // top set from the bottom edge
// The columns' least widths; Bandwidth and Country widen to their texts, Station Name to the
// width the others leave.
constexpr int kNameWidth = 120;
constexpr int kBandwidthWidth = 72;
constexpr int kCountryWidth = 72;
// A list filled later reads its rows in slices of about this many milliseconds, so the
// window answers in between.
constexpr int kFillSliceMs = 25;
constexpr int kFillSliceRows = 512;

// Detail labels, placed relative to the details frame's top.
constexpr QRect kDetailPlaces[] = {{18, 12, 170, 15},
                                   {190, 12, 184, 15},
                                   {18, 27, 170, 15},
                                   {190, 27, 184, 15},
                                   {18, 42, 355, 55}};
constexpr QRect kGuidePlace{18, 97, 355, kGuideRoom};

// The detail labels' empty texts: they start so, and closing the panel leaves them so (each
// with a blank after it).
const char* const kDetailEmptyTexts[] = {kDetailLanguage, kDetailCountry, kDetailCategory,
                                         kDetailType, kDetailDescription};

// Where a window of frame size `frame` wanted at `at` goes so that it lies within `area`; when
// it is larger, its top left (and so its title bar) stays within.
QPoint KeptWithin(QPoint at, QSize frame, const QRect& area) {
    return {std::max(area.left(), std::min(at.x(), area.right() + 1 - frame.width())),
            std::max(area.top(), std::min(at.y(), area.bottom() + 1 - frame.height()))};
}

}  // namespace

CChannelsListDlg::CChannelsListDlg(CClientDBManager& catalogue, CUserPrompt& prompt,
                                   QWidget* mainWindow)
    // No parent: a panel shown while the main window is disabled must stay enabled.
    : CBkDialogST(kTemplateId, nullptr),
      m_pMainWindow(mainWindow),
      m_prompt(prompt),
      m_catalogue(catalogue),
      m_stationDetails(catalogue),
      m_builder(catalogue, prompt, this),
      m_actions(catalogue, prompt, this),
      m_pGuide(new CGuideDetails(catalogue.Database(), this)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(kPanelTitle);
    SetBackgroundBitmap(kBmpMainBackground);
    CreateControls();
    resize(kClientSize);
    m_fillTimer.setSingleShot(true);
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &CChannelsListDlg::FillSlice);
}

CChannelsListDlg::~CChannelsListDlg() = default;

void CChannelsListDlg::CreateControls() {
    auto* tips = new CTextLabel(this);
    tips->UseTransparency(true)
        .UseFace(QStringLiteral("Tahoma"))
        .UsePointSize(9)
        .UseTextColour(kLabelColour);
    tips->setGeometry(kTipsPlace);
    tips->UseText(kPanelTips);

    m_pList = new CChannelsListCtrl(*this, this);
    m_pList->move(kListPlace);
    m_pList->setAccessibleName(QString::fromLatin1(kStationListName));
    m_pList->SetExtendedStyle(kListExGridLines | kListExFullRowSelect | kListExUnderlineHot);
    m_pList->SetExtendedStyle(m_pList->GetExtendedStyle() | kListExHeaderDragDrop);
    m_pList->InsertColumn(kColStationSN, kColumnSN, Qt::AlignLeft, 0);
    m_pList->InsertColumn(kColStationName, kColumnStationName, Qt::AlignLeft, kNameWidth);
    m_pList->InsertColumn(kColBandwidth, kColumnBandwidth, Qt::AlignLeft, kBandwidthWidth);
    m_pList->InsertColumn(kColCountry, kColumnCountry, Qt::AlignRight, kCountryWidth);
    m_pList->GetHeaderCtrl()->ShowColumn(kColStationSN, false);
    // The codes are for the program alone: not a column the user opens, nor one screen readers
    // are told is shown.
    m_pList->setColumnHidden(kColStationSN, true);
    m_pList->SetFillColumn(kColStationName, kNameWidth);
    FitColumns();
    m_pList->SetDblClickAction(kDblClickPlayStation);
    connect(m_pList, &CSkinListCtrl::ColumnClicked, this, &CChannelsListDlg::OnColumnClicked);
    connect(m_pList, &CSkinListCtrl::PlayStationRequested, this,
            [this](int, const QString& stationSN) {
                HidePanel();
                PlayStation(stationSN);
            });

    m_pDetailsFrame = new QGroupBox(this);
    CreateDetailLabels();

    m_pAddFavourite = AddButton(kCmdAddFavourite, kButtonAddFavourite, kBmpAddFavouriteNormal,
                                kBmpAddFavouriteHover, kBmpAddFavouritePressed, 10);
    m_pRemoveFavourite =
        AddButton(kCmdRemoveFavourite, kButtonRemoveFavourite, kBmpRemoveFavouriteNormal,
                  kBmpRemoveFavouriteHover, kBmpRemoveFavouritePressed, 10);
    m_pRemoveHistory = AddButton(kCmdRemoveHistory, kButtonRemoveHistory, kBmpRemoveHistoryNormal,
                                 kBmpRemoveHistoryHover, kBmpRemoveHistoryPressed, 135);
    m_pRemoveFavourite->hide();
    m_pRemoveHistory->hide();
}

void CChannelsListDlg::CreateDetailLabels() {
    for (size_t i = 0; i < m_details.size(); ++i) {
        auto* label = new CTextLabel(this);
        label->UseTransparency(true)
            .UseFace(QStringLiteral("Tahoma"))
            .UsePointSize(8)
            .UseTextColour(kLabelColour);
        label->UseText(kDetailEmptyTexts[i]);
        m_details[i] = label;
    }
    m_pGuideLabel = new CTextLabel(this);
    m_pGuideLabel->UseTransparency(true)
        .UseFace(QStringLiteral("Tahoma"))
        .UsePointSize(8)
        .UseTextColour(kLabelColour);
    connect(m_pGuide, &CGuideDetails::TextChanged, m_pGuideLabel,
            [this](const QString& text) { m_pGuideLabel->UseText(text); });
}

CSkinButton* CChannelsListDlg::AddButton(int commandId, const char* text, int normal, int hover,
                                         int pressed, int x) {
    CSkinButton* button = AddCommandButton(this, commandId, text, normal, hover, pressed,
                                           {x, kClientSize.height() - kButtonsRoom});
    connect(button, &CSkinButton::Command, this, &CChannelsListDlg::OnCommand);
    return button;
}

CSkinButton* CChannelsListDlg::Button(int commandId) const {
    for (CSkinButton* button : {m_pAddFavourite, m_pRemoveFavourite, m_pRemoveHistory}) {
        if (button->CommandId() == commandId) return button;
    }
    return nullptr;
}

void CChannelsListDlg::resizeEvent(QResizeEvent* event) {
    CBkDialogST::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pList->resize(w - kListMargin, h - kListBottomRoom);
    // The details and the buttons stay under the list, at the bottom edge.
    const int detailsTop = h - kDetailsRoom;
    m_pDetailsFrame->setGeometry(kDetailsFrame.translated(0, detailsTop));
    for (size_t i = 0; i < m_details.size(); ++i) {
        m_details[i]->setGeometry(kDetailPlaces[i].translated(0, detailsTop));
    }
    m_pGuideLabel->setGeometry(kGuidePlace.translated(0, detailsTop));
    for (CSkinButton* button : {m_pAddFavourite, m_pRemoveFavourite, m_pRemoveHistory}) {
        button->move(button->x(), h - kButtonsRoom);
    }
}

void CChannelsListDlg::ShowView(int view) {
    if (view == kViewFavourites || view == kViewHistory) {
        m_nRequestedView = view;
        ApplyView();
    } else if (view == kViewAllChannels) {
        CompleteListFill();
        m_nRequestedView = view;
        // The whole list stays as it is (it is long to read again); any other is replaced.
        if (m_nListKind == ListKind::AllChannels) {
            m_nCurrentView = view;
            ShowButtons(view);
        } else {
            ApplyView();
        }
    } else if (view == kViewSearchResult) {
        m_nCurrentView = view;
        ShowButtons(view);
    }
    CentreOverMainWindow();
    show();
    // Stacked above the main window, as a dialog of it would be.
    if (m_pMainWindow && windowHandle() && m_pMainWindow->windowHandle()) {
        windowHandle()->setTransientParent(m_pMainWindow->windowHandle());
    }
    raise();
    activateWindow();
    // The keys go to the list: arrows choose a station, Enter plays it.
    m_pList->setFocus(Qt::ActiveWindowFocusReason);
}

void CChannelsListDlg::ResetToAllChannels(ListFill fill) {
    m_nRequestedView = kViewAllChannels;
    if (fill == ListFill::Now) {
        ApplyView();
        return;
    }
    m_nCurrentView = m_nRequestedView;
    StartAllChannelsFill();
    ShowButtons(m_nCurrentView);
}

void CChannelsListDlg::StartAllChannelsFill() {
    ClearList();
    const std::optional<QString> query = m_builder.StationQuery(ListKind::AllChannels, {});
    if (!query) return;
    m_pPendingRows = m_builder.OpenRows(*query);
    if (!m_pPendingRows) return;
    m_pList->SetRedraw(false);
    m_fillTimer.start();
}

void CChannelsListDlg::FillSlice() {
    if (!m_pPendingRows) return;
    QElapsedTimer slice;
    slice.start();
    bool bRead = true;
    while (bRead && !m_pPendingRows->AtEnd() && slice.elapsed() < kFillSliceMs) {
        bRead = m_pPendingRows->ReadInto(*m_pList, kFillSliceRows);
    }
    if (bRead && !m_pPendingRows->AtEnd()) {
        m_fillTimer.start();
        return;
    }
    FinishPendingFill(bRead);
}

void CChannelsListDlg::CompleteListFill() {
    if (!m_pPendingRows) return;
    const CWaitCursor wait;
    m_fillTimer.stop();
    FinishPendingFill(m_pPendingRows->ReadInto(*m_pList, -1));
}

void CChannelsListDlg::FinishPendingFill(bool bRead) {
    m_pPendingRows.reset();
    if (EndFill(bRead)) m_nListKind = ListKind::AllChannels;
}

void CChannelsListDlg::ApplyView() {
    m_nCurrentView = m_nRequestedView;
    const CWaitCursor wait;
    if (m_nCurrentView != kViewAllChannels) ClearList();
    switch (m_nCurrentView) {
        case kViewAllChannels:
            BuildStationList(ListKind::AllChannels, {}, {});
            break;
        case kViewFavourites:
            // When the links cannot be read at all (told) the list stays empty.
            if (m_builder.CanReadFavouriteLinks()) BuildStationList(ListKind::Favourites, {}, {});
            break;
        case kViewHistory:
            BuildStationList(ListKind::History, {}, {});
            break;
        default:
            break;
    }
    ShowButtons(m_nCurrentView);
}

void CChannelsListDlg::ShowButtons(int view) {
    m_pAddFavourite->setVisible(view != kViewFavourites);
    m_pRemoveFavourite->setVisible(view == kViewFavourites);
    m_pRemoveHistory->setVisible(view == kViewHistory);
}

void CChannelsListDlg::CentreOverMainWindow() {
    if (!m_pMainWindow) return;
    const QRect main = m_pMainWindow->frameGeometry();
    // Until the panel is first shown its frame is unknown: its margins are taken to be the
    // main window's.
    QSize panel = frameGeometry().size();
    if (panel == size()) panel += main.size() - m_pMainWindow->size();
    QPoint at(main.left() + (main.width() - panel.width()) / 2,
              main.top() + (main.height() - panel.height()) / 2);
    // Near an edge of the screen it stays on the screen's free area, its title bar reachable.
    if (const QScreen* screen = m_pMainWindow->screen())
        at = KeptWithin(at, panel, screen->availableGeometry());
    move(at);
}

void CChannelsListDlg::HidePanel() {
    if (m_pMainWindow) m_pMainWindow->setEnabled(true);
    hide();
}

void CChannelsListDlg::ResetDetails() {
    for (size_t i = 0; i < m_details.size(); ++i) {
        m_details[i]->UseText(kDetailEmptyTexts[i] + QStringLiteral(" "));
    }
    m_pGuide->Clear();
}

void CChannelsListDlg::closeEvent(QCloseEvent* event) {
    ResetDetails();
    event->ignore();  // hidden, not closed: the list and its kind stay for the next showing
    HidePanel();
}

QString CChannelsListDlg::GetSelectedStationSN() const {
    const int nItem = m_pList->GetSelectionMark();
    return nItem < 0 ? QString() : m_pList->GetItemText(nItem, kColStationSN);
}

void CChannelsListDlg::ClearList() {
    if (m_pPendingRows) {
        m_fillTimer.stop();
        m_pPendingRows.reset();
        m_pList->SetRedraw(true);
    }
    m_pList->DeleteAllItems();
}

bool CChannelsListDlg::FillList(CStationRows& rows) {
    m_pList->SetRedraw(false);
    return EndFill(rows.ReadInto(*m_pList, -1));
}

bool CChannelsListDlg::EndFill(bool bRead) {
    // A new list has no row selected: the details describe none of its stations.
    ResetDetails();
    if (!bRead) m_pList->DeleteAllItems();
    m_pList->SetRedraw(true);
    FitColumns();
    if (!bRead) m_builder.TellReadFailed();
    return bRead;
}

void CChannelsListDlg::FitColumns() {
    m_pList->FitColumnWidth(kColBandwidth, kBandwidthWidth);
    m_pList->FitColumnWidth(kColCountry, kCountryWidth);
}

bool CChannelsListDlg::BuildStationList(ListKind kind, const QString& query, const QString& label) {
    // A search that finds nothing leaves the list as it was: the whole list, if it is coming.
    if (kind == ListKind::CustomQuery) {
        CompleteListFill();
    } else {
        ClearList();
    }
    bool listed = false;
    if (const std::optional<QString> stationQuery = m_builder.StationQuery(kind, query)) {
        const std::unique_ptr<CStationRows> rows = m_builder.OpenRows(*stationQuery);
        if (!rows) return false;
        if (!rows->AtEnd()) {
            if (kind == ListKind::CustomQuery) ClearList();
            if (!FillList(*rows)) return false;
            listed = true;
        }
    }
    if (kind == ListKind::CustomQuery) {
        if (!listed) {
            m_prompt.Tell(this, kMsgNoMatch);
            return false;
        }
        m_strCustomQuery = query;
        m_strCustomLabel = label;
    }
    m_nListKind = kind;
    return true;
}

// Once a row is gone nothing is selected: the next action is on a station the user chooses.
void CChannelsListDlg::RemoveSelectedStation() {
    const int nItem = m_pList->GetSelectionMark();
    if (nItem < 0) return;
    if (m_actions.Remove(m_nListKind, m_pList->GetItemText(nItem, kColStationSN),
                         m_pList->GetItemText(nItem, kColStationName))) {
        m_pList->DeleteItem(nItem);
        m_pList->SetSelectionMark(-1);
        ResetDetails();
    }
}

void CChannelsListDlg::ShowStationDetails() {
    const QString stationSN = GetSelectedStationSN();
    if (stationSN.isEmpty()) return;
    StationDetailTexts texts{m_details[0]->text(), m_details[1]->text(), m_details[2]->text(),
                             m_details[3]->text(), m_details[4]->text()};
    if (!m_stationDetails.Fill(stationSN, texts)) return;
    const QString* values[] = {&texts.language, &texts.country, &texts.category, &texts.type,
                               &texts.description};
    for (size_t i = 0; i < m_details.size(); ++i) m_details[i]->UseText(*values[i]);
    m_pGuide->Show(stationSN);
}

void CChannelsListDlg::ShowGuide(const QString& stationSN, const QString& name) {
    CGuideDlg guide(m_catalogue.Database(), stationSN, name, this);
    connect(&guide, &CGuideDlg::PlayArchiveRequested, this,
            [this](const QString& code, const GuideProgramme& programme) {
                HidePanel();
                if (m_playArchive) m_playArchive(code, programme);
            });
    guide.exec();
}

void CChannelsListDlg::PlayStation(const QString& stationSN) {
    if (m_play) m_play(stationSN);
}

void CChannelsListDlg::OnColumnClicked(int column) {
    m_pList->SortByColumn(column, column == kColBandwidth ? kSortInteger : kSortText);
}

void CChannelsListDlg::OnCommand(int commandId) {
    const QString stationSN = GetSelectedStationSN();
    switch (commandId) {
        case kCmdAddFavourite:
            if (stationSN.isEmpty()) {
                m_prompt.Tell(this, kMsgSelectToAdd);
            } else {
                const int nItem = m_pList->GetSelectionMark();
                m_actions.AddToFavourites(m_actions.DefaultFavourGroup().value_or(0), stationSN,
                                          m_pList->GetItemText(nItem, kColStationName));
            }
            break;
        case kCmdRemoveFavourite:
        case kCmdRemoveHistory:
            if (stationSN.isEmpty()) {
                m_prompt.Tell(this, commandId == kCmdRemoveFavourite ? kMsgSelectToRemoveFavourite
                                                                     : kMsgSelectToRemoveHistory);
            } else {
                RemoveSelectedStation();
            }
            break;
        default:
            break;
    }
}
