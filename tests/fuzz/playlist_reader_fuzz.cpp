// libFuzzer target: the playlist reader on arbitrary bytes, as both formats. A reading either
// names the line of its problem or has none, and the entries of an M3U reading, written out as
// an extended M3U, read back as the same entries.
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "catalogue/playlist_reader.h"

namespace {

// A quote cannot stand inside a quoted attribute value: such entries cannot be written.
bool Writable(const PlaylistEntry& entry) {
    for (const QString* value : {&entry.country, &entry.language, &entry.group}) {
        if (value->contains(QLatin1Char('"'))) return false;
    }
    return true;
}

QByteArray WriteM3u(const std::vector<PlaylistEntry>& entries) {
    QString text = QStringLiteral("#EXTM3U\n");
    for (const PlaylistEntry& entry : entries) {
        text += QStringLiteral(
                    "#EXTINF:-1 tvg-country=\"%1\" tvg-language=\"%2\" "
                    "group-title=\"%3\",%4\n%5\n")
                    .arg(entry.country, entry.language, entry.group, entry.name, entry.address);
    }
    return text.toUtf8();
}

bool SameEntries(const std::vector<PlaylistEntry>& a, const std::vector<PlaylistEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].address != b[i].address ||
            a[i].country != b[i].country || a[i].language != b[i].language ||
            a[i].group != b[i].group) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (PlaylistFormat format : {PlaylistFormat::M3u, PlaylistFormat::Pls}) {
        const PlaylistReadResult result = ReadPlaylist(bytes, format);
        if ((result.errorLine == 0) != result.error.isEmpty()) __builtin_trap();
        if (format != PlaylistFormat::M3u || result.errorLine != 0) continue;
        if (!std::all_of(result.entries.begin(), result.entries.end(), Writable)) continue;
        const PlaylistReadResult again = ReadPlaylist(WriteM3u(result.entries), format);
        if (again.errorLine != 0 || again.withoutAddress != 0) __builtin_trap();
        if (!SameEntries(result.entries, again.entries)) __builtin_trap();
    }
    return 0;
}
