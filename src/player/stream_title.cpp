/*
 * CleanStreamTitle reads a bounded run of UTF-8 and turns spaces and control characters into
 * single spaces. It drops format characters, trims the result and cuts it to the limit with an
 * ellipsis. StreamTitleOf chooses between the stream's own title and its tags.
 */
#include "player/stream_title.h"

QString CleanStreamTitle(const char* utf8) {
    if (utf8 == nullptr) return {};
    // Reading stops well past the longest title shown: a 64 KB title costs no more than that.
    const QString raw = QString::fromUtf8(utf8, qstrnlen(utf8, kMaxStreamTitleLength * 8));
    QString clean;
    clean.reserve(raw.size());
    for (const QChar c : raw) {
        const bool blank = c.isSpace() || c.category() == QChar::Other_Control;
        if (blank) {
            // No leading space and no doubled spaces, so a run of blanks becomes one.
            if (!clean.isEmpty() && !clean.endsWith(QLatin1Char(' '))) clean += QLatin1Char(' ');
        } else if (c.category() != QChar::Other_Format) {
            clean += c;
        }
    }
    clean = clean.trimmed();
    if (clean.size() > kMaxStreamTitleLength) {
        // 199 units plus the ellipsis make 200. When a high surrogate would be left alone, it is
        // dropped, and the result is 199.
        clean.truncate(kMaxStreamTitleLength - 1);
        if (clean.back().isHighSurrogate()) clean.chop(1);  // never half a character
        clean += QChar(0x2026);
    }
    return clean;
}

QString StreamTitleOf(const QString& icyTitle, const QString& artistTag, const QString& titleTag) {
    if (!icyTitle.isEmpty()) return icyTitle;
    // When either tag is empty, the title tag is returned alone, and it may be empty: artist "A"
    // with an empty title gives an empty result.
    if (artistTag.isEmpty() || titleTag.isEmpty()) return titleTag;
    return artistTag + QStringLiteral(" - ") + titleTag;
}
