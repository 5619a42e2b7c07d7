#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <utility>

#include "player/player_control_base.h"

// The RealPlayer control: its automation surface over one media engine, with its own control
// bar along its bottom edge. The state readers (GetPlayState, GetStatusText, GetErrorIndicator)
// are safe to call from any thread; everything else belongs to the GUI thread.
class CRMPlayerWrapper final : public CPlayerControlBase {
    Q_OBJECT

public:
    explicit CRMPlayerWrapper(const CMediaEngineOptions& options, QWidget* parent = nullptr);

    void SetSource(const QString& url);  // a new source also clears the error indicator
    QString GetSource() const;
    void DoPlay();
    void DoStop();
    void DoPause();
    int GetPlayState() const;  // 0 stopped, 1 contacting, 2 buffering, 3 playing, 4 paused
    QString GetStatusText() const;
    // Both from one moment, so that they agree.
    std::pair<int, QString> GetPlayStateAndStatusText() const;
    // 1 or more once the current source has failed; back to 0 only with a new source.
    int GetErrorIndicator() const;
    std::int16_t GetVolume() const;
    void SetVolume(std::int16_t level);  // 0..100
    bool GetMute() const;
    void SetMute(bool on);
    void SetFullScreen();

    // Start-up switches.
    void SetWantKeyboardEvents(bool on);
    void SetWantMouseEvents(bool on);
    void SetMaintainAspect(bool on);
    void SetAutoStart(bool on) { m_autoStart = on; }
    bool GetWantKeyboardEvents() const { return m_wantKeyboard; }
    bool GetWantMouseEvents() const { return m_wantMouse; }
    bool GetMaintainAspect() const { return m_maintainAspect; }
    bool GetAutoStart() const { return m_autoStart; }

private:
    std::atomic<std::uint64_t> m_failuresAtSource{0};
    bool m_wantKeyboard = true;
    bool m_wantMouse = true;
    bool m_maintainAspect = false;
    bool m_autoStart = true;
};
