#pragma once

#include "player/player_viewer_base.h"

class CWMPPlayerEx;

// The window that shows the Windows Media Player control (player type 1).
class CWMPViewer final : public CPlayerViewerBase {
    Q_OBJECT

public:
    CWMPViewer(QWidget* parent, const PlayerHostLinks& links);
    ~CWMPViewer() override;

    void Play() override;
    void Stop() override;
    void Pause() override;
    int GetPlayState() const override;
    QString GetStatusText() const override;
    // The errors since the last call; each is reported once.
    int GetErrorCount() override;
    bool GetMute() const override;
    void SetMute(bool on) override;
    void SetVolume(int level) override;

    CWMPPlayerEx& Player() { return *m_player; }

protected:
    bool StartControl() override;
    void LoadURL(const QString& url) override;

private:
    bool Usable() const { return m_bAttached.load(); }

    CWMPPlayerEx* m_player = nullptr;
    std::atomic<bool> m_bAttached{false};
};
