/*
 * Finds the running program's directory through the /proc/self/exe link, falling back to "./" when
 * the link cannot be read, and derives the data directory from it by a build-defined relative
 * path.
 */
#include "platform/program_directory.h"

#include <filesystem>
#include <system_error>

#ifndef ZENTAVO_DATA_FROM_PROGRAM
#error "ZENTAVO_DATA_FROM_PROGRAM must be defined by the build"
#endif

QString GetProgramDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return QStringLiteral("./");
    QString dir = QString::fromStdString(exe.parent_path().string());
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

QString GetInstalledDataDirectory() {
    return GetProgramDirectory() + QStringLiteral(ZENTAVO_DATA_FROM_PROGRAM "/");
}
