#pragma once

#include <QString>

#include "player/player_control_base.h"
#include "player/wmp_interfaces.h"

// The Windows Media Player control: its automation surface over one media engine. The state
// readers (GetPlayState, GetStatus, the error object) are safe to call from any thread;
// everything else belongs to the GUI thread.
class CWMPPlayer4Wrapper : public CPlayerControlBase {
    Q_OBJECT

public:
    explicit CWMPPlayer4Wrapper(const CMediaEngineOptions& options, QWidget* parent = nullptr);
    ~CWMPPlayer4Wrapper() override;

    // The address to play; it starts at once when autoStart is on.
    void SetURL(const QString& url);
    QString GetURL() const;
    int GetPlayState() const;  // Windows Media Player play states
    QString GetStatus() const;
    void SetFullScreen(bool on);
    bool GetFullScreen() const { return IsFullScreen(); }
    void SetEnableContextMenu(bool on) { m_enableContextMenu = on; }
    bool GetEnableContextMenu() const { return m_enableContextMenu; }
    void SetUiMode(const QString& mode) { m_uiMode = mode; }
    QString GetUiMode() const { return m_uiMode; }
    void SetStretchToFit(bool on);
    bool GetStretchToFit() const { return m_stretchToFit; }
    void SetWindowlessVideo(bool on) { m_windowlessVideo = on; }
    bool GetWindowlessVideo() const { return m_windowlessVideo; }

    // The sub-objects; absent when the engine could not be created.
    CWMPControls* GetControls();
    CWMPSettings* GetSettings();
    CWMPNetwork* GetNetwork();
    CWMPMediaCollection* GetMediaCollection();
    CWMPCdromCollection* GetCdromCollection();
    CWMPError* GetError();

    // For the sub-objects.
    void PlayURL();

private:
    bool m_enableContextMenu = true;
    QString m_uiMode = QStringLiteral("full");
    bool m_stretchToFit = false;
    bool m_windowlessVideo = false;
    CWMPControls m_controls{*this};
    CWMPSettings m_settings{*this};
    CWMPNetwork m_network{*this};
    CWMPMediaCollection m_mediaCollection;
    CWMPCdromCollection m_cdromCollection;
    CWMPError m_error{*this};
};
