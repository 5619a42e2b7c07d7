#include "app/main_dlg.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>

#include "app/app_texts.h"
#include "app/guide_update.h"
#include "app/main_commands.h"
#include "app/main_menu.h"
#include "app/media_opener.h"
#include "app/replace_question.h"
#include "app/splash_dlg.h"
#include "browse/quick_browse_dlg.h"
#include "browse/search_channels_dlg.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "guide/ui/tv_guide_dlg.h"
#include "mychannels/channels_list_dlg.h"
#include "mychannels/favourites.h"
#include "platform/app_identity.h"
#include "platform/machine_store.h"
#include "platform/user_prompt.h"
#include "platform/window_on_top.h"
#include "playback/player_screen_dlg.h"
#include "playback/station_recorder.h"
#include "playback/transport_bar_dlg.h"
#include "player/mpv_library.h"
#include "player/video_surface.h"
#include "settings/app_settings.h"
#include "settings/player_repair.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_captions.h"
#include "skin/skin_resource_ids.h"
#include "skin/text_label.h"
#include "sources/playlist_sources.h"
#include "update/live_update.h"

namespace {

// The window's size: 348 by 248 dialog units of the reference font.
constexpr QSize kInitialSize{348 * 6 / 4, 248 * 13 / 8};
constexpr QRgb kKeyColour = 0xFF00FF;
constexpr int kButtonX = 11;
// The status line's place in a window of the initial size.
constexpr QRect kTitlePlace{179, 20, 240, 19};

struct LeftButton {
    int commandId;
    int normal, hover, pressed, disabled;
    const char* tip;
    const char* text;
    const char* caption;  // the word on the bitmap: the button's accessible name
    int y;
};

constexpr LeftButton kLeftButtons[] = {
    {kCmdBrowse, kBmpBrowseNormal, kBmpBrowseHover, kBmpBrowsePressed, kBmpBrowseNormal,
     "Click to browse a channel to watch", "Click to browse a channel to watch", kCaptionBrowse,
     46},
    {kCmdSearch, kBmpSearchNormal, kBmpSearchHover, kBmpSearchPressed, kBmpSearchNormal,
     "Click to search a channel to watch", "Click to search a channel to watch", kCaptionSearch,
     89},
    {kCmdFavourites, kBmpFavouritesNormal, kBmpFavouritesHover, kBmpFavouritesPressed,
     kBmpFavouritesNormal, "Favorite Channels", "Favorite Channels", kCaptionFavourites, 132},
    {kCmdHistory, kBmpHistoryNormal, kBmpHistoryHover, kBmpHistoryPressed, kBmpHistoryNormal,
     "Channels watched before", "Channels watched before", kCaptionHistory, 175},
    {kCmdAllChannels, kBmpChannelsNormal, kBmpChannelsHover, kBmpChannelsPressed,
     kBmpChannelsNormal, "Click to select a channel to watch", "click to select a channel to watch",
     kCaptionChannels, 218},
    {kCmdLiveUpdate, kBmpUpdateNormal, kBmpUpdateHover, kBmpUpdatePressed, kBmpUpdateNormal,
     "Live update", "Live update", kCaptionUpdate, 261},
    {kCmdHelp, kBmpHelpNormal, kBmpHelpHover, kBmpHelpPressed, kBmpHelpNormal, "Help", "Help",
     kCaptionHelp, 304},
};

}  // namespace

CMainDlg::CMainDlg(CUserPrompt& prompt, CLauncher& launcher, const QString& cataloguePath,
                   QWidget* parent)
    : CBkDialogST(kTemplateId, parent),
      m_prompt(prompt),
      m_launcher(launcher),
      m_pStore(std::make_unique<CMachineStore>()),
      m_pSettings(std::make_unique<CAppSettings>(*m_pStore, launcher)),
      m_pRepair(std::make_unique<CPlayerRepair>(*m_pSettings, prompt)),
      m_pCatalogue(std::make_unique<CClientDBManager>(cataloguePath, CataloguePassword(), prompt)) {
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(LoadSkinIcon(kIconApp));
    setWindowTitle(kAppName);
    resize(kInitialSize);
    // A larger window continues the picture's body; its header strip is not repeated.
    SetBackgroundPlacement(Placement::ExtendEdges);
    SetBackgroundBitmap(kBmpMainBackground);
    m_pSettings->Load();
    BuildPanels();
    BuildMenus();
    m_startupTimer.setSingleShot(true);
    m_startupTimer.setInterval(kStartupDelayMs);
    connect(&m_startupTimer, &QTimer::timeout, this, &CMainDlg::OnStartupTimer);
}

void CMainDlg::BuildMenus() {
    m_pUpdate = std::make_unique<CLiveUpdate>(
        *m_pSettings, m_prompt, [this] { return m_pTransport->IsInternetConnected(); });
    // Closing the window ends a check under way.
    connect(this, &QDialog::finished, this, [this] { m_pUpdate->Cancel(); });
    m_pGuideUpdate = std::make_unique<CGuideUpdate>(*m_pCatalogue, m_prompt,
                                                    [this] { m_pTransport->ForgetGuide(); });
    m_pSources = std::make_unique<CPlaylistSources>(
        *m_pCatalogue, m_prompt,
        CPlaylistSources::Links{[this] { ReloadStations(); },
                                [this](const QString& note) { SetStatusText(note); }});
    m_pMenu = new CMainMenu(*this, *m_pTitle);
    // The skinned panels are dialogs, which keep right-clicks to themselves.
    m_pMenu->AddFilePopupArea(*m_pPlayerScreen);
    m_pMenu->AddFilePopupArea(*m_pTransport);
    m_pCommands = std::make_unique<CMainCommands>(
        *this, *m_pMenu,
        CMainCommands::Services{*m_pSettings, m_prompt, m_launcher, *m_pOpener, *m_pUpdate,
                                *m_pTransport, *m_pGuideUpdate, *m_pSources,
                                [this] { ShowTvGuide(); }});
    connect(m_pMenu, &CMainMenu::Command, this, [this](int id) { m_pCommands->Execute(id); });
    connect(m_pMenu, &CMainMenu::FileMenuAboutToShow, this, [this] {
        const bool recording = m_pTransport->Recorder().IsRecording();
        m_pMenu->SetRecordState(recording || m_pTransport->CanRecord(), recording);
    });
    // The players' right-click menus place the window too; the window menu follows them.
    m_pPlayerScreen->SetMainWindowOnTopHandler([this](bool on) { m_pCommands->ShowOnTop(on); });
    m_pPlayerScreen->SetRecordingHandlers([this] { return m_pTransport->Recorder().IsRecording(); },
                                          [this] { m_pTransport->ToggleRecording(); });
    m_pMenu->AdjustWindowMenu(m_pSettings->GetOnTop());
}

CMainDlg::~CMainDlg() {
    // The panels go first: the transport bar's worker and the hosts use the services below.
    delete m_pTransport;
    delete m_pPlayerScreen;
    delete m_pSplash;
}

void CMainDlg::BuildPanels() {
    AddLeftButtons();
    m_pSplash = new CSplashDlg(this);
    m_pPlayerScreen = new CPlayerScreenDlg(*m_pSettings, m_prompt, this);
    m_pTransport =
        new CTransportBarDlg(*m_pPlayerScreen, *m_pCatalogue, *m_pRepair, m_prompt, this);
    m_pTransport->SetBackgroundPlacement(Placement::ExtendEdges);
    m_pTransport->setGeometry(146, height() - 35, 300, 35);
    m_pTransport->show();
    connect(m_pTransport, &CTransportBarDlg::StatusText, this, &CMainDlg::SetStatusText);
    m_pReplaceQuestion = std::make_unique<CReplaceQuestion>(*m_pSettings, m_prompt);
    m_pTransport->Flow().SetReplaceQuestion(
        [this](QWidget* owner) { return m_pReplaceQuestion->Ask(owner); });
    m_pPlayerScreen->move(105, 46);
    m_pPlayerScreen->show();
    m_pPlayerScreen->setAccessibleName(QString::fromLatin1(kPlayerScreenName));
    m_pTransport->setAccessibleName(QString::fromLatin1(kTransportBarName));
    m_pOpener = std::make_unique<CMediaOpener>(*m_pTransport, m_prompt, this);
    BuildQuickBrowse();
    m_pChannels = std::make_unique<CChannelsListDlg>(*m_pCatalogue, m_prompt, this);
    // It stands in for a modal dialog of this window: no task-bar entry of its own.
    m_pChannels->setWindowFlag(Qt::Dialog);
    m_pChannels->SetBackgroundPlacement(Placement::ExtendEdges);
    m_pChannels->SetPlayHandler(
        [this](const QString& stationSN) { m_pTransport->PlayStation(stationSN); });
    m_pChannels->SetArchivePlayHandler(
        [this](const QString& stationSN, const GuideProgramme& programme) {
            m_pTransport->Flow().PlayArchive(stationSN, programme);
        });
    m_pTransport->SetSelectionSource([this] { return m_pChannels->GetSelectedStationSN(); });
    SetUpTitleLabel();
}

void CMainDlg::BuildQuickBrowse() {
    m_pQuickBrowse = std::make_unique<CQuickBrowseDlg>(*m_pCatalogue, m_prompt, *this);
    connect(m_pQuickBrowse.get(), &CQuickBrowseDlg::PlayStationRequested, m_pTransport,
            &CTransportBarDlg::PlayStation);
    connect(m_pQuickBrowse.get(), &CQuickBrowseDlg::PlayArchiveRequested, this,
            [this](const QString& stationSN, const GuideProgramme& programme) {
                m_pTransport->Flow().PlayArchive(stationSN, programme);
            });
    connect(m_pQuickBrowse.get(), &CQuickBrowseDlg::AddToFavouritesRequested, this,
            &CMainDlg::AddToDefaultFavourites);
}

// The quick-browse menu's addition: silent, and only when a default group exists.
void CMainDlg::AddToDefaultFavourites(const QString& stationSN) {
    CFavourites favourites(*m_pCatalogue);
    if (const auto group = favourites.GetDefaultFavourGroup()) {
        favourites.AddToFavourites(*group, stationSN);
    }
}

void CMainDlg::AddLeftButtons() {
    for (const LeftButton& entry : kLeftButtons) {
        auto* button = new CSkinButton(this);
        button->CreateSkinButton(entry.text, kSkinButtonVisible | kSkinButtonTabStop, entry.normal,
                                 entry.hover, entry.pressed, entry.disabled,
                                 QColor::fromRgb(kKeyColour), this, entry.commandId);
        button->move(kButtonX, entry.y);
        button->SetButtonTip(entry.tip, true);
        button->setAccessibleName(QString::fromLatin1(entry.caption));
        connect(button, &CSkinButton::Command, this, &CMainDlg::OnCommand);
        m_buttons.push_back(button);
    }
}

void CMainDlg::SetUpTitleLabel() {
    m_pTitle = new CTextLabel(this);
    m_pTitle->UseTransparency(true)
        .UseFace(QStringLiteral("Verdana"))
        .UsePointSize(10)
        .UseBorder(true)
        .UseTextColour(QColor(0xEF, 0xEF, 0xEF))
        .UseScrolling(true);  // a song or programme after a long state reads to its end
    m_pTitle->setGeometry(kTitlePlace);
    m_pTitle->UseText(kTitleText);
    // The playback status: screen readers read out each change of it.
    m_pTitle->SetAccessibleRole(QAccessible::StatusBar);
}

CSkinButton* CMainDlg::Button(int commandId) const {
    for (CSkinButton* button : m_buttons) {
        if (button->CommandId() == commandId) return button;
    }
    return nullptr;
}

int CMainDlg::Run() {
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
    show();
    return loop.exec(QEventLoop::DialogExec);
}

void CMainDlg::showEvent(QShowEvent* event) {
    CBkDialogST::showEvent(event);
    if (m_bShownOnce) return;
    m_bShownOnce = true;
    // The file is opened on a thread of its own while the timer runs, for its first tick.
    m_pCatalogue->StartOpening();
    m_startupTimer.start();
    PlaceSplash();
    m_pSplash->show();
}

void CMainDlg::OnStartupTimer() {
    setEnabled(false);
    if (m_pCatalogue->LoadLookupTables()) {
        // Its rows come in after the window is enabled; the panel waits for them if opened first.
        m_pChannels->ResetToAllChannels(CChannelsListDlg::ListFill::Later);
        m_pQuickBrowse->FillBrowseTree();
        m_pPlayerScreen->CreatePageWindow();
        m_pTransport->StartStatusTimer();
    }
    if (m_pSplash->isVisible()) {
        m_pSplash->done(0);
        m_bSplashClosed = true;
    }
    setEnabled(true);
    // Disabling took the focus away; it starts on the first button, as a dialog's does.
    if (focusWidget() == nullptr && !m_buttons.empty())
        m_buttons.front()->setFocus(Qt::ActiveWindowFocusReason);
    PlaceWindowOnTop(this, m_pSettings->GetOnTop());
    m_bStarted = true;
    Q_EMIT StartupFinished();
    RunLaunchRequest();
    // Loading a library holds up every other load, such as a plugin the window needs to show:
    // the media engine's many libraries load once the enabled window is up, on a thread of
    // their own (a play asked for before then loads them at once).
    QTimer::singleShot(0, this, &StartLoadingMediaLibrary);
    if (m_pCatalogue->Database().IsOpen()) m_pSources->StartAutomaticRefresh();
    OfferAddPlaylist();
}

// Made when first asked for; it plays through the same path as the Channels List. A window of
// its own (not a child), so that a panel that disables this window leaves it usable.
void CMainDlg::ShowTvGuide() {
    if (!m_pTvGuide) {
        m_pTvGuide = std::make_unique<CTvGuideDlg>(m_pCatalogue->Database());
        connect(m_pTvGuide.get(), &CTvGuideDlg::PlayStationRequested, m_pTransport,
                &CTransportBarDlg::PlayStation);
        connect(m_pTvGuide.get(), &CTvGuideDlg::PlayArchiveRequested, this,
                [this](const QString& stationSN, const GuideProgramme& programme) {
                    m_pTransport->Flow().PlayArchive(stationSN, programme);
                });
        KeepAbove(*m_pTvGuide);
    }
    m_pTvGuide->Open();
}

void CMainDlg::OfferAddPlaylist() {
    const bool empty = m_pCatalogue->Database().IsOpen() && !m_pSources->CatalogueHasStations();
    m_pPlayerScreen->OfferAddPlaylist(empty, [this] { m_pSources->AddPlaylist(this); });
}

void CMainDlg::ReloadStations() {
    m_pTransport->ForgetGuide();  // the sources' guides were loaded with them
    if (!m_pCatalogue->LoadLookupTables()) return;
    m_pChannels->ResetToAllChannels();
    m_pQuickBrowse->FillBrowseTree();
    OfferAddPlaylist();
}

void CMainDlg::RunLaunchRequest() {
    switch (m_launch.target) {
        case LaunchRequest::Target::Station:
            m_pTransport->PlayStation(m_launch.text);
            break;
        case LaunchRequest::Target::Address:
            m_pOpener->PlayAddress(m_launch.text);
            break;
        case LaunchRequest::Target::File:
            m_pOpener->PlayFile(m_launch.text);
            break;
        case LaunchRequest::Target::None:
            break;
    }
    if (!m_launch.screenshotPath.isEmpty()) {
        QTimer::singleShot(m_launch.screenshotAfterMs, this, &CMainDlg::TakeScreenshot);
    }
}

void CMainDlg::TakeScreenshot() {
    const QString path = QFileInfo(m_launch.screenshotPath).absoluteFilePath();
    m_bScreenshotFailed = !GrabWithPictures(*this).save(path, "PNG");
    if (m_bScreenshotFailed) qWarning("Could not write the screenshot %s", qPrintable(path));
    // The run ends with its start-up complete, the channels list included.
    m_pChannels->CompleteListFill();
    close();
}

void CMainDlg::OnCommand(int commandId) {
    switch (commandId) {
        case kCmdBrowse:
            m_pQuickBrowse->ShowQuickBrowse();
            DisableForPanel();
            break;
        case kCmdSearch:
            RunSearch();
            break;
        case kCmdFavourites:
            ShowChannels(kViewFavourites);
            break;
        case kCmdHistory:
            ShowChannels(kViewHistory);
            break;
        case kCmdAllChannels:
            ShowChannels(kViewAllChannels);
            break;
        case kCmdLiveUpdate:
            CheckForUpdate();
            break;
        case kCmdHelp:
            m_pSettings->OpenFaq();
            break;
        default:
            break;
    }
}

void CMainDlg::RunSearch() {
    CSearchChannelsDlg search(
        *m_pCatalogue, m_prompt,
        [this](const QString& sql, const QString& label) {
            return m_pChannels->BuildStationList(ListKind::CustomQuery, sql, label);
        },
        this);
    if (search.exec() != QDialog::Accepted) return;
    m_pChannels->setEnabled(true);
    ShowChannels(kViewSearchResult);
}

// The panel works like a modal dialog: this window stays disabled until it hides.
void CMainDlg::ShowChannels(int view) {
    KeepAbove(*m_pChannels);
    m_pChannels->ShowView(view);
    DisableForPanel();
}

void CMainDlg::DisableForPanel() {
    m_pFocusBeforePanel = focusWidget();
    setEnabled(false);
}

// The next Enter presses the button that opened the panel again, not the first one.
void CMainDlg::changeEvent(QEvent* event) {
    CBkDialogST::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !isEnabled() || !m_pFocusBeforePanel) return;
    m_pFocusBeforePanel->setFocus(Qt::ActiveWindowFocusReason);
    m_pFocusBeforePanel.clear();
}

// The window manager keeps the panel above this window (a click here does not bury it behind
// a disabled window), though it is not a Qt child, which this window's disabling would reach.
void CMainDlg::KeepAbove(QWidget& panel) {
    panel.winId();  // makes its native window
    panel.windowHandle()->setTransientParent(windowHandle());
}

void CMainDlg::CheckForUpdate() {
    m_pUpdate->CheckForUpdate(this);
}

void CMainDlg::SetStatusText(const QString& text) {
    m_pTitle->UseText(text);
    // The label is narrow: a long line (a song or programme after a recording) reads whole here.
    m_pTitle->setToolTip(text.trimmed());
}

bool CMainDlg::EnsureWMPRegistered() {
    return m_pRepair->EnsureWMPRegistered(this);
}
bool CMainDlg::EnsureRealRegistered() {
    return m_pRepair->EnsureRealRegistered(this);
}

void CMainDlg::PlaceSplash() {
    m_pSplash->move(frameGeometry().topLeft() + kSplashOffset);
}

void CMainDlg::moveEvent(QMoveEvent* event) {
    CBkDialogST::moveEvent(event);
    if (m_pSplash && !m_bSplashClosed) PlaceSplash();
}

void CMainDlg::resizeEvent(QResizeEvent* event) {
    CBkDialogST::resizeEvent(event);
    LayoutPanels();
}

// The transport bar runs under the whole player screen: its controls keep their places at its
// left end and its picture continues to the right, so no bar is left alone in the corner.
void CMainDlg::LayoutPanels() {
    // The status line stays centred over the picture as the window grows.
    if (m_pTitle)
        m_pTitle->move(kTitlePlace.x() + (width() - kInitialSize.width()) / 2, kTitlePlace.y());
    if (m_pPlayerScreen) m_pPlayerScreen->setGeometry(105, 46, width() - 115, height() - 86);
    if (m_pTransport)
        m_pTransport->setGeometry(105, height() - 35, std::max(300, width() - 115), 35);
}

void CMainDlg::keyPressEvent(QKeyEvent* event) {
    const bool plain = event->modifiers() == Qt::NoModifier;
    if (event->key() == Qt::Key_F11 && plain) {
        m_pPlayerScreen->ShowFullScreen();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if ((enter || escape) && plain && !MayEndWithKey()) return;
    if (enter && plain) {
        accept();
        return;
    }
    CBkDialogST::keyPressEvent(event);
}

// A key pressed by chance must not end a recording without a word.
bool CMainDlg::MayEndWithKey() {
    if (!m_pTransport->Recorder().IsRecording()) return true;
    if (!m_prompt.AskYesNo(this, QString::fromLatin1(kMsgQuitWhileRecording))) return false;
    m_pTransport->ToggleRecording();  // its file is closed before the window goes
    return true;
}

void CMainDlg::closeEvent(QCloseEvent* event) {
    m_pTransport->StopPlaybackWorker();
    CBkDialogST::closeEvent(event);
}
