/*
 * Hosts the player area: a sunken panel that shows one face at a time. The face is the welcome
 * texts and links, the Windows Media Player or RealPlayer host, or a blank page that also serves
 * while connecting. The panel forwards each player operation to the host of the given type. Each
 * host and the blank page are made on demand by the Create methods, at most once, hidden and sized
 * to the client area, and resizeEvent keeps every face filling it. ShowPage and ShowWelcome record
 * the face in m_nPage, which ShowSoundOnlyCard and ShowFullScreen read to decide what to do. The
 * on-top and recording handlers may be set after the hosts are made, and the hosts reach them
 * through the lambdas in HostLinks.
 */
#include "playback/player_screen_dlg.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <new>

#include "platform/user_prompt.h"
#include "platform/window_on_top.h"
#include "playback/player_screen_constants.h"
#include "playback/sound_only_card.h"
#include "player/player_constants.h"
#include "player/rm_viewer.h"
#include "player/wmp_viewer.h"
#include "settings/app_settings.h"
#include "skin/hand_cursor.h"
#include "skin/skin_resource_ids.h"
#include "skin/text_label.h"

namespace {

// Positions of the welcome controls, in pixels from the panel's top-left corner.
constexpr int kWelcomeLeft = 16;
// Each text takes 44 pixels and each link 18, with 8 between rows, stacked down from the top.
constexpr int kWelcomeTop = 16;
constexpr int kTextHeight = 44;
constexpr int kLinkHeight = 18;
constexpr int kGap = 8;

// The blank page: a skinned child panel showing the player background. Escape does not
// close it.
class CBlankPageDlg final : public CBkDialogST {
public:
    explicit CBlankPageDlg(QWidget* parent) : CBkDialogST(kTemplatePageWindow, parent) {
        // Qt::Widget makes the page a plain child inside the panel rather than a window of its
        // own.
        setWindowFlags(Qt::Widget);
        SetBackgroundBitmap(kBmpPlayerBackground);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            event->ignore();
        else
            CBkDialogST::keyPressEvent(event);
    }
};

QFont WelcomeFont() {
    QFont font(QString::fromLatin1(kWelcomeFace));
    font.setPointSize(kWelcomePoints);
    return font;
}

}  // namespace

CPlayerScreenDlg::CPlayerScreenDlg(CAppSettings& settings, CUserPrompt& prompt, QWidget* parent,
                                   const CMediaEngineOptions& engine)
    : CBkDialogST(kTemplatePlayerScreen, parent),
      m_settings(settings),
      m_prompt(prompt),
      m_engine(engine) {
    // The margins make contentsRect, where PlaceChild puts every face, lie inside the sunken edge
    // that paintEvent draws.
    setWindowFlags(Qt::Widget);
    setContentsMargins(kSunkenEdge, kSunkenEdge, kSunkenEdge, kSunkenEdge);
    resize(kDefaultHostWidth, kDefaultHostHeight);
    SetBackgroundBitmap(kBmpPlayerScreen);
    BuildWelcome();
}

CPlayerScreenDlg::~CPlayerScreenDlg() = default;

void CPlayerScreenDlg::BuildWelcome() {
    const QFont font = WelcomeFont();
    // The welcome rows are laid out once for the default width, 16 pixels in from each side, and
    // are not moved on resize.
    const int width = kDefaultHostWidth - 2 * kWelcomeLeft;
    int top = kWelcomeTop;

    // top is shared by both lambdas, and each control takes the next row. For example, the welcome
    // text sits at 16 and the help link at 16+44+8 = 68. The next row falls at 68+18+8 = 94, and
    // the extra gap below moves it to 102 for the install text.
    auto makeText = [&](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setFont(font);
        label->setWordWrap(true);
        label->setGeometry(kWelcomeLeft, top, width, kTextHeight);
        top += kTextHeight + kGap;
        return label;
    };
    auto makeLink = [&](const char* text, int command) {
        auto* link = new CTextLabel(QString::fromLatin1(text), this);
        link->setGeometry(kWelcomeLeft, top, width, kLinkHeight);
        top += kLinkHeight + kGap;
        link->SetControlId(command);
        link->UseFace(QString::fromLatin1(kWelcomeFace))
            .UsePointSize(kWelcomePoints)
            .UseTextColour(QColor(0, 0, 255))
            .UseUnderline(true)
            .UseTransparency(true)
            .UseLinkMode(true, true)
            .UseLinkCursor(GetHandCursor());
        // Notify's second value is not used; the link's control id picks the action in OnCommand.
        connect(link, &CTextLabel::Notify, this, [this](int id, int) { OnCommand(id); });
        return link;
    };

    m_pWelcomeText = makeText(kWelcomeText);
    m_pHelpLink = makeLink(kHelpLinkText, kCmdHelpLink);
    top += kGap;
    m_pInstallText = makeText(kInstallText);
    m_pRealLink = makeLink(kRealDownloadLinkText, kCmdRealDownloadLink);
    m_pWmpLink = makeLink(kWmpDownloadLinkText, kCmdWmpDownloadLink);
    top += kGap;
    m_pAddPlaylistLink = makeLink(kAddPlaylistLinkText, kCmdAddPlaylistLink);
    // The add-playlist link stays hidden here, because nothing is offered yet.
    SetWelcomeVisible(true);
}

// The add-playlist link is left out: its visibility also needs an offer, so SetWelcomeVisible sets
// it on its own.
QList<QWidget*> CPlayerScreenDlg::WelcomeControls() const {
    return {m_pWelcomeText, m_pInstallText, m_pHelpLink, m_pRealLink, m_pWmpLink};
}

// nullptr for any other command.
CTextLabel* CPlayerScreenDlg::Link(int command) const {
    switch (command) {
        case kCmdHelpLink:
            return m_pHelpLink;
        case kCmdRealDownloadLink:
            return m_pRealLink;
        case kCmdWmpDownloadLink:
            return m_pWmpLink;
        case kCmdAddPlaylistLink:
            return m_pAddPlaylistLink;
        default:
            return nullptr;
    }
}

void CPlayerScreenDlg::SetWelcomeVisible(bool visible) {
    for (QWidget* control : WelcomeControls()) control->setVisible(visible);
    m_pAddPlaylistLink->setVisible(visible && m_addPlaylist);
}

void CPlayerScreenDlg::OfferAddPlaylist(bool offered, std::function<void()> addPlaylist) {
    m_addPlaylist = offered ? std::move(addPlaylist) : std::function<void()>();
    // isVisibleTo shows the link only while the welcome face is up, even while the panel itself is
    // hidden. Withdrawing the offer empties the handler and hides the link.
    m_pAddPlaylistLink->setVisible(m_addPlaylist && m_pWelcomeText->isVisibleTo(this));
}

void CPlayerScreenDlg::OnCommand(int id) {
    switch (id) {
        case kCmdHelpLink:
            m_settings.OpenFaq();
            break;
        case kCmdRealDownloadLink:
            m_settings.OpenRealDownload();
            break;
        case kCmdWmpDownloadLink:
            m_settings.OpenWmpDownload();
            break;
        case kCmdAddPlaylistLink:
            // Does nothing when the offer was withdrawn after the link was shown.
            if (m_addPlaylist) m_addPlaylist();
            break;
        default:
            break;
    }
}

void CPlayerScreenDlg::SetMainWindowOnTopHandler(std::function<void(bool)> handler) {
    m_onTopHandler = std::move(handler);
}

void CPlayerScreenDlg::PlaceMainWindowOnTop(bool on) {
    // A set handler takes the place of the default, which acts on the top-level window around the
    // panel.
    if (m_onTopHandler) {
        m_onTopHandler(on);
        return;
    }
    PlaceWindowOnTop(window(), on);
}

void CPlayerScreenDlg::PlaceChild(QWidget* child) {
    // A null child, such as a face not made yet, is passed over.
    if (child != nullptr) child->setGeometry(contentsRect());
}

void CPlayerScreenDlg::SetRecordingHandlers(std::function<bool()> isRecording,
                                            std::function<void()> toggle) {
    m_isRecording = std::move(isRecording);
    m_toggleRecording = std::move(toggle);
}

// Creating the hosts and the blank page.

PlayerHostLinks CPlayerScreenDlg::HostLinks() {
    // Each lambda captures this panel, so the hosts must not outlive it. isRecording answers false
    // while no handler is set.
    PlayerHostLinks links;
    links.prompt = &m_prompt;
    links.settings = &m_settings;
    links.placeMainWindowOnTop = [this](bool on) { PlaceMainWindowOnTop(on); };
    // Through the panel, whose handlers may be set after the hosts are made.
    links.isRecording = [this] { return m_isRecording && m_isRecording(); };
    links.toggleRecording = [this] {
        if (m_toggleRecording) m_toggleRecording();
    };
    links.engine = m_engine;
    return links;
}

bool CPlayerScreenDlg::CreateWMPViewer() {
    // Returns false both for an existing host and for a failed allocation. Only std::bad_alloc is
    // caught; any other exception from the host leaves this method.
    if (m_bWMPCreated) return false;
    CWMPViewer* window = nullptr;
    try {
        window = new CWMPViewer(this, HostLinks());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Made hidden and placed in the client area; ShowPage shows it.
    window->hide();
    PlaceChild(window);
    m_pWMPViewer = window;
    m_bWMPCreated = true;
    return true;
}

bool CPlayerScreenDlg::CreateRealViewer() {
    // The same rules as CreateWMPViewer.
    if (m_bRealCreated) return false;
    CRMViewer* window = nullptr;
    try {
        window = new CRMViewer(this, HostLinks());
    } catch (const std::bad_alloc&) {
        return false;
    }
    window->hide();
    PlaceChild(window);
    m_pRealViewer = window;
    m_bRealCreated = true;
    return true;
}

bool CPlayerScreenDlg::CreatePageWindow() {
    // One page serves both the blank and the connecting face.
    if (m_bPageCreated) return false;
    QWidget* window = nullptr;
    try {
        window = new CBlankPageDlg(this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    window->hide();
    PlaceChild(window);
    m_pPageWindow = window;
    m_bPageCreated = true;
    return true;
}

// Unknown types count as not created.
bool CPlayerScreenDlg::IsPlayerCreated(int playerType) const {
    switch (playerType) {
        case kPlayerTypeWmp:
            return m_bWMPCreated;
        case kPlayerTypeReal:
            return m_bRealCreated;
        case kPlayerTypePage:
            return m_bPageCreated;
        default:
            return false;
    }
}

// Faces.

void CPlayerScreenDlg::ShowPage(int page) {
    // The welcome face is hidden on every call. Player faces leave the sound-only card as it
    // stands. The blank and connecting faces hide the card and uncover the pictures, since no
    // player shows under them.
    SetWelcomeVisible(false);
    auto setVisible = [](QWidget* window, bool visible) {
        if (window != nullptr) window->setVisible(visible);
    };
    switch (page) {
        case kPageWmp:
            m_nPage = page;
            setVisible(m_pPageWindow, false);
            setVisible(m_pWMPViewer, true);
            setVisible(m_pRealViewer, false);
            break;
        case kPageReal:
            m_nPage = page;
            setVisible(m_pPageWindow, false);
            setVisible(m_pWMPViewer, false);
            setVisible(m_pRealViewer, true);
            break;
        case kPageBlank:
        case kPageConnecting:
            m_nPage = page;
            setVisible(m_pCard, false);
            CoverPictures(false);
            setVisible(m_pWMPViewer, false);
            setVisible(m_pRealViewer, false);
            setVisible(m_pPageWindow, true);
            break;
        default:
            break;
    }
}

void CPlayerScreenDlg::ShowSoundOnlyCard(const std::optional<OnNow>& now) {
    // The card goes only over a shown player: nullopt or any other face hides it and uncovers the
    // pictures.
    const bool playerShown = m_nPage == kPageWmp || m_nPage == kPageReal;
    if (!now || !playerShown) {
        if (m_pCard != nullptr) m_pCard->hide();
        CoverPictures(false);
        return;
    }
    // Made on first need, then kept and reused.
    if (m_pCard == nullptr) {
        m_pCard = new CSoundOnlyCard(this);
        PlaceChild(m_pCard);
    }
    // The content is updated on every call; raising and covering happen only when the card goes
    // from hidden to shown.
    m_pCard->SetContent(*now);
    if (m_pCard->isHidden()) {
        m_pCard->show();
        m_pCard->raise();  // over the player's (black) picture
        CoverPictures(true);
    }
}

// The players' pictures are native windows, drawn above any widget that covers them.
void CPlayerScreenDlg::CoverPictures(bool covered) {
    for (CPlayerViewerBase* viewer : {static_cast<CPlayerViewerBase*>(m_pWMPViewer.load()),
                                      static_cast<CPlayerViewerBase*>(m_pRealViewer.load())})
        if (viewer != nullptr) viewer->SetPictureCovered(covered);
}

void CPlayerScreenDlg::ShowWelcome() {
    // Every face and the card are hidden and m_nPage becomes welcome, so ShowSoundOnlyCard then
    // only hides and ShowFullScreen does nothing.
    const QList<QWidget*> windows{m_pPageWindow.load(), m_pWMPViewer.load(), m_pRealViewer.load(),
                                  m_pCard};
    for (QWidget* window : windows)
        if (window != nullptr) window->hide();
    CoverPictures(false);
    SetWelcomeVisible(true);
    m_nPage = kPageWelcome;
}

// Player operations.

void CPlayerScreenDlg::Open(int playerType, const QString& url, bool isLocal) {
    // Each source is kept for time-shift within the limit set in Options when it opens.
    if (CMediaEngine* engine = EngineOf(playerType))
        engine->TimeShift().SetLimit(
            {m_settings.GetTimeShiftMinutes(), m_settings.GetTimeShiftMiB()});
    // Only the two player types open anything; any other type gets neither an engine limit nor an
    // Open.
    CWMPViewer* wmp = m_pWMPViewer;
    CRMViewer* real = m_pRealViewer;
    if (playerType == kPlayerTypeWmp) {
        // Switching types stops and hides the other host when it was the one opened, so the old
        // stream does not go on under the new one.
        if (m_bRealOpened && real != nullptr) {
            real->Stop();
            real->hide();
        }
        m_bRealOpened = false;
        // Without a WMP host nothing opens, though the Real host is already marked not opened.
        if (wmp == nullptr) return;
        m_bWMPOpened = true;
        wmp->Open(url, isLocal);
    } else if (playerType == kPlayerTypeReal) {
        if (m_bWMPOpened && wmp != nullptr) {
            wmp->Stop();
            wmp->hide();
        }
        m_bWMPOpened = false;
        if (real == nullptr) return;
        m_bRealOpened = true;
        m_bRealEverOpened = true;
        real->Open(url, isLocal);
    }
}

namespace {

// The host of a player type, or none.
CPlayerViewerBase* HostOf(int playerType, CWMPViewer* wmp, CRMViewer* real) {
    // Only the two player types have a host. For the page type or an unknown one, each operation
    // below does nothing or returns its empty value.
    if (playerType == kPlayerTypeWmp) return wmp;
    if (playerType == kPlayerTypeReal) return real;
    return nullptr;
}

}  // namespace

void CPlayerScreenDlg::Play(int playerType) {
    if (auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load())) host->Play();
}

void CPlayerScreenDlg::Stop(int playerType) {
    if (auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load())) host->Stop();
}

void CPlayerScreenDlg::Pause(int playerType) {
    if (auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load())) host->Pause();
}

int CPlayerScreenDlg::GetPlayState(int playerType) {
    auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load());
    // 0 when there is no host; CArchiveSequel compares this value with the player's ended state.
    return host != nullptr ? host->GetPlayState() : 0;
}

QString CPlayerScreenDlg::GetStreamTitle(int playerType) {
    auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load());
    return host != nullptr ? host->GetStreamTitle() : QString();
}

QString CPlayerScreenDlg::GetStatusText(int playerType) {
    auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load());
    return host != nullptr ? host->GetStatusText() : QString();
}

int CPlayerScreenDlg::GetErrorCount(int playerType) {
    // -1 marks a type that has no player at all, and 0 a player type whose host is not made yet.
    // The page type, 3, gives -1; the WMP type before CreateWMPViewer gives 0.
    if (playerType != kPlayerTypeWmp && playerType != kPlayerTypeReal) return -1;
    auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load());
    return host != nullptr ? host->GetErrorCount() : 0;
}

bool CPlayerScreenDlg::GetMute(int playerType) {
    auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load());
    return host != nullptr && host->GetMute();
}

void CPlayerScreenDlg::SetMute(int playerType, bool on) {
    if (auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load()))
        host->SetMute(on);
}

void CPlayerScreenDlg::SetVolume(int playerType, int level) {
    if (auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load()))
        host->SetVolume(level);
}

CMediaEngine* CPlayerScreenDlg::EngineOf(int playerType) {
    auto* host = HostOf(playerType, m_pWMPViewer.load(), m_pRealViewer.load());
    return host != nullptr ? host->Engine() : nullptr;
}

// Window.

void CPlayerScreenDlg::paintEvent(QPaintEvent* event) {
    CBkDialogST::paintEvent(event);
    QPainter painter(this);
    // The sunken edge is drawn over the background, and the constructor's margins keep every face
    // inside it.
    qDrawWinPanel(&painter, rect(), palette(), true);
}

void CPlayerScreenDlg::resizeEvent(QResizeEvent* event) {
    CBkDialogST::resizeEvent(event);
    // The welcome controls are not placed again; only the faces and the card follow the new size.
    PlaceChild(m_pWMPViewer.load());
    PlaceChild(m_pRealViewer.load());
    PlaceChild(m_pPageWindow.load());
    PlaceChild(m_pCard);
}

void CPlayerScreenDlg::ShowFullScreen() {
    // Only a shown player face goes full screen; the welcome, blank or connecting face ignores the
    // request.
    CPlayerViewerBase* shown = nullptr;
    if (m_nPage == kPageWmp) shown = m_pWMPViewer.load();
    if (m_nPage == kPageReal) shown = m_pRealViewer.load();
    if (shown != nullptr) shown->ActOnMenuItem(kMenuFullScreen);
}

void CPlayerScreenDlg::keyPressEvent(QKeyEvent* event) {
    // Escape does not close a panel: it goes on to the window around it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    CBkDialogST::keyPressEvent(event);
}
