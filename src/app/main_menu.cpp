/*
 * Builds the main window's menus from flat item tables. FileItems and HelpItems describe each menu
 * as a run of commands, separators and sub-menu brackets. AddItems turns such a run into QMenu
 * actions and stores each command id in the action's data. The same tables fill the menu bar and
 * both pop-ups, so a command is found again by walking the actions recursively rather than by
 * keeping pointers. Every leaf action emits Command with its stored id, and an event filter keeps
 * the bar as wide as the window and opens a pop-up on a context-menu event.
 */
#include "app/main_menu.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <vector>

#include "app/app_texts.h"
#include "app/check_menu_item_accessible.h"

namespace {

// One line of a menu: a command, a separator, or the start or end of a sub-menu.
struct MenuItem {
    // A command id, or one of the markers kSeparator, kSubMenu and kSubMenuEnd; a command whose id
    // were 0, -1 or -2 would be read as a marker instead.
    int id;
    // Latin-1 text; nullptr for separators and sub-menu ends, whose text is never read.
    const char* text;
};

constexpr int kSeparator = 0;
constexpr int kSubMenu = -1;  // the items up to kSubMenuEnd form a sub-menu titled text
constexpr int kSubMenuEnd = -2;

constexpr char kFileTitle[] = "File";
constexpr char kHelpTitle[] = "Help";
// The menu bar's titles carry mnemonics: Alt+F and Alt+H open them.
constexpr char kFileBarTitle[] = "&File";
constexpr char kHelpBarTitle[] = "&Help";

// The File menu; the window menu and the pop-up differ only in three texts.
std::vector<MenuItem> FileItems(const char* realDownload, const char* wmpDownload,
                                const char* onTop) {
    return {{kCmdOpenFile, "Open..."},
            {kCmdOpenUrl, "Open URL..."},
            {kCmdRecord, "Record"},
            {kCmdAddPlaylist, "&Add Playlist..."},
            {kCmdPlaylists, "&Playlists..."},
            {kCmdTvGuide, "&TV Guide"},
            {kCmdUpdateGuide, "Update Programme Guide"},
            {kSeparator, nullptr},
            {kSubMenu, "Free Software Required"},
            {kCmdRealDownload, realDownload},
            {kCmdWmpDownload, wmpDownload},
            {kSubMenuEnd, nullptr},
            {kSeparator, nullptr},
            {kCmdMenuLiveUpdate, "Live Update"},
            {kCmdOptions, "Options"},
            {kCmdAlwaysOnTop, onTop},
            {kSeparator, nullptr},
            {kCmdExit, "Exit"}};
}

std::vector<MenuItem> HelpItems(const char* about) {
    return {{kCmdHelpContents, "Zentavo Help"},
            {kCmdWebsite, "Visit Program Website"},
            {kSeparator, nullptr},
            {kCmdAbout, about}};
}

void AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
    // A stack of the menus being filled: kSubMenu pushes the new sub-menu so the following items
    // go into it, and kSubMenuEnd pops back to its parent.
    std::vector<QMenu*> open{menu};
    for (const MenuItem& item : items) {
        if (item.id == kSeparator)
            open.back()->addSeparator();
        else if (item.id == kSubMenu)
            open.push_back(open.back()->addMenu(QString::fromLatin1(item.text)));
        else if (item.id == kSubMenuEnd)
            open.pop_back();
        else
            open.back()->addAction(QString::fromLatin1(item.text))->setData(item.id);
    }
}

// Depth-first through sub-menus, returning the first leaf whose data equals id; sub-menu entries
// are never matched and separators are skipped. For example, kCmdRealDownload is found by
// descending into File, then into "Free Software Required".
QAction* FindCommand(const QList<QAction*>& actions, int id) {
    for (QAction* action : actions) {
        if (action->menu() != nullptr) {
            if (QAction* found = FindCommand(action->menu()->actions(), id)) return found;
        } else if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

CMainMenu::CMainMenu(QWidget& window, QWidget& helpAnchor)
    : QObject(&window),
      m_window(window),
      m_helpAnchor(helpAnchor),
      m_pBar(new QMenuBar(&window)),
      m_pFilePopup(new QMenu(QString::fromLatin1(kFileTitle), &window)),
      m_pHelpPopup(new QMenu(QString::fromLatin1(kHelpTitle), &window)) {
    // Menu resource 225 as built; the start-up adjustment removes three of its File items.
    AddItems(
        m_pBar->addMenu(QString::fromLatin1(kFileBarTitle)),
        FileItems("Down free Real Player", "Download free Windows Media Player", "Always On Top"));
    AddItems(m_pBar->addMenu(QString::fromLatin1(kHelpBarTitle)), HelpItems("About"));
    // The pop-ups, resources 180 and 181.
    AddItems(m_pFilePopup,
             FileItems("Download Real Player", "Download Windows Media Player", "Always on top"));
    AddItems(m_pHelpPopup, HelpItems("About Zentavo"));
    // A screen reader meets the items that can be ticked as check boxes.
    static const bool kFactoryInstalled = [] {
        QAccessible::installFactory(&CCheckMenuItemAccessible::Create);
        return true;
    }();
    Q_UNUSED(kFactoryInstalled);
    // Only the window menu's item can be ticked; the pop-up's "Always on top" stays a plain
    // command, and SetOnTopChecked touches only the window one.
    WindowAction(kCmdAlwaysOnTop)->setCheckable(true);
    // The window menu's item carries the key, so that it works while the window is active.
    WindowAction(kCmdTvGuide)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // Record can be ticked in both File menus, so SetRecordState can tick both.
    for (QAction* record : {WindowAction(kCmdRecord), PopupAction(kCmdRecord)})
        record->setCheckable(true);
    // WindowMenuHolding(kCmdRecord) is the bar's File menu, found through the parent of the Record
    // action; both File menus then report their opening through one signal.
    for (QMenu* file : {WindowMenuHolding(kCmdRecord), m_pFilePopup})
        connect(file, &QMenu::aboutToShow, this, &CMainMenu::FileMenuAboutToShow);
    // Runs after all items exist; an action added later would not emit Command unless it is
    // connected as well.
    ConnectCommands(m_pBar->actions());
    ConnectCommands(m_pFilePopup->actions());
    ConnectCommands(m_pHelpPopup->actions());

    // F10 opens the menu bar's first menu, as on the desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    // value(0) gives nullptr rather than reading past the end when the bar has no menu.
    connect(f10, &QShortcut::activated, this,
            [this] { m_pBar->setActiveAction(m_pBar->actions().value(0)); });

    // The bar is placed by hand, not by a layout, so it needs its first geometry here; eventFilter
    // repeats this on each resize of the window.
    FitToWindow();
    m_pBar->show();
    // Lets context-menu and resize events of the window and the anchor reach eventFilter before
    // the widgets handle them.
    m_window.installEventFilter(this);
    m_helpAnchor.installEventFilter(this);
}

// Recurses as FindCommand does, so the download items inside the sub-menu are connected too; the
// lambda reads the id from the action's data when it fires.
void CMainMenu::ConnectCommands(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        if (action->menu() != nullptr) {
            ConnectCommands(action->menu()->actions());
        } else if (!action->isSeparator()) {
            connect(action, &QAction::triggered, this,
                    [this, action] { Q_EMIT Command(action->data().toInt()); });
        }
    }
}

// The menu is found through the Always On Top item, so nothing happens when the bar has none. Only
// that menu and its sub-menus are searched, and a second call finds nothing more to remove and
// just sets the tick again.
void CMainMenu::AdjustWindowMenu(bool onTop) {
    QMenu* menu = WindowMenuHolding(kCmdAlwaysOnTop);
    if (menu == nullptr) return;
    for (const int id : {kCmdOptions, kCmdOpenFile, kCmdOpenUrl}) {
        if (QAction* action = FindCommand(menu->actions(), id)) {
            // removeAction leaves the action alive, and the menu still owns it as its parent; the
            // delete frees it.
            menu->removeAction(action);
            delete action;
        }
    }
    SetOnTopChecked(onTop);
}

void CMainMenu::SetOnTopChecked(bool on) {
    if (QAction* action = WindowAction(kCmdAlwaysOnTop)) action->setChecked(on);
}

// Both Record actions are built by the constructor, and AdjustWindowMenu never removes Record.
void CMainMenu::SetRecordState(bool enabled, bool checked) {
    for (QAction* record : {WindowAction(kCmdRecord), PopupAction(kCmdRecord)}) {
        record->setEnabled(enabled);
        record->setChecked(checked);
    }
}

// The panel's context-menu events then go to eventFilter, which opens the File pop-up for any
// watched object other than the help anchor.
void CMainMenu::AddFilePopupArea(QWidget& panel) {
    panel.installEventFilter(this);
}

QAction* CMainMenu::WindowAction(int id) const {
    return FindCommand(m_pBar->actions(), id);
}

// The File pop-up is searched first, then the Help pop-up, so for example kCmdAbout is found in
// the latter.
QAction* CMainMenu::PopupAction(int id) const {
    QAction* action = FindCommand(m_pFilePopup->actions(), id);
    return action != nullptr ? action : FindCommand(m_pHelpPopup->actions(), id);
}

// An action made by addAction has the menu that holds it as parent. This gives the bar's File menu
// for a File command, the sub-menu for a download item, and nullptr when there is no such action.
QMenu* CMainMenu::WindowMenuHolding(int id) const {
    QAction* action = WindowAction(id);
    return action != nullptr ? qobject_cast<QMenu*>(action->parent()) : nullptr;
}

void CMainMenu::FitToWindow() {
    m_pBar->setGeometry(0, 0, m_window.width(), m_pBar->sizeHint().height());
}

// A resize falls through to return false, so the window still handles it. A context-menu event on
// any watched object is consumed after its pop-up opens at the event's global position: Help for
// the anchor, and File for the window and each added panel.
bool CMainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize) FitToWindow();
    if (event->type() != QEvent::ContextMenu) return false;
    QMenu* popup = watched == &m_helpAnchor ? m_pHelpPopup : m_pFilePopup;
    popup->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}
