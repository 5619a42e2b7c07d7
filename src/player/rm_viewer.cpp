/*
 * Shows the automation control in a panel. The control is made taller by its bar height, so its
 * own bar sits below the panel. Start-up sets four switches, and every player operation is handed
 * to the control.
 */
#include "player/rm_viewer.h"

#include "player/player_constants.h"
#include "player/rm_player_wrapper.h"

CRMViewer::CRMViewer(QWidget* parent, const PlayerHostLinks& links)
    : CPlayerViewerBase(kTemplateRmViewer, parent, links),
      m_player(new CRMPlayerWrapper(links.engine, this)) {
    Initialize(m_player, kRmControlBarHeight);
}

CRMViewer::~CRMViewer() = default;

// Runs from StartControl, inside Initialize. With auto start off, SetSource only keeps the address
// and stops playback, and LoadURL then plays it explicitly.
void CRMViewer::InitPlayer() {
    m_player->SetWantKeyboardEvents(false);
    m_player->SetWantMouseEvents(false);
    m_player->SetMaintainAspect(true);
    m_player->SetAutoStart(false);
}

bool CRMViewer::StartControl() {
    InitPlayer();
    return true;  // this host reports failures only through the error indicator
}

void CRMViewer::LoadURL(const QString& url) {
    // Stop, then set the source, then play: with auto start off, DoPlay is what opens the new
    // address.
    m_player->DoStop();
    m_player->SetSource(url);
    m_player->DoPlay();
}

void CRMViewer::Play() {
    m_player->DoPlay();
}
void CRMViewer::Stop() {
    m_player->DoStop();
}
void CRMViewer::Pause() {
    m_player->DoPause();
}
int CRMViewer::GetPlayState() const {
    return m_player->GetPlayState();
}

QString CRMViewer::GetStatusText() const {
    // One snapshot, so the state and the text agree.
    const auto [state, text] = m_player->GetPlayStateAndStatusText();
    switch (state) {
        case rm_state::kPlaying:
            // An empty text while playing, paused or seeking gives way to the host's own word.
            return text.isEmpty() ? QString::fromLatin1(kRmHostPlaying) : text;
        case rm_state::kPaused:
            return text.isEmpty() ? QString::fromLatin1(kRmHostPaused) : text;
        case rm_state::kSeeking:
            return text.isEmpty() ? QString::fromLatin1(kRmHostSeeking) : text;
        case rm_state::kContacting:
        case rm_state::kBuffering:
            return text;
        default:
            return {};
    }
}

int CRMViewer::GetErrorCount() {
    return m_player->GetErrorIndicator();
}
bool CRMViewer::GetMute() const {
    return m_player->GetMute();
}
void CRMViewer::SetMute(bool on) {
    m_player->SetMute(on);
}

void CRMViewer::SetVolume(int level) {
    // Clamping before the cast keeps out-of-range levels from wrapping: 70000 becomes 32767.
    m_player->SetVolume(static_cast<std::int16_t>(std::clamp(level, -32768, 32767)));
}
