#pragma once

#include <QString>

#include <functional>

#include "guide/guide_lookup.h"
#include "playback/archive_sequel.h"

class CClientDBManager;
class CPlaybackState;
class CPlayerScreenOps;
class CUserPrompt;
class QWidget;

// What the play flow needs from the transport bar and the main window around it.
class CPlayFlowHost {
public:
    virtual ~CPlayFlowHost() = default;

    virtual bool IsInternetConnected() const = 0;
    // True when the player's software may be used (repairing its registration once if needed).
    virtual bool EnsureWMPRegistered() = 0;
    virtual bool EnsureRealRegistered() = 0;
    // Starts the status worker unless it already runs.
    virtual void StartStatusWorker() = 0;
    // Play hidden, Pause shown, Stop enabled.
    virtual void ShowPlayingButtons() = 0;
    virtual bool IsMuted() const = 0;
    virtual int VolumePosition() const = 0;
};

// From a station code or an address to a playing player: looks the station up, checks its
// address and player, asks before replacing what plays, opens the stream and records the play
// in the history. Runs on the GUI thread.
class CPlayStationFlow {
public:
    CPlayStationFlow(CPlaybackState& state, CClientDBManager& catalogue, CPlayerScreenOps& screen,
                     CPlayFlowHost& host, CUserPrompt& prompt, QWidget* owner);

    // 1 when the station already was the current stream and its page is shown again; else 0.
    int PlayStation(const QString& stationSN);
    // Replaces the current stream (after asking when one is active); always 0.
    int StartPlayback(const QString& stationSN, const QString& name, const QString& url,
                      int playerType, bool isLocal);
    // Plays an address outside the catalogue's codes (typed, from the command line or the
    // desktop) in the Windows Media Player control, named after the catalogue's station with
    // that address, else after the name its server sends, else after its host and file.
    int PlayAddress(const QString& address);
    // Plays a past programme from the station's archive in the station's player, named after
    // the station and the programme, after the same checks as the station; when it ends, the
    // next programme follows (CArchiveSequel). Always 0.
    int PlayArchive(const QString& stationSN, const GuideProgramme& programme);
    // Replaces the archive programme that plays with its station live, without asking: the user
    // asked for exactly that (Live on the time-shift bar). Nothing happens when no archive
    // programme plays.
    void PlayStationLive();
    // False when the player could not be made ready; the user has been told why.
    bool EnsurePlayer(int playerType);
    // Who decides whether what plays may be stopped for something new (true: stop it); by
    // default the user is asked each time.
    void SetReplaceQuestion(std::function<bool(QWidget* owner)> ask) {
        m_askReplace = std::move(ask);
    }

private:
    struct StationRow {
        QString name;
        QString url;
        QString playerTypeSN;
    };

    bool LookUpStation(const QString& stationSN, StationRow* row);
    // The name of the catalogue's station with this address; empty when there is none.
    QString StationNameOf(const QString& address);
    void RecordHistory(const QString& stationSN);
    void ApplySound(int playerType);
    void Tell(const QString& text);
    // The archive's address of the programme; empty (the user told why) when there is none.
    QString ArchiveAddress(const QString& stationSN, const GuideProgramme& programme);

    CPlaybackState& m_state;
    CClientDBManager& m_catalogue;
    CPlayerScreenOps& m_screen;
    CPlayFlowHost& m_host;
    CUserPrompt& m_prompt;
    QWidget* m_owner;
    std::function<bool(QWidget*)> m_askReplace;
    CArchiveSequel m_sequel;
};
