#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The main window's menus: the window menu bar (File and Help) along its top edge, opened also
// by F10, Alt+F and Alt+H, and the File and Help pop-ups. A right-click (or the context-menu key)
// on the window body opens the File pop-up, one on the title label the Help pop-up. Every command,
// from whichever menu, arrives as Command(id).
class CMainMenu final : public QObject {
    Q_OBJECT

public:
    // window owns the menus; helpAnchor is the control whose right-click opens Help.
    CMainMenu(QWidget& window, QWidget& helpAnchor);

    // The start-up adjustment: the window menu loses "Open...", "Open URL..." and "Options",
    // and "Always On Top" is checked when onTop.
    void AdjustWindowMenu(bool onTop);
    void SetOnTopChecked(bool on);
    // "Record" in both File menus: whether it can be chosen and whether it is checked.
    void SetRecordState(bool enabled, bool checked);
    // A right-click on this panel of the window (one that would keep it to itself) opens the
    // File pop-up too.
    void AddFilePopupArea(QWidget& panel);

    QMenuBar* WindowMenu() const { return m_pBar; }
    QMenu* FilePopup() const { return m_pFilePopup; }
    QMenu* HelpPopup() const { return m_pHelpPopup; }
    // The command's item in the window menu or in the pop-ups; nullptr when there is none.
    QAction* WindowAction(int id) const;
    QAction* PopupAction(int id) const;

Q_SIGNALS:
    void Command(int id);
    // A File menu is about to open: the time to bring "Record" up to date.
    void FileMenuAboutToShow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectCommands(const QList<QAction*>& actions);
    QMenu* WindowMenuHolding(int id) const;
    void FitToWindow();

    QWidget& m_window;
    QWidget& m_helpAnchor;
    QMenuBar* m_pBar;
    QMenu* m_pFilePopup;
    QMenu* m_pHelpPopup;
};
