#pragma once

#include <functional>

class CAppSettings;
class CGuideUpdate;
class CLauncher;
class CLiveUpdate;
class CMainMenu;
class CPlaylistSources;
class CMediaOpener;
class CTransportBarDlg;
class CUserPrompt;
class QWidget;

// Carries out the commands of the main window's menus; each is a thin step to the part of the
// program that does the work.
class CMainCommands {
public:
    struct Services {
        CAppSettings& settings;
        CUserPrompt& prompt;
        CLauncher& launcher;
        CMediaOpener& opener;
        CLiveUpdate& update;
        CTransportBarDlg& transport;
        CGuideUpdate& guideUpdate;
        CPlaylistSources& sources;
        std::function<void()> showTvGuide;
    };

    // window is the main window the commands act on; menu shows its "Always On Top" state.
    CMainCommands(QWidget& window, CMainMenu& menu, const Services& services);

    void Execute(int id);
    // Flips "Always on top": the window, the window menu's check mark and the setting.
    void ToggleOnTop();
    // Places the window on top or not and shows that in the window menu.
    void ShowOnTop(bool on);

private:
    QWidget& m_window;
    CMainMenu& m_menu;
    Services m_services;
};
