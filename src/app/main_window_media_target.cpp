#include "app/main_window_media_target.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QUrl>

#include <cmath>

#include "app/main_dlg.h"
#include "app/media_opener.h"
#include "desktop/desktop_texts.h"
#include "platform/user_prompt.h"
#include "playback/player_screen_dlg.h"
#include "playback/stream_address.h"
#include "playback/transport_bar_dlg.h"
#include "player/player_constants.h"
#include "player/time_shift.h"
#include "skin/skin_slider.h"

namespace {

constexpr double kMicroseconds = 1e6;  // in a second

}  // namespace

MediaStatus CMainWindowMediaTarget::Status() const {
    CTransportBarDlg& bar = *m_window.TransportBar();
    const CPlaybackState& state = bar.State();
    MediaStatus status;
    status.volume = bar.Volume();
    status.windowActive = m_window.isActiveWindow();
    if (state.m_bIdle) return status;
    // Either player pauses any stream; live streams go on being kept meanwhile.
    const int type = state.m_nPlayerType;
    const int pausedState = type == kPlayerReal ? rm_state::kPaused : wmp_state::kPaused;
    const bool paused = m_window.PlayerScreen()->GetPlayState(type) == pausedState;
    status.state = paused ? MediaStatus::State::Paused : MediaStatus::State::Playing;
    status.stationSN = state.StationSN();
    const OnNow onNow = bar.WhatIsOn();
    status.title = onNow.station;
    status.onNow = onNow.Title();
    status.artist = onNow.Artist();
    status.onNowFromStream = !onNow.streamTitle.isEmpty();
    status.url = state.URL();
    status.canPause = true;
    if (const CTimeShift* timeShift = bar.CurrentTimeShift()) {
        const TimeShiftSpan span = timeShift->Span();
        status.canSeek = span.available;
        status.positionUs = std::llround((span.position - span.start) * kMicroseconds);
    }
    return status;
}

MediaOutcome CMainWindowMediaTarget::Play() {
    return Carry([this] { m_window.TransportBar()->OnCommand(kCmdPlay); });
}

MediaOutcome CMainWindowMediaTarget::Pause() {
    return Carry([this] { m_window.TransportBar()->OnCommand(kCmdPause); });
}

MediaOutcome CMainWindowMediaTarget::Stop() {
    return Carry([this] { m_window.TransportBar()->OnCommand(kCmdStop); });
}

MediaOutcome CMainWindowMediaTarget::OpenUri(const QString& uri) {
    MediaOutcome outcome = Carry([this, uri] {
        const QUrl url(uri);
        if (url.isLocalFile())
            m_window.Opener().PlayFile(url.toLocalFile());
        else if (QDir::isAbsolutePath(uri))
            m_window.Opener().PlayFile(uri);
        else
            m_window.Opener().PlayAddress(uri);
    });
    // The caller has its answer: a failure found later goes to the status line, not a box.
    if (!outcome) m_window.TransportBar()->State().m_bQuietFailure = 1;
    return outcome;
}

MediaOutcome CMainWindowMediaTarget::Carry(const std::function<void()>& command) {
    // The players and the catalogue come with the start-up.
    if (!m_window.IsStarted()) {
        return MediaRefusal{MediaRefusal::Reason::NotReady, QString::fromLatin1(kErrorNotStarted)};
    }
    // The command is the user's own request: a question can only confirm it.
    const CPromptDiversion diversion(m_prompt, PromptAnswer::Yes);
    command();
    if (diversion.FirstMessage().isEmpty()) return std::nullopt;
    return MediaRefusal{MediaRefusal::Reason::Failed, diversion.FirstMessage()};
}

void CMainWindowMediaTarget::SetVolume(int percent) {
    m_window.TransportBar()->VolumeSlider()->setValue(percent);
}

void CMainWindowMediaTarget::SeekBy(qint64 offsetUs) {
    if (CTimeShift* timeShift = m_window.TransportBar()->CurrentTimeShift())
        timeShift->SeekBy(offsetUs / kMicroseconds);
}

void CMainWindowMediaTarget::SeekTo(qint64 positionUs) {
    if (CTimeShift* timeShift = m_window.TransportBar()->CurrentTimeShift())
        timeShift->SeekTo(timeShift->Span().start + positionUs / kMicroseconds);
}

void CMainWindowMediaTarget::Raise() {
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

// The window's loop ends only after every box's and dialog's own loop has: each one open is
// closed as its Escape would, and nothing new is asked or told while the program ends.
void CMainWindowMediaTarget::Quit() {
    if (!m_quitting) m_quitting.emplace(m_prompt, PromptAnswer::No);
    while (QWidget* modal = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr) break;
        dialog->reject();
        if (QApplication::activeModalWidget() == modal) break;  // it refused to close
    }
    m_window.close();
}
