/*
 * Derives display names and file-dialog filter entries from paths and pipe-separated filter
 * strings, by plain string searching without touching the file system.
 */
#include "app/media_file_type.h"

QString MediaNameFromPath(const QString& path) {
    const int start = path.lastIndexOf('/') + 1;
    const int dot = path.lastIndexOf('.');
    // "/music/Song.wma" gives start 7 and dot 11, so 4 characters: "Song". With no dot after the
    // last slash, as in "/a.b/c", dot < start and -1 takes the rest: "c".
    return path.mid(start, dot >= start ? dot - start : -1);
}

namespace {

// "Real Media files(*.rm;*.ram)" gives "Real Media files"; a label without such a tail stays.
QString LabelWithoutPatterns(const QString& label) {
    const qsizetype open = label.lastIndexOf(QLatin1Char('('));
    // A label that starts with '(', lacks a closing ')', or has no '*' after its last '(' is kept
    // whole.
    if (open <= 0 || !label.endsWith(QLatin1Char(')')) ||
        !label.mid(open).contains(QLatin1Char('*')))
        return label;
    return label.left(open).trimmed();
}

QString DialogPattern(const QString& pattern) {
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

}  // namespace

QStringList FileDialogFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read as label then patterns; a trailing label without a pattern part is dropped by
    // i + 1 < size.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        if (label.isEmpty()) break;  // the closing "||"
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << DialogPattern(pattern.trimmed());
        // Done after DialogPattern, so "*.*;*" yields a single "*".
        patterns.removeDuplicates();
        entries << LabelWithoutPatterns(label) + QStringLiteral(" (") +
                       patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries;
}
