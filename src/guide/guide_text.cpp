/*
 * Both cleaners share one pass that drops format characters, turns blanks and control characters
 * into single spaces and, for a description, keeps each line break without the spaces before it.
 */
#include "guide/guide_text.h"

namespace {

QString Clean(const QString& text, bool oneLine) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // A line break is also whitespace, so it is tested first. Example: "a \t b\n c" becomes "a
        // b\nc" as a description and "a b c" as a title.
        const bool lineBreak = c == QLatin1Char('\n');
        const bool blank = c.isSpace() || c.category() == QChar::Other_Control;
        if (lineBreak && !oneLine) {
            while (clean.endsWith(QLatin1Char(' '))) clean.chop(1);
            clean += c;
        } else if (blank) {
            if (!clean.isEmpty() && !clean.endsWith(QLatin1Char(' ')) &&
                !clean.endsWith(QLatin1Char('\n')))
                clean += QLatin1Char(' ');
        } else if (c.category() != QChar::Other_Format) {
            clean += c;
        }
    }
    return clean.trimmed();
}

}  // namespace

QString CleanGuideTitle(const QString& text) {
    return Clean(text, true);
}

QString CleanGuideDescription(const QString& text) {
    return Clean(text, false);
}
