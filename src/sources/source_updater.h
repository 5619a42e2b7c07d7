#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "guide/guide_loader.h"
#include "sources/playlist_fetch.h"
#include "sources/source_refresh.h"
#include "sources/source_store.h"

class CDaoDatabase;

// What adding or refreshing a source came to, told in one message that names the source.
struct SourceOutcome {
    enum class Kind {
        Done,       // the catalogue matches the playlist
        Failed,     // nothing changed: unreadable, no entries, an engine error
        Cancelled,  // nothing changed: the user cancelled or declined
        Skipped     // nothing changed: it would hide more than half, and nobody was asked
    };
    Kind kind = Kind::Failed;
    QString message;
    RefreshCounts counts;
    qint64 sourceId = 0;
    QStringList headerGuides;  // the guide addresses the playlist's header names
    bool Ok() const { return kind == Kind::Done; }
};

// Adds and refreshes sources on one catalogue connection: reads the playlist (CPlaylistFetch),
// makes the catalogue match it in one transaction (CSourceRefresh) and records the result on
// the source. The tool and the window (on a worker thread, with a connection of its own) call
// it alike.
class CSourceUpdater {
public:
    // Asked when a refresh would hide more than half of the source's stations; an empty one
    // skips such a refresh and reports it (the automatic refresh).
    using ConfirmLoss = std::function<bool(const QString& question)>;
    using Progress = std::function<void(const QString& what, qint64 done, qint64 total)>;

    explicit CSourceUpdater(CDaoDatabase& database) : m_db(database) {}

    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    void SetDownloadLimits(int timeoutMs, qint64 maxBytes);

    // Reads a new source and stores it with its stations. Its format is told by the content;
    // without guide addresses of its own it takes those of the playlist's header.
    SourceOutcome Add(SourceRecord source);
    SourceOutcome Refresh(const SourceRecord& source, const ConfirmLoss& confirm = {});

    // Loads the guides every source names, and those the catalogue's playlists named, through
    // the guide loader; the result when there are none is Loaded with an empty message.
    GuideLoadResult LoadGuides();

private:
    // Reads the source; on failure, the outcome.
    std::optional<SourceOutcome> Fetch(const SourceRecord& source, PlaylistFetchResult* fetched);
    SourceOutcome Outcome(SourceOutcome::Kind kind, const SourceRecord& source,
                          const QString& text) const;
    void Record(const SourceRecord& source, const QString& result);

    CDaoDatabase& m_db;
    Progress m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
    CPlaylistFetch m_fetch;
};

// The counts of an add or refresh as the tool prints them, one per line.
QString CountsText(const RefreshCounts& counts);
