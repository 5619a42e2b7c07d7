/*
 * Forwards the viewer's calls to its CWMPPlayerEx once StartControl has attached and initialised
 * it. Until then, each call does nothing or returns 0, empty text or false.
 */
#include "player/wmp_viewer.h"

#include "player/player_constants.h"
#include "player/wmp_player_ex.h"

CWMPViewer::CWMPViewer(QWidget* parent, const PlayerHostLinks& links)
    : CPlayerViewerBase(kTemplateWmpViewer, parent, links),
      m_player(new CWMPPlayerEx(links.engine, this)) {
    Initialize(m_player);
}

CWMPViewer::~CWMPViewer() = default;

bool CWMPViewer::StartControl() {
    if (!m_player->AttachInterfaces()) return false;
    m_player->InitPlayer();
    // Set last, so callers on other threads see the viewer as usable only after the player is
    // fully set up.
    m_bAttached = true;
    return true;
}

void CWMPViewer::LoadURL(const QString& url) {
    if (!Usable()) return;
    // Stopped first so the new address replaces the old source. With auto start off, the Play call
    // is what starts it.
    m_player->Controls()->Stop();
    m_player->SetURL(url);
    m_player->Controls()->Play();
}

void CWMPViewer::Play() {
    if (Usable()) m_player->Controls()->Play();
}

void CWMPViewer::Stop() {
    if (Usable()) m_player->Controls()->Stop();
}

void CWMPViewer::Pause() {
    if (Usable()) m_player->Controls()->Pause();
}

int CWMPViewer::GetPlayState() const {
    return Usable() ? m_player->GetPlayState() : 0;
}

QString CWMPViewer::GetStatusText() const {
    return Usable() ? m_player->GetStatus() : QString();
}

int CWMPViewer::GetErrorCount() {
    return Usable() ? m_player->Errors()->TakeErrorCount() : 0;
}

bool CWMPViewer::GetMute() const {
    return Usable() && m_player->Settings()->GetMute();
}

void CWMPViewer::SetMute(bool on) {
    if (Usable()) m_player->Settings()->SetMute(on);
}

void CWMPViewer::SetVolume(int level) {
    if (Usable()) m_player->Settings()->SetVolume(level);
}
