/*
 * Builds a new guide file under the guide's name with ".new" added, and puts it in place. The
 * constructor clears any leftover and creates the tables with journaling and syncing off.
 * PutInPlace closes the file, syncs it and renames it over the guide. The destructor deletes the
 * file unless it was placed.
 */
#include "guide/guide_new_file.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "catalogue/dao_exception.h"
#include "guide/guide_statement.h"
#include "guide/guide_store.h"

namespace {

// Reads errno when the exception is built, so it must follow the failing call at once.
CDaoException FileError(const QString& what, const QString& path) {
    return CDaoException(
        QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno))));
}

// Writes what the system still holds of the file to the disk.
void SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError(QStringLiteral("Could not open"), path);
    // The descriptor is closed before the result is checked, so a failed sync leaks nothing.
    const int synced = ::fsync(fd);
    ::close(fd);
    if (synced != 0) throw FileError(QStringLiteral("Could not write"), path);
}

}  // namespace

CNewGuideFile::CNewGuideFile(const QString& guidePath)
    : m_guidePath(guidePath), m_path(guidePath + QStringLiteral(".new")) {
    Remove();  // left behind by a load that was killed
    m_db.Create(m_path, QString());
    try {
        ExecuteGuideSql(m_db, "PRAGMA journal_mode=OFF");
        ExecuteGuideSql(m_db, "PRAGMA synchronous=OFF");
        // A negative cache size counts in KiB, so this allows about 16 MiB.
        ExecuteGuideSql(m_db, "PRAGMA cache_size=-16384");
        CreateGuideFileTables(m_db);
    } catch (const CDaoException&) {
        Remove();
        throw;
    }
}

CNewGuideFile::~CNewGuideFile() {
    if (!m_placed) Remove();
}

void CNewGuideFile::PutInPlace() {
    m_db.Close();
    SyncFile(m_path);
    // Rename replaces the target in one step, so a reader opens either the old guide or the new
    // one.
    if (std::rename(QFile::encodeName(m_path).constData(),
                    QFile::encodeName(m_guidePath).constData()) != 0)
        throw FileError(QStringLiteral("Could not replace"), m_guidePath);
    m_placed = true;
}

void CNewGuideFile::Remove() {
    try {
        m_db.Close();
    } catch (const CDaoException&) {
        // The file goes all the same.
    }
    QFile::remove(m_path);
}
