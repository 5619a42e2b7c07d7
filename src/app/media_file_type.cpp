#include "app/media_file_type.h"

QString MediaNameFromPath(const QString& path) {
    const int start = path.lastIndexOf('/') + 1;
    const int dot = path.lastIndexOf('.');
    return path.mid(start, dot >= start ? dot - start : -1);
}

QStringList FileDialogFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        if (label.isEmpty()) break;  // the closing "||"
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << pattern.trimmed();
        patterns.removeDuplicates();
        entries << label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return entries;
}
