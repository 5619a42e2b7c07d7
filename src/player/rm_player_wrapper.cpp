#include "player/rm_player_wrapper.h"

#include <algorithm>

#include "player/media_source.h"
#include "player/player_constants.h"

CRMPlayerWrapper::CRMPlayerWrapper(const CMediaEngineOptions& options, QWidget* parent)
    : CPlayerControlBase(options, parent) {
    SetBottomBarHeight(kRmControlBarHeight);
}

void CRMPlayerWrapper::SetSource(const QString& url) {
    {
        std::lock_guard lock(m_sourceMutex);
        m_source = url;
    }
    m_failuresAtSource.store(Engine().FailureCount());
    if (m_autoStart)
        Engine().Load(EngineSourceFromUrl(url));
    else
        Engine().Stop();
}

QString CRMPlayerWrapper::GetSource() const {
    std::lock_guard lock(m_sourceMutex);
    return m_source;
}

void CRMPlayerWrapper::DoPlay() {
    const QString source = EngineSourceFromUrl(GetSource());
    if (source.isEmpty()) return;
    switch (Engine().Status().phase) {
        case EnginePhase::Paused:
            Engine().Play();
            return;
        case EnginePhase::Opening:
        case EnginePhase::Buffering:
        case EnginePhase::Playing:
            if (Engine().Source() == source) return;
            break;
        default:
            break;
    }
    Engine().Load(source);
}

void CRMPlayerWrapper::DoStop() {
    Engine().Stop();
}
void CRMPlayerWrapper::DoPause() {
    Engine().Pause();
}

namespace {

int StateOf(const EngineStatus& status) {
    switch (status.phase) {
        case EnginePhase::Opening:
            return rm_state::kContacting;
        case EnginePhase::Buffering:
            return rm_state::kBuffering;
        case EnginePhase::Playing:
            return rm_state::kPlaying;
        case EnginePhase::Paused:
            return rm_state::kPaused;
        default:
            return rm_state::kStopped;
    }
}

QString StatusTextOf(const EngineStatus& status) {
    switch (status.phase) {
        case EnginePhase::Opening:
            return QString::fromLatin1(kRmStatusContacting);
        case EnginePhase::Buffering:
            return QString::fromLatin1(kRmStatusBuffering).arg(status.bufferingPercent);
        case EnginePhase::Failed:
            return QString::fromLatin1(kRmStatusError);
        case EnginePhase::Playing:
        case EnginePhase::Paused:
            return {};  // the control says nothing while it plays
        default:
            return QString::fromLatin1(kRmStatusReady);
    }
}

}  // namespace

int CRMPlayerWrapper::GetPlayState() const {
    return IsEngineReady() ? StateOf(Engine().Status()) : rm_state::kStopped;
}

QString CRMPlayerWrapper::GetStatusText() const {
    return IsEngineReady() ? StatusTextOf(Engine().Status()) : QString();
}

std::pair<int, QString> CRMPlayerWrapper::GetPlayStateAndStatusText() const {
    if (!IsEngineReady()) return {rm_state::kStopped, {}};
    const EngineStatus status = Engine().Status();
    return {StateOf(status), StatusTextOf(status)};
}

int CRMPlayerWrapper::GetErrorIndicator() const {
    const std::uint64_t failures = Engine().FailureCount() - m_failuresAtSource.load();
    return static_cast<int>(std::min<std::uint64_t>(failures, INT32_MAX));
}

std::int16_t CRMPlayerWrapper::GetVolume() const {
    return static_cast<std::int16_t>(Engine().Status().volume);
}

void CRMPlayerWrapper::SetVolume(std::int16_t level) {
    Engine().SetVolume(level);
}
bool CRMPlayerWrapper::GetMute() const {
    return Engine().Status().mute;
}
void CRMPlayerWrapper::SetMute(bool on) {
    Engine().SetMute(on);
}
void CRMPlayerWrapper::SetFullScreen() {
    EnterFullScreen();
}

void CRMPlayerWrapper::SetWantKeyboardEvents(bool on) {
    m_wantKeyboard = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void CRMPlayerWrapper::SetWantMouseEvents(bool on) {
    // Without mouse events of its own, every click reaches the window that hosts the control.
    m_wantMouse = on;
}

void CRMPlayerWrapper::SetMaintainAspect(bool on) {
    m_maintainAspect = on;
    Engine().SetKeepAspect(on);
}
