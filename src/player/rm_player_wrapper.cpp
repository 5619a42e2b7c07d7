/*
 * Maps the control's automation calls onto the base control and its media engine. The state and
 * the status text both come from one EngineStatus, through StateOf and StatusTextOf. The error
 * indicator counts the engine failures since the count stored when the source was set. The
 * start-up switches are stored as flags. The keyboard switch also sets the focus policy, the
 * aspect switch also goes to the engine, and auto start decides whether SetSource opens the
 * address at once.
 */
#include "player/rm_player_wrapper.h"

#include "player/player_constants.h"

CRMPlayerWrapper::CRMPlayerWrapper(const CMediaEngineOptions& options, QWidget* parent)
    : CPlayerControlBase(options, parent) {
    SetBottomBarHeight(kRmControlBarHeight);
}

void CRMPlayerWrapper::SetSource(const QString& url) {
    // The count is stored before the address changes, so the indicator counts only later failures:
    // stored 5 with the engine now at 7 gives 2. It is atomic because other threads read it.
    m_failuresAtSource.store(Engine().FailureCount());
    SetSourceAddress(url, m_autoStart);
}

QString CRMPlayerWrapper::GetSource() const {
    return SourceAddress();
}

void CRMPlayerWrapper::DoPlay() {
    PlayFromSource();
}

void CRMPlayerWrapper::DoStop() {
    Engine().Stop();
}
void CRMPlayerWrapper::DoPause() {
    Engine().Pause();
}

namespace {

// Opening and Reconnecting both read as contacting. Failed and every unnamed phase read as
// stopped.
int StateOf(const EngineStatus& status) {
    switch (status.phase) {
        case EnginePhase::Opening:
        case EnginePhase::Reconnecting:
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

// Reconnecting has its own text even though its state equals Opening's. The buffering text takes
// the percent, for example 40.
QString StatusTextOf(const EngineStatus& status) {
    switch (status.phase) {
        case EnginePhase::Opening:
            return QString::fromLatin1(kRmStatusContacting);
        case EnginePhase::Buffering:
            return QString::fromLatin1(kRmStatusBuffering).arg(status.bufferingPercent);
        case EnginePhase::Failed:
            return QString::fromLatin1(kRmStatusError);
        case EnginePhase::Reconnecting:
            return QString::fromLatin1(kStatusReconnecting);
        case EnginePhase::Playing:
        case EnginePhase::Paused:
            return {};  // the control says nothing while it plays
        default:
            return QString::fromLatin1(kRmStatusReady);
    }
}

}  // namespace

int CRMPlayerWrapper::GetPlayState() const {
    // An engine that is not ready reads as stopped, without asking for its status.
    return IsEngineReady() ? StateOf(Engine().Status()) : rm_state::kStopped;
}

QString CRMPlayerWrapper::GetStatusText() const {
    return IsEngineReady() ? StatusTextOf(Engine().Status()) : QString();
}

std::pair<int, QString> CRMPlayerWrapper::GetPlayStateAndStatusText() const {
    // A single Status() read, so the state and the text cannot come from two different phases.
    if (!IsEngineReady()) return {rm_state::kStopped, {}};
    const EngineStatus status = Engine().Status();
    return {StateOf(status), StatusTextOf(status)};
}

int CRMPlayerWrapper::GetErrorIndicator() const {
    return FailuresSince(m_failuresAtSource.load());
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
    // StrongFocus takes focus by click or Tab. NoFocus leaves keys to the hosting window.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void CRMPlayerWrapper::SetWantMouseEvents(bool on) {
    // Without mouse events of its own, every click reaches the window that hosts the control.
    m_wantMouse = on;
}

void CRMPlayerWrapper::SetMaintainAspect(bool on) {
    m_maintainAspect = on;
    // The flag is kept for the getter and also applied to the engine at once.
    Engine().SetKeepAspect(on);
}
