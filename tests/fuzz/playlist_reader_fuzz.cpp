// libFuzzer target: the playlist reader on arbitrary bytes, as both formats.
#include <cstddef>
#include <cstdint>

#include "catalogue/playlist_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (PlaylistFormat format : {PlaylistFormat::M3u, PlaylistFormat::Pls}) {
        const PlaylistReadResult result = ReadPlaylist(bytes, format);
        // A reading either names the line of its problem or has no problem at all.
        if ((result.errorLine == 0) != result.error.isEmpty()) __builtin_trap();
    }
    return 0;
}
