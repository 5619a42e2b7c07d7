#pragma once

#include <QString>
#include <QTimer>

#include <functional>

#include "playback/now_playing.h"
#include "playback/play_station_flow.h"
#include "playback/playback_state.h"
#include "playback/station_recorder.h"
#include "playback/status_worker.h"
#include "skin/bk_dialog_st.h"

class CClientDBManager;
class CPlayerRepair;
class CPlayerScreenOps;
class CSkinButton;
class CSkinSlider;
class CTimeShift;
class CTimeShiftBar;
class CTextLabel;
class CUserPrompt;

// Command ids of the transport bar's buttons.
inline constexpr int kCmdPlay = 12206;
inline constexpr int kCmdPause = 12207;
inline constexpr int kCmdStop = 12208;
inline constexpr int kCmdSound = 12008;
inline constexpr int kCmdMute = 12211;

// The strip under the player screen: Play, Pause, Stop, mute, the volume slider and, for a live
// stream with something kept to go back in, the time-shift bar. It holds
// the playback state and the play flow, runs the status worker, and every 200 ms brings its
// buttons, the player's mute state and the player's volume into line with that state.
class CTransportBarDlg : public CBkDialogST, public CPlayFlowHost, public CStatusWorkerHost {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 134;
    static constexpr int kTimerPeriodMs = 200;

    CTransportBarDlg(CPlayerScreenOps& screen, CClientDBManager& catalogue, CPlayerRepair& repair,
                     CUserPrompt& prompt, QWidget* parent = nullptr);
    ~CTransportBarDlg() override;

    int PlayStation(const QString& stationSN) { return m_flow.PlayStation(stationSN); }
    CPlayStationFlow& Flow() { return m_flow; }
    int StartPlayback(const QString& stationSN, const QString& name, const QString& url,
                      int playerType, bool isLocal) {
        return m_flow.StartPlayback(stationSN, name, url, playerType, isLocal);
    }
    int PlayAddress(const QString& address) { return m_flow.PlayAddress(address); }
    bool EnsurePlayer(int playerType) { return m_flow.EnsurePlayer(playerType); }

    void StartStatusTimer();
    void StopPlaybackWorker();

    // Where the Play button takes the station to play when nothing is current.
    void SetSelectionSource(std::function<QString()> source) { m_selection = std::move(source); }
    // Replaces the system's connection check (tests).
    void SetConnectionCheck(std::function<bool()> check) { m_isConnected = std::move(check); }

    void OnCommand(int commandId);
    void OnTimerTick();

    CPlaybackState& State() { return m_state; }
    // Recording what plays: the File menu's and the player's "Record".
    CStationRecorder& Recorder() { return m_recorder; }
    bool CanRecord() const { return m_recorder.CanRecord(PlayerType()); }
    // Starts recording the current station, or stops the recording under way.
    void ToggleRecording();
    // What is on now on the current station: the one answer for every place that shows it.
    OnNow WhatIsOn() { return m_nowPlaying.Current(); }
    // A new programme guide was loaded.
    void ForgetGuide() { m_nowPlaying.ForgetGuide(); }
    CSkinButton* Button(int commandId) const;
    CSkinSlider* VolumeSlider() const { return m_pSlider; }
    CTextLabel* VolumeLabel() const { return m_pVolumeLabel; }
    CTimeShiftBar* TimeShiftBar() const { return m_pTimeShift; }
    // The time-shift of what plays; null when nothing does.
    CTimeShift* CurrentTimeShift();
    bool IsMuted() const override { return m_bMuted; }
    int Volume() const { return m_nVolume; }

Q_SIGNALS:
    // The one-line playback status for the main window's title label.
    void StatusText(const QString& text);
    // A play failed where no box may say so (the desktop's media controls asked for it).
    void FailureNoticed(const QString& text);

public:
    // CPlayFlowHost
    bool IsInternetConnected() const override;
    bool EnsureWMPRegistered() override;
    bool EnsureRealRegistered() override;
    void StartStatusWorker() override;
    void ShowPlayingButtons() override;
    int VolumePosition() const override;

    // CStatusWorkerHost
    PlayerReading ReadPlayer(int playerType) override;
    void ShowPlayerPage(int page) override;
    void RestartPlayer(int playerType) override;
    void ShowFailure(const QString& text) override;
    void NoticeFailure(const QString& text) override;
    void ResetAfterFailure(int playerType) override;
    void SetStatusText(const QString& text) override;

protected:
    // Enter and Escape do not close the bar.
    void accept() override {}
    void reject() override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void NameControls();
    CSkinButton* AddButton(int commandId, const QString& text, const QString& tip, int normal,
                           int hover, int pressed, int disabled, QPoint position);
    void ApplyLook(int look);
    void ShowIdleButtons();
    void ShowSoundButtons(bool muted);
    void SyncMute();
    void SyncVolume();
    // A stream named after its address takes the name its server sends.
    void AdoptStreamName();
    // A playing stream without a picture shows what is on in the player area.
    void ShowSoundOnlyCard();
    void OnPlayerStatusChanged() { m_worker.PollSoon(); }
    void Play();
    void Pause();
    void Stop();
    void SetMuted(bool muted);
    bool PlayerExists() const;
    int PlayerType() const { return m_state.m_nPlayerType; }

    CPlayerScreenOps& m_screen;
    CPlayerRepair& m_repair;
    CUserPrompt& m_prompt;
    CPlaybackState m_state;
    CPlayStationFlow m_flow;
    CStatusWorker m_worker;
    CStationRecorder m_recorder;
    CNowPlaying m_nowPlaying;
    QTimer m_timer;
    std::function<QString()> m_selection;
    std::function<bool()> m_isConnected;

    CSkinButton* m_pPlay = nullptr;
    CSkinButton* m_pPause = nullptr;
    CSkinButton* m_pStop = nullptr;
    CSkinButton* m_pSound = nullptr;
    CSkinButton* m_pMute = nullptr;
    CSkinSlider* m_pSlider = nullptr;
    CTextLabel* m_pVolumeLabel = nullptr;
    CTimeShiftBar* m_pTimeShift = nullptr;
    int m_nVolume = 50;
    bool m_bMuted = false;
};
