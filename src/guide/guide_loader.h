#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

#include "guide/guide_load_result.h"

class CDaoDatabase;
struct GuideSourceFiles;

// Loads programme guides (XMLTV files, plain or gzip, or http/https addresses, which are
// fetched first) for the stations of a catalogue into the guide's own file beside it
// (guide_store.h). The new guide is built whole in a new file from what the sources hold
// together, and put in the old one's place only when it is complete and holds programmes of
// the user's stations; a failure, a guide that matches no station, or a cancel leaves the old
// guide as it was. The catalogue is only read (but an older catalogue's guide tables are
// dropped once a guide file replaces them); the window reads the old file meanwhile without
// waiting. One load at a time: another, in this program or another, is refused while one runs.
//
// Only channels that a station uses are kept (its tvg-id is the channel's id, or its tvg-name
// or else its own name is a display name of the channel, without regard to case); programmes
// that ended more than a day before the load are dropped; a programme without a stop ends
// where the next one on its channel starts; a channel's programme of one start time is kept
// once, the first source's (one source may give several of one start, each once).
class CGuideLoader {
public:
    // What is being done ("Downloading …", "Reading …"), and how far: bytes done of total
    // (total -1 when unknown).
    using Progress = std::function<void(const QString& what, qint64 done, qint64 total)>;

    // The catalogue whose stations the guide is for; its connection is used on the calling
    // thread only.
    explicit CGuideLoader(CDaoDatabase& catalogue) : m_db(catalogue) {}

    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // Looked at between buffers of the read, while a download waits and while the new file
    // is finished; once set, nothing of the load is kept.
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    // The moment "a day ago" counts from (default: when Load starts).
    void SetNow(const QDateTime& now) { m_now = now; }
    void SetDownloadLimits(int timeoutMs, qint64 maxBytes);

    GuideLoadResult Load(const QStringList& sources);

private:
    // Fetches or opens one source into `files`; the result when that fails.
    std::optional<GuideLoadResult> OpenSource(const QString& source, GuideSourceFiles& files);
    // Builds the new guide file and puts it in place; throws CDaoException.
    GuideLoadResult Build(const QStringList& sources, GuideSourceFiles& files, qint64 cutoff);
    // Writes what the sources hold into the new file, counting into `result`; the result
    // when a source fails or the load is cancelled.
    std::optional<GuideLoadResult> Fill(CDaoDatabase& guide, const QStringList& sources,
                                        GuideSourceFiles& files, qint64 cutoff,
                                        GuideLoadResult& result);
    bool Cancelled() const { return m_cancel != nullptr && m_cancel->load(); }

    CDaoDatabase& m_db;
    Progress m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
    QDateTime m_now;
    int m_downloadTimeoutMs = 30000;
    qint64 m_maxDownloadBytes = qint64(1) << 30;
};
