/*
 * Hosts a player control in a skinned child panel and routes the panel's mouse and menu input to
 * it. A derived constructor creates its control and calls Initialize, which connects the control's
 * signals, sizes the panel, places the control, readies the video, runs the derived StartControl
 * and only then sets m_bInitialized. resizeEvent uses that flag to re-place the control.
 * Right-clicks build a menu from ContextMenuItems and send the chosen id through ActOnMenuItem.
 * The control's FullScreenAsked signal, raised by F11 or F, goes through ActOnMenuItem as well.
 * Open keeps the address and hands it to the derived LoadURL.
 */
#include "player/player_viewer_base.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "platform/user_prompt.h"
#include "player/media_source.h"
#include "player/player_constants.h"
#include "player/player_control_base.h"
#include "settings/app_settings.h"
#include "skin/skin_resource_ids.h"

namespace {

constexpr int kPlaying = 3;  // the playing state of both controls

// The item's id is stored as the action's data, so mousePressEvent can read back which entry was
// chosen.
void AddMenuAction(QMenu& menu, const PlayerMenuItem& item) {
    QAction* action = menu.addAction(item.text);
    action->setData(item.id);
    action->setEnabled(item.enabled);
    action->setCheckable(item.checkable);
    action->setChecked(item.checked);
}

}  // namespace

CPlayerViewerBase::CPlayerViewerBase(int templateId, QWidget* parent, const PlayerHostLinks& links)
    : CBkDialogST(templateId, parent), m_pParent(parent), m_links(links) {
    setWindowFlags(Qt::Widget);  // a child panel, not a dialog window of its own
}

CPlayerViewerBase::~CPlayerViewerBase() = default;

// m_bInitialized is set only at the end, so resizes that arrive earlier leave the control alone. A
// failed StartControl is told through the prompt when one is linked, yet start-up still completes.
void CPlayerViewerBase::Initialize(CPlayerControlBase* control, int barBelow) {
    m_pControl = control;
    m_nBarBelow = barBelow;
    // Back from full screen, the control is placed in this window again.
    connect(control, &CPlayerControlBase::FullScreenLeft, this, [this] { PlaceControl(); });
    connect(control, &CPlayerControlBase::FullScreenAsked, this,
            [this] { ActOnMenuItem(kMenuFullScreen); });
    SetBackgroundBitmap(kBmpPlayerBackground);
    // With a parent the panel fills the parent's contents rect; without one it takes the default
    // host size.
    const QSize size = m_pParent != nullptr ? m_pParent->contentsRect().size()
                                            : QSize(kDefaultHostWidth, kDefaultHostHeight);
    resize(size);
    PlaceControl();
    m_pControl->PrepareVideo();
    if (!StartControl() && m_links.prompt != nullptr)
        m_links.prompt->Tell(this, QString::fromLatin1(kPlayerInitializeFailed));
    m_bInitialized = true;
}

void CPlayerViewerBase::PlaceControl() {
    // The control is taller than the panel by m_nBarBelow, which pushes its own bar below the
    // bottom edge: a 640x360 panel with barBelow 30 gives a 640x390 control. In full screen the
    // control keeps its geometry until FullScreenLeft places it again.
    if (!m_pControl->IsFullScreen()) m_pControl->setGeometry(0, 0, width(), height() + m_nBarBelow);
}

void CPlayerViewerBase::GoFullScreen() {
    m_pControl->EnterFullScreen();
}

void CPlayerViewerBase::Open(const QString& url, bool isLocal) {
    m_strURL = isLocal ? MakeLocalUrl(url) : url;
    LoadURL(m_strURL);
}

QString CPlayerViewerBase::GetStreamTitle() const {
    // Before Initialize there is no control, and the title is empty.
    return m_pControl != nullptr ? m_pControl->Engine().Status().streamTitle : QString();
}

CMediaEngine* CPlayerViewerBase::Engine() const {
    return m_pControl != nullptr ? &m_pControl->Engine() : nullptr;
}

void CPlayerViewerBase::SetPictureCovered(bool covered) {
    if (m_pControl != nullptr) m_pControl->SetPictureCovered(covered);
}

// Full screen and a separator appear only while playing. Record appears only when both recording
// callbacks are linked; it is enabled while recording (to stop) or while a source is open (to
// start), and checked while recording. The list always ends with one on-top item, picked by the
// setting: when not playing, with no recording links and "ontop" off, the menu is just "keep on
// top".
std::vector<PlayerMenuItem> CPlayerViewerBase::ContextMenuItems() const {
    std::vector<PlayerMenuItem> items;
    if (GetPlayState() == kPlaying) {
        items.push_back({kMenuFullScreen, QString::fromLatin1(kMenuTextFullScreen)});
        items.push_back({0, {}});
    }
    if (m_links.isRecording && m_links.toggleRecording) {
        const bool recording = m_links.isRecording();
        const bool open = Engine() != nullptr && Engine()->IsSourceOpen();
        items.push_back(
            {kMenuRecord, QString::fromLatin1(kMenuTextRecord), recording || open, true, recording});
        items.push_back({0, {}});
    }
    const bool onTop = m_links.settings != nullptr && m_links.settings->GetOnTop();
    if (onTop)
        items.push_back({kMenuNotOnTop, QString::fromLatin1(kMenuTextNotOnTop)});
    else
        items.push_back({kMenuKeepOnTop, QString::fromLatin1(kMenuTextKeepOnTop)});
    return items;
}

void CPlayerViewerBase::ActOnMenuItem(int id) {
    switch (id) {
        case kMenuFullScreen:
            // The play state is checked again because FullScreenAsked reaches this point whatever
            // the state.
            if (GetPlayState() == kPlaying) GoFullScreen();
            break;
        case kMenuRecord:
            if (m_links.toggleRecording) m_links.toggleRecording();
            break;
        case kMenuKeepOnTop:
        case kMenuNotOnTop: {
            // The window is placed first, then the setting is stored, so the next menu offers the
            // opposite item.
            const bool on = id == kMenuKeepOnTop;
            if (m_links.placeMainWindowOnTop) m_links.placeMainWindowOnTop(on);
            if (m_links.settings != nullptr) m_links.settings->SetOnTop(on);
            break;
        }
        default:
            break;
    }
}

void CPlayerViewerBase::resizeEvent(QResizeEvent* event) {
    CBkDialogST::resizeEvent(event);
    if (m_bInitialized) PlaceControl();
}

void CPlayerViewerBase::keyPressEvent(QKeyEvent* event) {
    // Escape does not close a panel: it goes on to the window around it.
    if (event->key() == Qt::Key_Escape) {
        // An ignored event goes on to the parent widget.
        event->ignore();
        return;
    }
    CBkDialogST::keyPressEvent(event);
}

void CPlayerViewerBase::mousePressEvent(QMouseEvent* event) {
    // Accepting keeps presses from reaching the window behind; only the right button opens the
    // menu.
    event->accept();  // a left press is swallowed
    if (event->button() != Qt::RightButton) return;
    QMenu menu(this);
    for (const PlayerMenuItem& item : ContextMenuItems()) {
        if (item.id == 0)
            menu.addSeparator();
        else
            AddMenuAction(menu, item);
    }
    // exec blocks until an entry is chosen or the menu is dismissed; a dismissed menu returns
    // null, and then nothing happens.
    if (QAction* chosen = menu.exec(event->globalPosition().toPoint()))
        ActOnMenuItem(chosen->data().toInt());
}

void CPlayerViewerBase::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void CPlayerViewerBase::mouseDoubleClickEvent(QMouseEvent* event) {
    // The same condition as the menu's full-screen item.
    if (event->button() == Qt::LeftButton && GetPlayState() == kPlaying) GoFullScreen();
    event->accept();
}
