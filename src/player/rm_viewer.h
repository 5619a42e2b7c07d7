#pragma once

#include "player/player_viewer_base.h"

class CRMPlayerWrapper;

// The window that shows the RealPlayer control (player type 2). The control is made taller
// than the window so that its own control bar lies below the window's bottom edge.
class CRMViewer final : public CPlayerViewerBase {
    Q_OBJECT

public:
    CRMViewer(QWidget* parent, const PlayerHostLinks& links);
    ~CRMViewer() override;

    void Play() override;
    void Stop() override;
    void Pause() override;
    int GetPlayState() const override;
    // The control's status text, with "Playing", "Paused" or "Seeking" in place of an empty
    // one; empty unless the control is contacting, buffering, playing, paused or seeking.
    QString GetStatusText() const override;
    // The control's error indicator: 1 or more after a failure, until a new address.
    int GetErrorCount() override;
    bool GetMute() const override;
    void SetMute(bool on) override;
    void SetVolume(int level) override;

    // Four start-up switches: no keyboard or mouse input of its own (both go to this
    // window), pictures keep their shape, no start before play.
    void InitPlayer();

    CRMPlayerWrapper& Player() { return *m_player; }

protected:
    bool StartControl() override;
    void LoadURL(const QString& url) override;

private:
    CRMPlayerWrapper* m_player = nullptr;
};
