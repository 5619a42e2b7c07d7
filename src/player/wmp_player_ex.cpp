/*
 * Takes the six sub-objects once into pointers kept for the host, then applies its fixed start-up
 * settings. InitPlayer checks its pointers, so it also runs after a failed attach.
 */
#include "player/wmp_player_ex.h"

#include "player/player_constants.h"

CWMPPlayerEx::CWMPPlayerEx(const CMediaEngineOptions& options, QWidget* parent)
    : CWMPPlayer4Wrapper(options, parent) {}

bool CWMPPlayerEx::AttachInterfaces() {
    CWMPCdromCollection* cdroms = GetCdromCollection();
    CWMPControls* controls = GetControls();
    CWMPMediaCollection* media = GetMediaCollection();
    CWMPError* error = GetError();
    CWMPNetwork* network = GetNetwork();
    CWMPSettings* settings = GetSettings();
    // Stops at the first absent sub-object, so any that come later in this order stay null.
    if ((m_errorIf = error) == nullptr) return false;
    if ((m_media = media) == nullptr) return false;
    if ((m_cdroms = cdroms) == nullptr) return false;
    m_firstCdrom = m_cdroms->Item(0);  // may be absent; not needed
    if ((m_controlsIf = controls) == nullptr) return false;
    if ((m_networkIf = network) == nullptr) return false;
    if ((m_settingsIf = settings) == nullptr) return false;
    return true;
}

void CWMPPlayerEx::InitPlayer() {
    SetUiMode(QString::fromLatin1(kWmpUiModeNone));
    SetEnableContextMenu(false);
    SetWindowlessVideo(true);
    // With auto start off, SetURL only stores the address, and playback waits for an explicit
    // Play.
    if (m_settingsIf != nullptr) m_settingsIf->SetAutoStart(false);
    if (m_networkIf != nullptr) m_networkIf->SetBufferingTime(kWmpBufferingTimeMs);
    SetStretchToFit(true);
}
