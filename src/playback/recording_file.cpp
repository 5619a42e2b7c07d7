#include "playback/recording_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace recording_file {

namespace {

const QString kAppFolder = QStringLiteral("Zentavo");
const QString kUnnamed = QStringLiteral("Recording");
constexpr int kMaxNameLength = 100;  // leaves room for the date in any file system's limit
constexpr int kMaxAttempts = 1000;

// Characters that some disk a recording may be copied to (FAT, NTFS) does not allow.
bool IsForbidden(QChar c) {
    return c.unicode() < 0x20 || c == QChar(0x7f) || QStringLiteral("/\\:*?\"<>|").contains(c);
}

QString SafeName(const QString& station) {
    QString name;
    name.reserve(station.size());
    for (const QChar c : station) name += IsForbidden(c) ? QLatin1Char('_') : c;
    name = name.simplified();
    // A leading dot would hide the file; a trailing dot or blank is dropped by some disks.
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    name.truncate(kMaxNameLength);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
    return name.isEmpty() ? kUnnamed : name;
}

QString Candidate(const QString& folder, const QString& base, const QString& extension, int n) {
    const QString numbered = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
    return folder + QLatin1Char('/') + numbered + extension;
}

}  // namespace

QString Folder(const MediaContent& content) {
    // The variable set in the environment comes first, as it does for the desktop's own
    // programs; Qt reads only the user-dirs.dirs file.
    const char* variable = content.hasVideo ? "XDG_VIDEOS_DIR" : "XDG_MUSIC_DIR";
    QString base = qEnvironmentVariable(variable);
    if (!QDir::isAbsolutePath(base)) {
        const auto location = content.hasVideo ? QStandardPaths::MoviesLocation
                                               : QStandardPaths::MusicLocation;
        base = QStandardPaths::writableLocation(location);
    }
    return base + QLatin1Char('/') + kAppFolder;
}

QString Extension(const MediaContent& content) {
    if (content.hasVideo) return QStringLiteral(".mkv");
    return content.audioCodec == QLatin1String("mp3") ? QStringLiteral(".mp3")
                                                      : QStringLiteral(".mka");
}

QString BaseName(const QString& station, const QDateTime& when) {
    return SafeName(station) + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd hh-mm"));
}

QString Create(const QString& folder, const QString& base, const QString& extension,
               QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return {};
    }
    for (int n = 1; n <= kMaxAttempts; ++n) {
        const QString path = Candidate(folder, base, extension, n);
        QFile file(path);
        // NewOnly fails on any existing name, even a dangling link: nothing is overwritten.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!QFile::exists(path) && !QFileInfo(path).isSymLink()) {
            *error = QStringLiteral("%1 cannot be written (%2)").arg(path, file.errorString());
            return {};
        }
    }
    *error = QStringLiteral("the folder %1 has no free name for %2").arg(folder, base);
    return {};
}

}  // namespace recording_file
