#pragma once

#include <QString>

#include <optional>

#include "playback/now_playing.h"

class CMediaEngine;

// The player operations that the play flow, the status worker and the transport bar ask of
// the player screen. Each takes a player type (1 Windows Media Player, 2 RealPlayer) and is
// forwarded to the host of that type; other types do nothing and report 0 (errors -1, status
// empty). Called on the GUI thread only.
class CPlayerScreenOps {
public:
    virtual ~CPlayerScreenOps() = default;

    virtual void Open(int playerType, const QString& url, bool isLocal) = 0;
    virtual void Play(int playerType) = 0;
    virtual void Stop(int playerType) = 0;
    virtual void Pause(int playerType) = 0;
    virtual int GetPlayState(int playerType) = 0;
    virtual QString GetStatusText(int playerType) = 0;
    virtual QString GetStreamTitle(int playerType) = 0;
    virtual int GetErrorCount(int playerType) = 0;
    virtual bool GetMute(int playerType) = 0;
    virtual void SetMute(int playerType, bool on) = 0;
    virtual void SetVolume(int playerType, int level) = 0;
    // The engine of that type's host, for what goes beyond the common operations (recording);
    // null when the host does not exist.
    virtual CMediaEngine* EngineOf(int playerType) = 0;

    virtual void ShowPage(int page) = 0;
    // Over the player's page, for a stream without a picture: what is on, in large text;
    // nullopt takes it away.
    virtual void ShowSoundOnlyCard(const std::optional<OnNow>& now) = 0;
    virtual void ShowWelcome() = 0;
    virtual bool IsPlayerCreated(int playerType) const = 0;
    virtual bool CreateWMPViewer() = 0;
    virtual bool CreateRealViewer() = 0;
};
