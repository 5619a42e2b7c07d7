#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

// Fetches a guide over http or https into a local file, for the reader, through the program's
// one bounded download (CDownload): a time-out (no data for that long ends it), a size bound
// on the inflated bytes (a gzip guide is stored inflated), and a cancel flag that is looked at
// while it waits. It waits in a local event loop, so it runs on any thread that may have one
// (the window's worker thread, the catalogue tool).
class CGuideDownload {
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;  // total -1: unknown

    CGuideDownload(int timeoutMs, qint64 maxBytes) : m_timeoutMs(timeoutMs), m_maxBytes(maxBytes) {}

    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    // Writes the answer's body to `path`; false with ErrorText() set (the file may then hold
    // part of it). Cancelled() tells a cancel from a failure.
    bool Fetch(const QUrl& url, const QString& path);
    QString ErrorText() const { return m_error; }
    bool Cancelled() const { return m_bCancelled; }

private:
    int m_timeoutMs;
    qint64 m_maxBytes;
    Progress m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
    QString m_error;
    bool m_bCancelled = false;
};

// True for the http and https addresses that CGuideDownload fetches.
bool IsGuideUrl(const QString& source);
