#pragma once

#include <QString>

#include <atomic>
#include <mutex>

// The state of the current stream, shared by the GUI thread and the status worker.
// Flags are atomics; texts are guarded by a mutex.
class CPlaybackState {
public:
    std::atomic<int> m_bIdle{1};
    std::atomic<int> m_bVideoShown{0};
    std::atomic<int> m_nPlayerType{0};
    std::atomic<int> m_bRealRestarted{0};
    // Plays handed to a player so far: a failure of a new play is news even when the player
    // reports the same error value as for the play before.
    std::atomic<int> m_nPlayCount{0};
    // The current play was asked for by the desktop's media controls, which were already
    // answered: its failure is told on the status line, never in a message box.
    std::atomic<int> m_bQuietFailure{0};
    // The current stream's name was made from its address: the name its server sends may
    // replace it (Rename).
    std::atomic<int> m_bNameFromAddress{0};
    // The current stream is a programme from the station's archive: what the guide has on now
    // is not what plays.
    std::atomic<int> m_bArchive{0};
    int m_nUiState = 0;  // look of the transport buttons last applied; GUI thread only

    QString StationName() const { return Read(m_strStationName); }
    QString LastStatus() const { return Read(m_strLastStatus); }
    void SetLastStatus(const QString& text) { Write(m_strLastStatus, text); }

    // Makes a stream current: its type, code, address and name.
    void SetCurrent(int playerType, const QString& stationSN, const QString& url,
                    const QString& name) {
        std::lock_guard lock(m_mutex);
        m_bQuietFailure = 0;
        m_bNameFromAddress = 0;
        m_bArchive = 0;
        m_nPlayerType = playerType;
        m_strStationSN = stationSN;
        m_strURL = url;
        m_strStationName = name;
    }
    void Rename(const QString& name) { Write(m_strStationName, name); }
    QString StationSN() const { return Read(m_strStationSN); }
    QString URL() const { return Read(m_strURL); }

private:
    QString Read(const QString& field) const {
        std::lock_guard lock(m_mutex);
        return field;
    }
    void Write(QString& field, const QString& value) {
        std::lock_guard lock(m_mutex);
        field = value;
    }

    mutable std::mutex m_mutex;
    QString m_strStationSN;
    QString m_strURL;
    QString m_strStationName;
    QString m_strLastStatus;
};
