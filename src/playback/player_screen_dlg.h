#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

#include "playback/player_screen_ops.h"
#include "player/media_engine.h"
#include "player/player_host_links.h"
#include "skin/bk_dialog_st.h"

class CAppSettings;
class CRMViewer;
class CSoundOnlyCard;
class CTextLabel;
class CUserPrompt;
class CWMPViewer;
class QLabel;

// The large panel of the main window in which the video is shown. It shows one face: the
// welcome texts with their help and download links, the Windows Media Player host, the
// RealPlayer host, or a blank page. Every player operation of the program passes through it,
// forwarded by player type (1 Windows Media Player, 2 RealPlayer) to the host of that type.
// The hosts and the blank page are created on first need and kept for the panel's life.
class CPlayerScreenDlg final : public CBkDialogST, public CPlayerScreenOps {
    Q_OBJECT

public:
    // settings and prompt must outlive the panel; engine says how the hosts' players show
    // pictures and play sound.
    CPlayerScreenDlg(CAppSettings& settings, CUserPrompt& prompt, QWidget* parent = nullptr,
                     const CMediaEngineOptions& engine = {});
    ~CPlayerScreenDlg() override;

    // Forwarded by player type; other types do nothing and report 0, the error count -1 and
    // the status text empty.
    void Open(int playerType, const QString& url, bool isLocal) override;
    void Play(int playerType) override;
    void Stop(int playerType) override;
    void Pause(int playerType) override;
    int GetPlayState(int playerType) override;
    QString GetStatusText(int playerType) override;
    QString GetStreamTitle(int playerType) override;
    int GetErrorCount(int playerType) override;
    bool GetMute(int playerType) override;
    void SetMute(int playerType, bool on) override;
    void SetVolume(int playerType, int level) override;
    CMediaEngine* EngineOf(int playerType) override;

    void ShowPage(int page) override;
    void ShowSoundOnlyCard(const std::optional<OnNow>& now) override;
    void ShowWelcome() override;
    // 1 the Windows Media Player host, 2 the RealPlayer host, 3 the blank page.
    bool IsPlayerCreated(int playerType) const override;
    // Each false when already created or when creating failed.
    bool CreateWMPViewer() override;
    bool CreateRealViewer() override;
    bool CreatePageWindow();

    // Who makes the main window topmost or not for the hosts' right-click menus; by default
    // the panel's own top-level window.
    void SetMainWindowOnTopHandler(std::function<void(bool)> handler);
    // What the hosts' "Record" items ask and do.
    void SetRecordingHandlers(std::function<bool()> isRecording, std::function<void()> toggle);

    // The shown player's picture fills the screen, when it plays (F11 in the window).
    void ShowFullScreen();

    // The link commands: the help (FAQ) page, the two download pages and "Add a playlist...".
    void OnCommand(int id);
    // Offers the "Add a playlist..." link on the welcome page (an empty catalogue) or not;
    // `addPlaylist` is what it does.
    void OfferAddPlaylist(bool offered, std::function<void()> addPlaylist);

    int CurrentPage() const { return m_nPage; }
    CWMPViewer* WMPViewer() const { return m_pWMPViewer; }
    CRMViewer* RealViewer() const { return m_pRealViewer; }
    QWidget* PageWindow() const { return m_pPageWindow; }
    // The sound-only card; null until first shown.
    CSoundOnlyCard* SoundOnlyCard() const { return m_pCard; }
    QList<QWidget*> WelcomeControls() const;
    CTextLabel* Link(int command) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildWelcome();
    void SetWelcomeVisible(bool visible);
    void PlaceChild(QWidget* child);
    void PlaceMainWindowOnTop(bool on);
    void CoverPictures(bool covered);
    PlayerHostLinks HostLinks();

    CAppSettings& m_settings;
    CUserPrompt& m_prompt;
    CMediaEngineOptions m_engine;
    std::function<void(bool)> m_onTopHandler;
    std::function<bool()> m_isRecording;
    std::function<void()> m_toggleRecording;

    QLabel* m_pWelcomeText = nullptr;
    QLabel* m_pInstallText = nullptr;
    CTextLabel* m_pHelpLink = nullptr;
    CTextLabel* m_pRealLink = nullptr;
    CTextLabel* m_pWmpLink = nullptr;
    CTextLabel* m_pAddPlaylistLink = nullptr;
    std::function<void()> m_addPlaylist;
    CSoundOnlyCard* m_pCard = nullptr;

    // Set on the GUI thread; the player queries may read them from another thread.
    std::atomic<CWMPViewer*> m_pWMPViewer{nullptr};
    std::atomic<CRMViewer*> m_pRealViewer{nullptr};
    std::atomic<QWidget*> m_pPageWindow{nullptr};
    std::atomic<bool> m_bWMPCreated{false};
    std::atomic<bool> m_bRealCreated{false};
    std::atomic<bool> m_bPageCreated{false};
    std::atomic<int> m_nPage{0};
    bool m_bWMPOpened = false;
    bool m_bRealOpened = false;
    bool m_bRealEverOpened = false;
};
