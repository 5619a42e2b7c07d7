#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

#include "app/command_line.h"
#include "skin/bk_dialog_st.h"

class CAppSettings;
class CChannelsListDlg;
class CClientDBManager;
class CGuideUpdate;
class CLauncher;
class CLiveUpdate;
class CMainCommands;
class CMainMenu;
class CPlaylistSources;
class CMachineStore;
class CMediaOpener;
class CPlayerRepair;
class CPlayerScreenDlg;
class CQuickBrowseDlg;
class CReplaceQuestion;
class CSkinButton;
class CSplashDlg;
class CTextLabel;
class CTransportBarDlg;
class CTvGuideDlg;
class CUserPrompt;

// The program's one window: the left column of buttons, the title label with the playback
// status, the player screen and the transport bar. It owns the settings and the catalogue
// gateway, shows a splash while the catalogue loads on the first timer tick, and then plays
// what the command line asked for.
class CMainDlg : public CBkDialogST {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 102;
    static constexpr QPoint kSplashOffset{150, 150};

    CMainDlg(CUserPrompt& prompt, CLauncher& launcher, const QString& cataloguePath,
             QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Shows the window and runs its loop until it ends (close box, Exit, Enter or Escape);
    // returns the result it ended with. The window is not modal: nothing else of the program
    // is blocked by it, and the desktop does not mark it so.
    int Run();

    // What to play (and whether to take a screenshot) once the start-up is done.
    void SetLaunchRequest(const LaunchRequest& request) { m_launch = request; }

    void SetStatusText(const QString& text);
    bool EnsureWMPRegistered();
    bool EnsureRealRegistered();
    // Asks the vendor's site for a newer version ("Live update" button and menu command).
    void CheckForUpdate();

    CAppSettings& Settings() { return *m_pSettings; }
    CClientDBManager& Catalogue() { return *m_pCatalogue; }
    CPlayerScreenDlg* PlayerScreen() const { return m_pPlayerScreen; }
    CTransportBarDlg* TransportBar() const { return m_pTransport; }
    CTextLabel* TitleLabel() const { return m_pTitle; }
    CSplashDlg* Splash() const { return m_pSplash; }
    CSkinButton* Button(int commandId) const;
    CMediaOpener& Opener() { return *m_pOpener; }
    CQuickBrowseDlg* QuickBrowse() const { return m_pQuickBrowse.get(); }
    CChannelsListDlg* ChannelsPanel() const { return m_pChannels.get(); }
    CMainMenu* Menu() const { return m_pMenu; }
    CMainCommands& Commands() { return *m_pCommands; }
    CLiveUpdate& LiveUpdate() { return *m_pUpdate; }
    CPlaylistSources& Sources() { return *m_pSources; }
    bool IsStarted() const { return m_bStarted; }
    // The command line's screenshot could not be written (the program then fails).
    bool ScreenshotFailed() const { return m_bScreenshotFailed; }

Q_SIGNALS:
    // The deferred start-up is done: catalogue loaded (or not), window enabled.
    void StartupFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enabled again after a panel, the window gives the focus back to where it was.
    void changeEvent(QEvent* event) override;
    // Enter ends the window's loop at once, as Escape does (after asking while a recording
    // runs); F11 shows the picture full screen.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildPanels();
    void AddLeftButtons();
    void SetUpTitleLabel();
    void BuildQuickBrowse();
    void AddToDefaultFavourites(const QString& stationSN);
    void BuildMenus();
    void OnStartupTimer();
    void OnCommand(int commandId);
    void RunSearch();
    void ShowChannels(int view);
    void KeepAbove(QWidget& panel);
    // Disabled while a panel stands in for a modal dialog; the focus is kept for its return.
    void DisableForPanel();
    bool MayEndWithKey();
    void LayoutPanels();
    void PlaceSplash();
    void RunLaunchRequest();
    // The stations changed (a playlist added, refreshed or removed): the views read them again.
    void ReloadStations();
    // The welcome page offers "Add a playlist..." while the catalogue has no station.
    void OfferAddPlaylist();
    // File → TV Guide (Ctrl+G).
    void ShowTvGuide();
    void TakeScreenshot();

    CUserPrompt& m_prompt;
    CLauncher& m_launcher;
    std::unique_ptr<CMachineStore> m_pStore;
    std::unique_ptr<CAppSettings> m_pSettings;
    std::unique_ptr<CPlayerRepair> m_pRepair;
    std::unique_ptr<CClientDBManager> m_pCatalogue;
    std::unique_ptr<CMediaOpener> m_pOpener;
    std::unique_ptr<CQuickBrowseDlg> m_pQuickBrowse;  // a window of its own, see its class
    // A window of its own (not a child), so that it stays usable while this one is disabled.
    std::unique_ptr<CChannelsListDlg> m_pChannels;
    std::unique_ptr<CLiveUpdate> m_pUpdate;
    std::unique_ptr<CGuideUpdate> m_pGuideUpdate;
    std::unique_ptr<CPlaylistSources> m_pSources;
    std::unique_ptr<CMainCommands> m_pCommands;
    std::unique_ptr<CReplaceQuestion> m_pReplaceQuestion;
    std::unique_ptr<CTvGuideDlg> m_pTvGuide;

    std::vector<CSkinButton*> m_buttons;
    CTextLabel* m_pTitle = nullptr;
    CSplashDlg* m_pSplash = nullptr;
    CTransportBarDlg* m_pTransport = nullptr;
    CPlayerScreenDlg* m_pPlayerScreen = nullptr;
    CMainMenu* m_pMenu = nullptr;
    QPointer<QWidget> m_pFocusBeforePanel;

    QTimer m_startupTimer;
    bool m_bSplashClosed = false;
    bool m_bStarted = false;
    bool m_bShownOnce = false;
    bool m_bScreenshotFailed = false;
    LaunchRequest m_launch;
};
