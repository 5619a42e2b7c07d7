#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

class CDaoDatabase;
struct GuideSourceFiles;

// What a load kept and what it passed over.
struct GuideLoadCounts {
    int channels = 0;        // guide channels kept: a station uses them
    int programmes = 0;      // programmes stored
    int unusedChannel = 0;   // programmes of a channel of the guide that no station uses
    int unknownChannel = 0;  // programmes of a channel neither the guide nor a tvg-id names
    int unreadableTime = 0;  // a start or stop that is no time (or a stop not after the start)
    int ended = 0;           // ended more than a day before the load
    int noEnd = 0;           // no stop, and no later programme on the channel to end it
    int cut = 0;             // a title or description cut at its bound
};

struct GuideLoadResult {
    enum class Outcome { Loaded, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    // Failed: what went wrong, naming the source (and the line); Loaded: a one-line summary.
    QString message;
    QStringList warnings;  // the first few things passed over, each naming its file and line
    GuideLoadCounts counts;
    bool Ok() const { return outcome == Outcome::Loaded; }
};

// Loads programme guides (XMLTV files, plain or gzip, or http/https addresses, which are
// fetched first) into a catalogue: the guide tables are replaced whole, in one transaction, by
// what the sources hold together; a failure or a cancel leaves the old guide as it was, and
// nothing else of the catalogue changes. Only channels that a station uses are kept (by its
// tvg-id, or by a display name equal to the station's name without regard to case);
// programmes that ended more than a day before the load are dropped; a programme without a
// stop ends where the next one on its channel starts.
//
// For a worker thread: give it a connection of its own, opened on that thread (the window's
// connection stays free to read the old guide until the load commits).
class CGuideLoader {
public:
    // What is being done ("Downloading …", "Reading …"), and how far: bytes done of total
    // (total -1 when unknown).
    using Progress = std::function<void(const QString& what, qint64 done, qint64 total)>;

    explicit CGuideLoader(CDaoDatabase& database) : m_db(database) {}

    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // Looked at between buffers of the read and while a download waits.
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    // The moment "a day ago" counts from (default: when Load starts).
    void SetNow(const QDateTime& now) { m_now = now; }
    void SetDownloadLimits(int timeoutMs, qint64 maxBytes);

    GuideLoadResult Load(const QStringList& sources);

private:
    // Fetches or opens one source into `files`; the result when that fails.
    std::optional<GuideLoadResult> OpenSource(const QString& source, GuideSourceFiles& files);
    // Replaces the guide with what the files hold; throws CDaoException.
    GuideLoadResult Replace(const QStringList& sources, GuideSourceFiles& files, qint64 cutoff);

    CDaoDatabase& m_db;
    Progress m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
    QDateTime m_now;
    int m_downloadTimeoutMs = 30000;
    qint64 m_maxDownloadBytes = qint64(1) << 30;
};
