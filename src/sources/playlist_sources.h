#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

#include "sources/source_job.h"

class CClientDBManager;
class CUserPrompt;
class QWidget;

// The window's side of the user's sources: File → "Add Playlist..." and "Playlists...", and the
// automatic refresh in the background of every source older than its interval (at start-up, once
// the window is usable, and then while the program runs). What the user started is told in one
// message; the automatic refresh only leaves a short note on the status line.
class CPlaylistSources final : public QObject {
    Q_OBJECT

public:
    struct Links {
        std::function<void()> stationsChanged;  // the catalogue changed: reload the views
        std::function<void(const QString& note)> statusNote;
    };

    CPlaylistSources(CClientDBManager& catalogue, CUserPrompt& prompt, Links links);
    ~CPlaylistSources() override;

    void AddPlaylist(QWidget* window);
    void ShowPlaylists(QWidget* window);
    // Starts the automatic refresh: a first look soon, then one every check interval.
    void StartAutomaticRefresh();
    bool IsRefreshingInBackground() const { return m_background.IsRunning(); }
    // Whether the catalogue has a station that is not hidden.
    bool CatalogueHasStations() const;

private:
    void Add(QWidget* owner);
    void Refresh(QWidget* owner, const SourceRecord& source);
    void Edit(QWidget* owner, const SourceRecord& source);
    void Remove(QWidget* owner, const SourceRecord& source);
    // Runs a job the user started, after any background one has stopped; tells its outcome.
    void RunForUser(QWidget* owner, const QString& label, const SourceWork& work);
    void RefreshNextDue();

    CClientDBManager& m_catalogue;
    CUserPrompt& m_prompt;
    Links m_links;
    CBackgroundSourceJob m_background;
    QTimer m_checkTimer;
    QHash<qint64, QDateTime> m_lastAttempt;  // of this session, so a failing one waits
};
