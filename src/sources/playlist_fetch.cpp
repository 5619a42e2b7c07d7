/*
 * Reads a playlist from a local file or a download address into a PlaylistFetchResult. Read checks
 * a local file's size, or downloads an address into a temporary file with the set timeout, size
 * limit, progress and cancel flag. Both then go through ReadFile, which sniffs the first 4096
 * bytes to refuse a web page and pick M3U or PLS before handing the file to ReadPlaylist. Failures
 * come back as text in the result.
 */
#include "sources/playlist_fetch.h"

#include <QFile>
#include <QTemporaryFile>

#include "sources/sources_texts.h"

namespace {

constexpr qint64 kSniffBytes = 4096;

// The first bytes look like HTML rather than a playlist.
bool LooksLikeWebPage(const QByteArray& start) {
    // Only the first 64 bytes after leading whitespace are compared, lower-cased, so "  <HTML>"
    // still counts as a web page.
    const QByteArray text = start.trimmed().left(64).toLower();
    return text.startsWith("<!doctype html") || text.startsWith("<html") ||
           text.startsWith("<head") || text.startsWith("<body");
}

PlaylistFormat FormatOfContent(const QByteArray& start) {
    // The first non-blank line decides: "[Playlist]" in any case means PLS, and anything else
    // means M3U. An all-blank start is also M3U.
    for (const QByteArray& line : start.split('\n')) {
        QByteArray text = line.trimmed();
        if (text.startsWith("\xEF\xBB\xBF")) text = text.mid(3).trimmed();
        if (text.isEmpty()) continue;
        return text.toLower() == "[playlist]" ? PlaylistFormat::Pls : PlaylistFormat::M3u;
    }
    return PlaylistFormat::M3u;
}

// The outcome keeps its default of Failed, so only the error needs setting.
PlaylistFetchResult Failed(const QString& error) {
    PlaylistFetchResult result;
    result.error = error;
    return result;
}

}  // namespace

QString FormatName(PlaylistFormat format) {
    return QLatin1String(format == PlaylistFormat::Pls ? kFormatPls : kFormatM3u);
}

PlaylistFormat FormatFromName(const QString& name) {
    // The comparison ignores case, so "PLS" gives Pls; any other name, the empty one included,
    // gives M3U.
    return name.compare(QLatin1String(kFormatPls), Qt::CaseInsensitive) == 0 ? PlaylistFormat::Pls
                                                                             : PlaylistFormat::M3u;
}

CPlaylistFetch::CPlaylistFetch() : m_timeoutMs(kPlaylistTimeoutMs), m_maxBytes(kMaxPlaylistBytes) {}

void CPlaylistFetch::SetLimits(int timeoutMs, qint64 maxBytes) {
    m_timeoutMs = timeoutMs;
    m_maxBytes = maxBytes;
}

PlaylistFetchResult CPlaylistFetch::Read(const QString& addressOrFile,
                                         std::optional<PlaylistFormat> format) {
    if (!IsDownloadUrl(addressOrFile)) {
        QFile file(addressOrFile);
        if (!file.open(QIODevice::ReadOnly)) return Failed(file.errorString());
        // A local file over the limit is refused before any of it is read; for an address the
        // limit is passed to CDownload instead.
        if (file.size() > m_maxBytes) {
            return Failed(
                QStringLiteral("the playlist is larger than %1").arg(DownloadSizeText(m_maxBytes)));
        }
        return ReadFile(file, format);
    }
    QTemporaryFile file;
    if (!file.open()) return Failed(file.errorString());
    CDownload download(m_timeoutMs, m_maxBytes);
    download.SetProgress(m_progress);
    download.SetCancelFlag(m_cancel);
    // Each piece goes straight to the temporary file. A short write returns false, and a
    // WriteFailed result then takes the file's own error text as its detail.
    DownloadResult result = download.Fetch(QUrl(addressOrFile), [&file](QByteArrayView piece) {
        return file.write(piece.data(), piece.size()) == piece.size();
    });
    if (result.failure == DownloadFailure::WriteFailed) result.detail = file.errorString();
    // Cancelling gets its own outcome, so a caller can tell it from a failure.
    if (result.failure == DownloadFailure::Cancelled) {
        PlaylistFetchResult cancelled;
        cancelled.outcome = PlaylistFetchResult::Outcome::Cancelled;
        cancelled.error = QLatin1String(kSourceCancelled);
        return cancelled;
    }
    if (!result.Ok())
        return Failed(DownloadFailureText(result, download, QStringLiteral("the playlist")));
    // A text/html content type is refused before the bytes are looked at; ReadFile's sniff catches
    // pages sent under other types.
    if (result.contentType.trimmed().toLower().startsWith("text/html"))
        return Failed(QLatin1String(kSourceWebPage));
    // After the download the position is at the end of the file; flushing and seeking to 0 lets
    // ReadFile read what was written.
    if (!file.flush() || !file.seek(0)) return Failed(file.errorString());
    return ReadFile(file, format);
}

PlaylistFetchResult CPlaylistFetch::ReadFile(QFile& file,
                                             std::optional<PlaylistFormat> format) const {
    // peek leaves the position where it is, so ReadPlaylist still starts from the first byte.
    const QByteArray start = file.peek(kSniffBytes);
    if (LooksLikeWebPage(start)) return Failed(QLatin1String(kSourceWebPage));
    PlaylistFetchResult result;
    // A given format wins over the sniffed one.
    result.format = format.value_or(FormatOfContent(start));
    result.playlist = ReadPlaylist(file, result.format);
    if (result.playlist.errorLine != 0) {
        return Failed(QStringLiteral("line %1: %2")
                          .arg(result.playlist.errorLine)
                          .arg(result.playlist.error));
    }
    result.outcome = PlaylistFetchResult::Outcome::Read;
    return result;
}
