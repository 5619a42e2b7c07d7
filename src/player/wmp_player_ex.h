#pragma once

#include "player/wmp_player4_wrapper.h"

// The Windows Media Player control as the host uses it: the six sub-objects taken once
// (AttachInterfaces) and the host's start-up settings (InitPlayer).
class CWMPPlayerEx final : public CWMPPlayer4Wrapper {
    Q_OBJECT

public:
    explicit CWMPPlayerEx(const CMediaEngineOptions& options, QWidget* parent = nullptr);

    // True only when every sub-object could be taken.
    bool AttachInterfaces();
    // User-interface mode "none", no own context menu, windowless video, no auto start,
    // 10 s network buffering, stretch to fit.
    void InitPlayer();

    CWMPCdromCollection* Cdroms() const { return m_cdroms; }
    CWMPControls* Controls() const { return m_controlsIf; }
    CWMPMediaCollection* Media() const { return m_media; }
    CWMPError* Errors() const { return m_errorIf; }
    CWMPNetwork* Network() const { return m_networkIf; }
    CWMPSettings* Settings() const { return m_settingsIf; }

private:
    CWMPCdromCollection* m_cdroms = nullptr;
    CWMPControls* m_controlsIf = nullptr;
    CWMPMediaCollection* m_media = nullptr;
    CWMPError* m_errorIf = nullptr;
    CWMPNetwork* m_networkIf = nullptr;
    CWMPSettings* m_settingsIf = nullptr;
    CWMPCdrom* m_firstCdrom = nullptr;
};
