/*
 * Inflates compressed input incrementally through a zlib stream opened to accept either a gzip or
 * a zlib header. Feed points zlib at each input piece and drains it into a 64 KiB stack buffer,
 * handing every filled part to the caller's Output. When a member ends with input still left, the
 * stream is reset so the next member continues the same output. Finish then tells whether the last
 * member was complete.
 */
#include "platform/gzip_inflater.h"

#include <zlib.h>

#include <array>

namespace {

constexpr int kOutputBytes = 64 * 1024;
// 15 bits of window, +32: a gzip or a zlib header, whichever it is.
constexpr int kAnyHeaderWindowBits = 15 + 32;

}  // namespace

// Keeps the zlib type out of the header; open records whether inflateInit2 succeeded, and both
// Feed and the destructor depend on it.
struct CGzipInflater::Stream {
    z_stream z{};
    bool open = false;
};

CGzipInflater::CGzipInflater() : m_stream(std::make_unique<Stream>()) {
    m_stream->open = inflateInit2(&m_stream->z, kAnyHeaderWindowBits) == Z_OK;
    if (!m_stream->open) m_error = QStringLiteral("out of memory for inflating");
}

CGzipInflater::~CGzipInflater() {
    if (m_stream->open) inflateEnd(&m_stream->z);
}

bool CGzipInflater::Feed(QByteArrayView input, const Output& output) {
    if (!m_stream->open) return false;
    z_stream& z = m_stream->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = uInt(input.size());
    std::array<char, kOutputBytes> buffer;
    for (;;) {
        if (m_bEnded) {
            if (z.avail_in == 0) break;
            inflateReset(&z);  // another member follows the one that ended
            m_bEnded = false;
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = uInt(buffer.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR is no damage here: it only means zlib could make no progress with these
        // buffers, e.g. when the input ran out in the middle of a member.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            m_error = QStringLiteral("damaged gzip data");
            return false;
        }
        const qsizetype produced = qsizetype(buffer.size()) - qsizetype(z.avail_out);
        if (produced > 0 && !output(QByteArrayView(buffer.data(), produced))) return false;
        // The loop goes back to its top: with input left the stream is reset for the next member,
        // and with none it stops.
        if (status == Z_STREAM_END) {
            m_bEnded = true;
            continue;
        }
        // Done when the input is used up and zlib holds nothing back (the output had room).
        if ((z.avail_in == 0 && z.avail_out > 0) || (status == Z_BUF_ERROR && produced == 0)) break;
    }
    return true;
}

// A stream given no input at all also reports that it ended early, because no member ever reached
// its end.
bool CGzipInflater::Finish() {
    if (!m_bEnded && m_error.isEmpty())
        m_error = QStringLiteral("damaged gzip data (it ends early)");
    return m_bEnded;
}

bool IsGzipStart(QByteArrayView bytes) {
    return bytes.size() >= 2 && uchar(bytes[0]) == 0x1f && uchar(bytes[1]) == 0x8b;
}
