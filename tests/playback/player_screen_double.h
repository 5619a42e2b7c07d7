/*
 * Stands in for the player screen: each action it is asked for is logged in order as a short text
 * line in calls, and each query returns whatever the test has put in the matching public field.
 * Creating a host marks its type in created, so a second creation of the same type, or any
 * creation while canCreateHosts is false, returns false. ShowSoundOnlyCard adds nothing to calls
 * and only stores its argument in card.
 */
#pragma once

#include <QStringList>

#include <map>

#include "playback/player_screen_ops.h"

// Records the player operations it is asked for, in order, and reports scripted states.
class CPlayerScreenDouble final : public CPlayerScreenOps {
public:
    QStringList calls;
    // Keyed by player type; a missing key and a false value both read as not created in
    // IsPlayerCreated.
    std::map<int, bool> created;  // hosts that exist
    bool canCreateHosts = true;
    int playState = 0;
    QString statusText;
    QString streamTitle;
    int errorCount = 0;
    bool muted = false;
    CMediaEngine* engine = nullptr;  // what EngineOf gives for every type
    std::optional<OnNow> card;       // what the sound-only card shows

    void Open(int t, const QString& url, bool isLocal) override {
        calls << QString("open %1 %2 %3").arg(t).arg(url).arg(isLocal ? "local" : "online");
    }
    void Play(int t) override { calls << QString("play %1").arg(t); }
    void Stop(int t) override { calls << QString("stop %1").arg(t); }
    void Pause(int t) override { calls << QString("pause %1").arg(t); }
    int GetPlayState(int) override { return playState; }
    QString GetStatusText(int) override { return statusText; }
    QString GetStreamTitle(int) override { return streamTitle; }
    int GetErrorCount(int) override { return errorCount; }
    bool GetMute(int) override { return muted; }
    void SetMute(int t, bool on) override {
        // Stored so that a later GetMute reads back the last value set, besides being logged.
        muted = on;
        calls << QString("mute %1 %2").arg(t).arg(on ? "on" : "off");
    }
    void SetVolume(int t, int level) override {
        calls << QString("volume %1 %2").arg(t).arg(level);
    }
    CMediaEngine* EngineOf(int) override { return engine; }
    void ShowPage(int page) override { calls << QString("page %1").arg(page); }
    void ShowSoundOnlyCard(const std::optional<OnNow>& now) override { card = now; }
    void ShowWelcome() override { calls << "welcome"; }
    bool IsPlayerCreated(int t) const override {
        const auto it = created.find(t);
        return it != created.end() && it->second;
    }
    bool CreateWMPViewer() override { return Create(1); }
    bool CreateRealViewer() override { return Create(2); }

private:
    // CreateWMPViewer passes type 1 and CreateRealViewer type 2; once a type is marked,
    // IsPlayerCreated reports it from then on.
    bool Create(int t) {
        if (!canCreateHosts || IsPlayerCreated(t)) return false;
        created[t] = true;
        return true;
    }
};
