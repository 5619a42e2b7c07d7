/*
 * Mounts a tmpfs of the given size on a numbered sandbox folder through the mount tool, and takes
 * it away with a lazy umount. Run merges the tool's output into the error text, and m_mounted
 * keeps Unmount from running umount twice.
 */
#include "small_disk.h"

#include <QDir>
#include <QProcess>

#include "support/test_environment.h"

namespace {

bool Run(const QString& program, const QStringList& arguments, QString* error) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (!ok && error != nullptr)
        *error = program + ": " + QString::fromLocal8Bit(process.readAll()).trimmed();
    return ok;
}

}  // namespace

CSmallDisk::CSmallDisk(int kibibytes) {
    static int count = 0;
    // Each disk gets its own folder: small-disk-1, then small-disk-2.
    m_path = test_env::SandboxDir() + QStringLiteral("/small-disk-%1").arg(++count);
    QDir().mkpath(m_path);
    m_mounted = Run("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kibibytes),
                              "tmpfs", m_path},
                    &m_error);
}

CSmallDisk::~CSmallDisk() {
    Unmount();
}

void CSmallDisk::Unmount() {
    if (m_mounted) Run("umount", {"-l", m_path}, nullptr);
    m_mounted = false;
}
