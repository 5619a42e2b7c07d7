#pragma once

#include <QString>

#include <atomic>
#include <optional>

#include "catalogue/playlist_reader.h"
#include "platform/download.h"

// A playlist as read from a file or an http(s) address.
struct PlaylistFetchResult {
    enum class Outcome { Read, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    QString error;  // Failed: what is wrong, without the source's name ("line 3: not UTF-8 text")
    PlaylistFormat format = PlaylistFormat::M3u;
    PlaylistReadResult playlist;
    bool Ok() const { return outcome == Outcome::Read; }
};

// Reads a playlist from a file or an address. An address is downloaded through the bounded
// download into a temporary file, and every playlist is read from its file line by line, so
// memory holds the entries, never the file. A web page (a login or error page) is told as such.
class CPlaylistFetch {
public:
    CPlaylistFetch();

    void SetLimits(int timeoutMs, qint64 maxBytes);
    void SetProgress(CDownload::Progress progress) { m_progress = std::move(progress); }
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    // `format` nullopt: M3U or PLS, as the first line tells.
    PlaylistFetchResult Read(const QString& addressOrFile, std::optional<PlaylistFormat> format);

private:
    PlaylistFetchResult ReadFile(class QFile& file, std::optional<PlaylistFormat> format) const;

    int m_timeoutMs;
    qint64 m_maxBytes;
    CDownload::Progress m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
};

// "m3u" / "pls", and back (anything else is M3U).
QString FormatName(PlaylistFormat format);
PlaylistFormat FormatFromName(const QString& name);
