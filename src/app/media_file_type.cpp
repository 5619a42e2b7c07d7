#include "app/media_file_type.h"

#include <QStringList>

#include "playback/stream_address.h"

int PlayerTypeFromExtension(const QString& path) {
    static const QStringList wmpExtensions = {".asf", ".wmv", ".wma", ".mp3",
                                              ".wav", ".mp2", ".mpa"};
    static const QStringList realExtensions = {".rm", ".ram", ".ra", ".avi", ".smi", ".smil"};
    const int dot = path.lastIndexOf('.');
    const QString extension = dot < 0 ? path : path.mid(dot);
    if (wmpExtensions.contains(extension)) return kPlayerWMP;
    if (realExtensions.contains(extension)) return kPlayerReal;
    return kPlayerNone;
}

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
