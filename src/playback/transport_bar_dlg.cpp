/*
 * Builds the transport strip of the player window and keeps it in step with the shared playback
 * state. Buttons send command ids to OnCommand, which plays, pauses, stops or mutes through the
 * player screen; starting a station goes through the flow object. Once StartStatusTimer runs, each
 * tick derives a button look from the idle and video-shown flags and applies it only when it
 * changes. The tick then pushes mute and volume to the player and refreshes recording, the stream
 * name, the sound-only card and the time-shift bar. The dialog is also the status worker's host.
 */
#include "playback/transport_bar_dlg.h"

#include <QMargins>

#include "catalogue/client_db_manager.h"
#include "platform/user_prompt.h"
#include "playback/internet_connection.h"
#include "playback/playback_texts.h"
#include "playback/player_screen_constants.h"
#include "playback/player_screen_ops.h"
#include "playback/stream_address.h"
#include "playback/time_shift_bar.h"
#include "player/media_engine.h"
#include "settings/player_repair.h"
#include "skin/hand_cursor.h"
#include "skin/skin_button.h"
#include "skin/skin_captions.h"
#include "skin/skin_resource_ids.h"
#include "skin/skin_slider.h"
#include "skin/text_label.h"

namespace {

constexpr QRgb kKeyColour = 0xFF00FF;

// Button looks, from the video-shown and idle flags.
enum Look { kLookNone = 0, kLookShownIdle = 1, kLookPlaying = 2, kLookIdle = 3, kLookLoading = 4 };

// Video shown and not idle gives kLookPlaying; not shown and not idle gives kLookLoading.
int DeriveLook(bool videoShown, bool idle) {
    if (videoShown) return idle ? kLookShownIdle : kLookPlaying;
    return idle ? kLookIdle : kLookLoading;
}

constexpr int kLastVolumeShown = 1999;

// The time-shift bar takes the rest of the strip, right of the sound button.
constexpr QMargins kTimeShiftMargins(268, 6, 4, 6);

}  // namespace

CTransportBarDlg::CTransportBarDlg(CPlayerScreenOps& screen, CClientDBManager& catalogue,
                                   CPlayerRepair& repair, CUserPrompt& prompt, QWidget* parent)
    : CBkDialogST(kTemplateId, parent),
      m_screen(screen),
      m_repair(repair),
      m_prompt(prompt),
      m_flow(m_state, catalogue, screen, *this, prompt, this),
      m_worker(m_state, *this, this),
      m_recorder(screen, prompt, this),
      m_nowPlaying(m_state, screen, catalogue.Database()),
      m_isConnected([] { return ::IsInternetConnected(); }) {
    // Qt::Widget makes the dialog a child widget inside its parent rather than a window of its
    // own.
    setWindowFlags(Qt::Widget);
    SetBackgroundBitmap(kBmpTransportBar);
    CreateControls();
    // The timer is only set up here; StartStatusTimer starts it.
    m_timer.setInterval(kTimerPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &CTransportBarDlg::OnTimerTick);
}

CTransportBarDlg::~CTransportBarDlg() {
    // Stop waits for the worker thread, so no poll calls into this host once destruction is under
    // way.
    m_worker.Stop();
}

void CTransportBarDlg::CreateControls() {
    m_pPlay = AddButton(kCmdPlay, "Play the media", "Play the media", kBmpPlayNormal, kBmpPlayHover,
                        kBmpPlayNormal, kBmpPlayDisabled, {37, 5});
    m_pPause = AddButton(kCmdPause, "Pause the media", "Pause the media", kBmpPauseNormal,
                         kBmpPauseHover, kBmpPauseNormal, kBmpPauseDisabled, {37, 5});
    m_pStop = AddButton(kCmdStop, "Stop the media", "Stop the media", kBmpStopNormal, kBmpStopHover,
                        kBmpStopPressed, kBmpStopDisabled, {85, 9});
    m_pSound = AddButton(kCmdSound, "Switch on volumne", "sound", kBmpSoundNormal, kBmpSoundHover,
                         kBmpSoundPressed, kBmpSoundNormal, {235, 4});
    m_pMute = AddButton(kCmdMute, "Switch off the volume", "mute", kBmpMuteNormal, kBmpMuteHover,
                        kBmpMutePressed, kBmpMuteNormal, {235, 4});
    // Pause and Sound share the positions of Play and Mute and start hidden, swapping in when
    // playing or muted. Stop stays disabled until something plays.
    m_pPause->hide();
    m_pStop->setEnabled(false);
    m_pSound->hide();

    m_pSlider = new CSkinSlider(Qt::Horizontal, this);
    m_pSlider->SetSliderCursor(GetHandCursor());
    m_pSlider->SetThumbCursor(GetHandCursor());
    m_pSlider->UseThumbImage(kBmpSliderThumb, 6, 12);
    m_pSlider->UseChannelImages(kBmpSliderRight, kBmpSliderLeft);
    m_pSlider->SetChannelOffset(3);
    m_pSlider->setRange(0, 100);
    m_pSlider->setSingleStep(0);  // the arrow keys do not move it
    m_pSlider->setValue(m_nVolume);
    m_pSlider->move(140, 10);
    m_pSlider->show();

    // Attached as a template control is: the label's own font, in the system's text colour
    // on the button face.
    // It shows the volume the player is given from the start, not "0" until the slider moves.
    m_pVolumeLabel = new CTextLabel(QString::number(m_nVolume), this);
    m_pVolumeLabel->setGeometry(108, 11, 28, 14);
    m_pVolumeLabel->Attach();
    m_pTimeShift = new CTimeShiftBar(this);
    // Live pressed over an archived programme makes the flow play the station live.
    connect(m_pTimeShift, &CTimeShiftBar::LiveStationAsked, this,
            [this] { m_flow.PlayStationLive(); });
    NameControls();
}

// What the signs mean, for screen readers; the tooltips are the descriptions.
void CTransportBarDlg::NameControls() {
    const std::pair<CSkinButton*, const char*> names[] = {{m_pPlay, kCaptionPlay},
                                                          {m_pPause, kCaptionPause},
                                                          {m_pStop, kCaptionStop},
                                                          {m_pSound, kCaptionSound},
                                                          {m_pMute, kCaptionMute}};
    for (const auto& [button, name] : names) button->setAccessibleName(QString::fromLatin1(name));
    m_pSlider->setAccessibleName(QString::fromLatin1(kCaptionVolume));
}

CSkinButton* CTransportBarDlg::AddButton(int commandId, const QString& text, const QString& tip,
                                         int normal, int hover, int pressed, int disabled,
                                         QPoint position) {
    auto* button = new CSkinButton(this);
    button->CreateSkinButton(text, kSkinButtonVisible | kSkinButtonTabStop, normal, hover, pressed,
                             disabled, QColor::fromRgb(kKeyColour), this, commandId);
    button->move(position);
    button->SetButtonTip(tip, true);
    connect(button, &CSkinButton::Command, this, &CTransportBarDlg::OnCommand);
    return button;
}

CSkinButton* CTransportBarDlg::Button(int commandId) const {
    for (CSkinButton* button : {m_pPlay, m_pPause, m_pStop, m_pSound, m_pMute}) {
        if (button->CommandId() == commandId) return button;
    }
    return nullptr;
}

void CTransportBarDlg::resizeEvent(QResizeEvent* event) {
    CBkDialogST::resizeEvent(event);
    m_pTimeShift->setGeometry(rect().marginsRemoved(kTimeShiftMargins));
}

CTimeShift* CTransportBarDlg::CurrentTimeShift() {
    // When idle there is no time-shift, so the bar is refreshed with null.
    CMediaEngine* engine = m_state.m_bIdle ? nullptr : m_screen.EngineOf(PlayerType());
    return engine != nullptr ? &engine->TimeShift() : nullptr;
}

void CTransportBarDlg::StartStatusTimer() {
    m_timer.start();
}

void CTransportBarDlg::StopPlaybackWorker() {
    m_worker.Stop();
    // Stops both the worker thread and the tick timer.
    m_timer.stop();
}

void CTransportBarDlg::OnCommand(int commandId) {
    switch (commandId) {
        case kCmdPlay:
            Play();
            break;
        case kCmdPause:
            Pause();
            break;
        case kCmdStop:
            Stop();
            break;
        case kCmdMute:
            SetMuted(true);
            break;
        case kCmdSound:
            SetMuted(false);
            break;
        default:
            break;
    }
}

void CTransportBarDlg::Play() {
    // Without a connection only the message shows; nothing plays and the buttons stay as they are.
    if (!IsInternetConnected()) {
        m_prompt.Tell(this, kMsgNotConnected);
        return;
    }
    if (!m_state.m_bIdle) {  // paused or loading: go on with the current stream
        m_screen.Play(PlayerType());
        // The player's own page shows at once if video had already shown. Otherwise the connecting
        // page stays until the worker sees the stream play.
        m_screen.ShowPage(m_state.m_bVideoShown ? PlayerType() : kPageConnecting);
    } else {
        // A missing selection callback counts as nothing selected.
        const QString stationSN = m_selection ? m_selection() : QString();
        if (stationSN.isEmpty()) {
            m_prompt.Tell(this, kMsgSelectChannel);
            return;
        }
        m_flow.PlayStation(stationSN);
    }
    // Reached on both paths, so the buttons switch to playing even while the stream is still
    // connecting.
    ShowPlayingButtons();
}

void CTransportBarDlg::Pause() {
    m_screen.Pause(PlayerType());
    m_pPlay->show();
    m_pPause->hide();
    // Play returns in Pause's place, and Stop stays enabled so the paused stream can still be
    // stopped.
    m_pStop->setEnabled(true);
}

void CTransportBarDlg::ToggleRecording() {
    if (m_recorder.IsRecording())
        m_recorder.Stop();
    else
        m_recorder.Start(PlayerType(), m_state.StationName());
}

void CTransportBarDlg::Stop() {
    // Recording is stopped before the player. The flags set here make the next tick derive
    // kLookIdle.
    m_recorder.Stop();
    m_state.m_bIdle = 1;
    m_state.m_bVideoShown = 0;
    m_screen.Stop(PlayerType());
    m_pPlay->setEnabled(true);
    ShowIdleButtons();
    m_screen.ShowWelcome();
}

void CTransportBarDlg::SetMuted(bool muted) {
    // Kept in m_bMuted, which SyncMute enforces on the player at every tick.
    m_bMuted = muted;
    m_screen.SetMute(PlayerType(), muted);
    ShowSoundButtons(muted);
}

void CTransportBarDlg::ShowPlayingButtons() {
    m_pPlay->hide();
    m_pPause->show();
    m_pStop->setEnabled(true);
}

void CTransportBarDlg::ShowIdleButtons() {
    m_pPlay->show();
    m_pPause->hide();
    m_pStop->setEnabled(false);
}

void CTransportBarDlg::ShowSoundButtons(bool muted) {
    m_pSound->setVisible(muted);
    m_pMute->setVisible(!muted);
}

void CTransportBarDlg::OnTimerTick() {
    const int look = DeriveLook(m_state.m_bVideoShown, m_state.m_bIdle);
    // Applying the look only on a change keeps the tick from resetting pages and buttons every
    // time, which would undo what Play, Pause and Stop set.
    if (look != m_state.m_nUiState) {
        ApplyLook(look);
        m_state.m_nUiState = look;
    }
    SyncMute();
    SyncVolume();
    m_pSlider->update();
    m_recorder.Refresh();
    AdoptStreamName();
    ShowSoundOnlyCard();
    // A non-zero archive flag tells the bar that it is over a programme.
    m_pTimeShift->Refresh(CurrentTimeShift(), m_state.m_bArchive != 0);
}

void CTransportBarDlg::ShowSoundOnlyCard() {
    const CMediaEngine* engine = m_screen.EngineOf(PlayerType());
    // The card is asked for only while a source is open and shown and has no video; otherwise the
    // screen is given nullopt.
    const bool soundOnly = !m_state.m_bIdle && m_state.m_bVideoShown && engine != nullptr &&
                           engine->IsSourceOpen() && !engine->Content().hasVideo;
    m_screen.ShowSoundOnlyCard(soundOnly ? std::optional(WhatIsOn()) : std::nullopt);
}

void CTransportBarDlg::AdoptStreamName() {
    // Only a station named from its address takes the name the stream reports. An empty or
    // unchanged name is ignored.
    if (!m_state.m_bNameFromAddress) return;
    const CMediaEngine* engine = m_screen.EngineOf(PlayerType());
    const QString name = engine != nullptr ? engine->Status().streamName : QString();
    if (!name.isEmpty() && name != m_state.StationName()) m_state.Rename(name);
}

void CTransportBarDlg::ApplyLook(int look) {
    switch (look) {
        case kLookPlaying:
            // The playing look only enables the buttons; it leaves whichever of Play and Pause was
            // already showing.
            for (CSkinButton* button : {m_pPlay, m_pPause, m_pStop}) button->setEnabled(true);
            break;
        case kLookIdle:
            m_screen.ShowWelcome();
            ShowIdleButtons();
            break;
        case kLookLoading:
            m_screen.ShowPage(kPageConnecting);
            m_pPlay->hide();
            m_pPause->show();
            m_pPause->setEnabled(true);
            m_pStop->setEnabled(true);
            break;
        default:  // shown and idle: nothing changes
            break;
    }
}

bool CTransportBarDlg::PlayerExists() const {
    const int type = PlayerType();
    // Only the two known player types count, and only once the screen has created that player.
    return (type == kPlayerWMP || type == kPlayerReal) && m_screen.IsPlayerCreated(type);
}

void CTransportBarDlg::SyncMute() {
    const bool exists = PlayerExists();
    // With no player, its mute reads as false. When that differs from m_bMuted, the wanted state
    // is pushed to an existing player and the buttons are redrawn; with m_bMuted true and no
    // player, only the buttons change.
    const bool playerMuted = exists && m_screen.GetMute(PlayerType());
    if (playerMuted == m_bMuted) return;
    if (exists) m_screen.SetMute(PlayerType(), m_bMuted);
    ShowSoundButtons(m_bMuted);
}

void CTransportBarDlg::SyncVolume() {
    const int position = m_pSlider->value();
    // While muted, a slider move is not applied. m_nVolume keeps the old value, so the first tick
    // after unmuting sends the new position.
    if (position == m_nVolume || m_bMuted) return;
    // Only positions from 0 to kLastVolumeShown are written on the label and remembered.
    if (position >= 0 && position <= kLastVolumeShown) {
        m_pVolumeLabel->UseText(QString::number(position));
        m_nVolume = position;
    }
    if (PlayerExists()) m_screen.SetVolume(PlayerType(), position);
    // Changing the volume shows the Mute button.
    ShowSoundButtons(false);
}

bool CTransportBarDlg::IsInternetConnected() const {
    return m_isConnected();
}
bool CTransportBarDlg::EnsureWMPRegistered() {
    return m_repair.EnsureWMPRegistered(window());
}
bool CTransportBarDlg::EnsureRealRegistered() {
    return m_repair.EnsureRealRegistered(window());
}

void CTransportBarDlg::StartStatusWorker() {
    // What a player says changed is polled at once: the picture shows as soon as it plays.
    for (int type : {kPlayerWMP, kPlayerReal}) {
        if (const CMediaEngine* engine = m_screen.EngineOf(type))
            connect(engine, &CMediaEngine::StatusChanged, this,
                    &CTransportBarDlg::OnPlayerStatusChanged, Qt::UniqueConnection);
    }
    // Start is skipped while the worker runs, so repeated calls start only one thread.
    if (!m_worker.IsRunning()) m_worker.Start(CStatusWorker::kPollIntervalMs);
}

int CTransportBarDlg::VolumePosition() const {
    return m_pSlider->value();
}

CStatusWorkerHost::PlayerReading CTransportBarDlg::ReadPlayer(int playerType) {
    const CMediaEngine* engine = m_screen.EngineOf(playerType);
    // The fields follow PlayerReading's order; stoppedSending is false when there is no engine.
    return {m_screen.GetStatusText(playerType), m_screen.GetPlayState(playerType),
            m_screen.GetErrorCount(playerType), WhatIsOn().Text(), m_recorder.StatusText(),
            engine != nullptr && engine->Status().stoppedSending};
}

void CTransportBarDlg::ShowPlayerPage(int page) {
    m_screen.ShowPage(page);
}

void CTransportBarDlg::RestartPlayer(int playerType) {
    m_screen.Stop(playerType);
    m_screen.Play(playerType);
}

void CTransportBarDlg::ShowFailure(const QString& text) {
    // The box is parented to the top-level window rather than to this strip.
    m_prompt.Tell(window(), text);
}

void CTransportBarDlg::NoticeFailure(const QString& text) {
    // Emits the signal and returns at once, as the host contract requires.
    Q_EMIT FailureNoticed(text);
}

void CTransportBarDlg::ResetAfterFailure(int playerType) {
    m_screen.Stop(playerType);
    // After the stop, the blank page and then the welcome screen are shown and the buttons return
    // to idle.
    m_screen.ShowPage(kPageBlank);
    m_screen.ShowWelcome();
    ShowIdleButtons();
}

void CTransportBarDlg::SetStatusText(const QString& text) {
    Q_EMIT StatusText(text);
}
