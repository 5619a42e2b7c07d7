/*
 * Lets the control's sub-objects and its own properties act on the media engine inherited from
 * CPlayerControlBase, and turns the engine's phase into Windows Media Player play state numbers
 * and status texts. Each sub-object holds a reference to the control and goes through its Engine()
 * on every call. The control hands the sub-objects out only while the engine is ready. The error
 * object keeps only the engine's failure count at its last clearing.
 */
#include "player/wmp_player4_wrapper.h"

#include <algorithm>

#include "player/player_constants.h"

// Sub-objects.

void CWMPControls::Play() {
    // Plays the address last given to SetURL, through the control's PlayFromSource.
    m_player.PlayURL();
}
void CWMPControls::Stop() {
    m_player.Engine().Stop();
}
void CWMPControls::Pause() {
    m_player.Engine().Pause();
}

bool CWMPSettings::GetMute() const {
    return m_player.Engine().Status().mute;
}
void CWMPSettings::SetMute(bool on) {
    m_player.Engine().SetMute(on);
}
int CWMPSettings::GetVolume() const {
    return m_player.Engine().Status().volume;
}
void CWMPSettings::SetVolume(int level) {
    m_player.Engine().SetVolume(level);
}

void CWMPNetwork::SetBufferingTime(int ms) {
    // Kept here as well, so GetBufferingTime answers without asking the engine.
    m_bufferingTimeMs = ms;
    m_player.Engine().SetBufferingMs(ms);
}

int CWMPError::GetErrorCount() const {
    return m_player.FailuresSince(m_cleared.load());
}

void CWMPError::ClearErrorQueue() {
    // Clearing only records how many failures the engine has counted so far; later failures are
    // counted from there.
    m_cleared.store(m_player.Engine().FailureCount());
}

int CWMPError::TakeErrorCount() {
    // The count is read and stored in one exchange, so a failure counted after this read is left
    // for the next call. Example: with 3 cleared and an engine count of 7, the call returns 4 and
    // stores 7. The result is capped at INT32_MAX to fit an int.
    const std::uint64_t failures = m_player.Engine().FailureCount();
    const std::uint64_t cleared = m_cleared.exchange(failures);
    return static_cast<int>(std::min<std::uint64_t>(failures - cleared, INT32_MAX));
}

// The control.

CWMPPlayer4Wrapper::CWMPPlayer4Wrapper(const CMediaEngineOptions& options, QWidget* parent)
    : CPlayerControlBase(options, parent) {}

CWMPPlayer4Wrapper::~CWMPPlayer4Wrapper() = default;

void CWMPPlayer4Wrapper::SetURL(const QString& url) {
    SetSourceAddress(url, m_settings.GetAutoStart());
}

QString CWMPPlayer4Wrapper::GetURL() const {
    return SourceAddress();
}

void CWMPPlayer4Wrapper::PlayURL() {
    PlayFromSource();
}

int CWMPPlayer4Wrapper::GetPlayState() const {
    // Without an engine, and for a phase outside the switch, the state is undefined.
    if (!IsEngineReady()) return wmp_state::kUndefined;
    const EngineStatus status = Engine().Status();
    switch (status.phase) {
        case EnginePhase::Idle:
            // Idle with no address is undefined; idle with an address is ready.
            return GetURL().isEmpty() ? wmp_state::kUndefined : wmp_state::kReady;
        case EnginePhase::Opening:
            // A source that does not answer at once is waited for.
            return status.msInPhase > 1000 ? wmp_state::kWaiting : wmp_state::kTransitioning;
        case EnginePhase::Buffering:
            return wmp_state::kBuffering;
        case EnginePhase::Playing:
            return wmp_state::kPlaying;
        case EnginePhase::Paused:
            return wmp_state::kPaused;
        case EnginePhase::Ended:
            // The ended state shows for kMediaEndedHoldMs after the end, then reads as stopped.
            return status.msInPhase < kMediaEndedHoldMs ? wmp_state::kMediaEnded
                                                        : wmp_state::kStopped;
        case EnginePhase::Stopped:
            return wmp_state::kStopped;
        case EnginePhase::Failed:
            // A failed source reads as ready, the same as an idle one with an address.
            return wmp_state::kReady;
        case EnginePhase::Reconnecting:
            return wmp_state::kReconnecting;
    }
    return wmp_state::kUndefined;
}

QString CWMPPlayer4Wrapper::GetStatus() const {
    if (!IsEngineReady()) return {};
    const EngineStatus status = Engine().Status();
    switch (status.phase) {
        case EnginePhase::Idle:
            return GetURL().isEmpty() ? QString() : QString::fromLatin1(kWmpStatusReady);
        case EnginePhase::Opening:
            return QString::fromLatin1(kWmpStatusConnecting);
        case EnginePhase::Buffering:
            // The template's lowest-numbered placeholder takes the buffering percentage.
            return QString::fromLatin1(kWmpStatusBuffering).arg(status.bufferingPercent);
        case EnginePhase::Playing:
            return QString::fromLatin1(kWmpStatusPlaying);
        case EnginePhase::Paused:
            return QString::fromLatin1(kWmpStatusPaused);
        case EnginePhase::Ended:
        case EnginePhase::Stopped:
            return QString::fromLatin1(kWmpStatusStopped);
        case EnginePhase::Failed:
            return QString::fromLatin1(kWmpStatusReady);
        case EnginePhase::Reconnecting:
            return QString::fromLatin1(kStatusReconnecting);
    }
    return {};
}

void CWMPPlayer4Wrapper::SetFullScreen(bool on) {
    if (on)
        EnterFullScreen();
    else
        LeaveFullScreen();
}

void CWMPPlayer4Wrapper::SetStretchToFit(bool on) {
    // Stored so the getter need not ask the engine, and applied to the engine at once.
    m_stretchToFit = on;
    Engine().SetScaleToWindow(on);
}

CWMPControls* CWMPPlayer4Wrapper::GetControls() {
    // Null while the engine is not ready; this is how CWMPPlayerEx::AttachInterfaces learns that
    // the engine could not be created.
    return IsEngineReady() ? &m_controls : nullptr;
}
CWMPSettings* CWMPPlayer4Wrapper::GetSettings() {
    return IsEngineReady() ? &m_settings : nullptr;
}
CWMPNetwork* CWMPPlayer4Wrapper::GetNetwork() {
    return IsEngineReady() ? &m_network : nullptr;
}
CWMPMediaCollection* CWMPPlayer4Wrapper::GetMediaCollection() {
    return IsEngineReady() ? &m_mediaCollection : nullptr;
}
CWMPCdromCollection* CWMPPlayer4Wrapper::GetCdromCollection() {
    return IsEngineReady() ? &m_cdromCollection : nullptr;
}
CWMPError* CWMPPlayer4Wrapper::GetError() {
    return IsEngineReady() ? &m_error : nullptr;
}
