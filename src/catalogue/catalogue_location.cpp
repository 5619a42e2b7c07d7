/*
 * Finds the catalogue file to open and, when only the shipped file exists, makes the user's own
 * copy of it. LocateCatalogue checks the candidate paths in turn and calls CopyWhole for the copy,
 * which writes under a ".part" name and then renames it into place.
 */
#include "catalogue/catalogue_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "catalogue/catalogue_constants.h"

namespace {

// Copies the shipped file to `target` under a temporary name first, so an interrupted copy
// never leaves a partial catalogue where the program looks.
bool CopyWhole(const QString& source, const QString& target) {
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) return false;
    const QString partial = target + QStringLiteral(".part");
    // A partial file left by an earlier interrupted copy is removed first, because QFile::copy
    // will not overwrite an existing file.
    QFile::remove(partial);
    if (!QFile::copy(source, partial)) return false;
    // Owner-only rights are set before the rename, so the file never appears at `target` with
    // wider ones.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    if (QFile::rename(partial, target)) return true;
    QFile::remove(partial);
    return false;
}

}  // namespace

QString LocateCatalogue(const QString& programDir, const QString& installedDir,
                        const QString& userDir) {
    const QString fileName = QLatin1String(kCatalogueFileName);
    const QString beside = programDir + fileName;
    if (QFileInfo::exists(beside)) return beside;
    const QString userCopy = userDir + fileName;
    if (QFileInfo::exists(userCopy)) return userCopy;
    const QString shipped = installedDir + fileName;
    if (!QFileInfo::exists(shipped)) return beside;
    // When the copy fails, the shipped file is opened where it lies.
    return CopyWhole(shipped, userCopy) ? userCopy : shipped;
}

QString UserCatalogueDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zentavo/");
}
