/*
 * Validates raw document bytes as they arrive, one buffer per Check call. The state of an
 * unfinished multi-byte UTF-8 character is kept in the members between calls, so a character split
 * across two buffers is still checked whole. Runs of eight printable ASCII bytes are passed over
 * as a block, and other bytes are looked at one at a time. Each finished sequence goes through
 * Complete for its range checks, and Finish reports a sequence still open when the document ends.
 */
#include "guide/xml_char_check.h"

#include <QStringList>

#include <cstdint>
#include <cstring>

namespace {

bool IsAllowedControl(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\r';
}

QString Hex(const unsigned char* bytes, int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

QString NotUtf8(const unsigned char* bytes, int count) {
    return QStringLiteral("bytes that are not UTF-8 (%1), though the guide is UTF-8")
        .arg(Hex(bytes, count));
}

QString NotAllowed(const unsigned char* bytes, int count) {
    return QStringLiteral("a character that XML does not allow (%1)").arg(Hex(bytes, count));
}

// True when all eight bytes are printable ASCII (0x20 to 0x7F), most of a guide's text:
// those need no closer look.
bool AllPrintableAscii(const unsigned char* bytes) {
    // A byte with its top bit set shows in `word`. A byte below 0x20 borrows when 0x20 is taken
    // from it, which sets its top bit in the difference while ~word keeps that bit. Any top bit
    // left only sends the bytes on to the byte-by-byte path, never straight to a fault.
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kBlank = 0x2020202020202020ULL;
    return ((word | ((word - kBlank) & ~word)) & kHigh) == 0;
}

}  // namespace

std::optional<CXmlCharCheck::Fault> CXmlCharCheck::Check(const char* data, size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        if (m_missing == 0) {
            while (i + 8 <= size && AllPrintableAscii(bytes + i)) i += 8;
            if (i == size) break;
        }
        const unsigned char c = bytes[i];
        if (m_missing > 0) {
            m_bytes[m_length] = c;
            ++m_length;
            if ((c & 0xC0) != 0x80) return Fault{i, NotUtf8(m_bytes, m_length)};
            m_codePoint = (m_codePoint << 6) | (c & 0x3F);
            if (--m_missing == 0) {
                if (std::optional<Fault> fault = Complete(i)) return fault;
            }
            continue;
        }
        if (c < 0x20) {
            if (!IsAllowedControl(c)) return Fault{i, NotAllowed(&c, 1)};
            continue;
        }
        if (c < 0x80 || m_latin1) continue;
        m_bytes[0] = c;
        m_length = 1;
        // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF, as well as lone continuation bytes, fall through
        // to the else.
        if (c >= 0xC2 && c <= 0xDF) {
            m_missing = 1;
            m_codePoint = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_missing = 2;
            m_codePoint = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_missing = 3;
            m_codePoint = c & 0x07;
        } else {
            return Fault{i, NotUtf8(&c, 1)};
        }
    }
    return std::nullopt;
}

std::optional<CXmlCharCheck::Fault> CXmlCharCheck::Complete(size_t offset) {
    const char32_t cp = m_codePoint;
    // E0 80 AF builds 0x2F, which is below 0x800, so that overlong form is refused; E2 82 AC
    // builds 0x20AC and passes.
    const char32_t least = m_length == 2 ? 0x80 : m_length == 3 ? 0x800 : 0x10000;
    if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return Fault{offset, NotUtf8(m_bytes, m_length)};
    if (cp == 0xFFFE || cp == 0xFFFF) return Fault{offset, NotAllowed(m_bytes, m_length)};
    return std::nullopt;
}

std::optional<QString> CXmlCharCheck::Finish() const {
    if (m_missing == 0) return std::nullopt;
    return NotUtf8(m_bytes, m_length);
}
