#include "platform/program_directory.h"

#include <filesystem>
#include <system_error>

QString GetProgramDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return QStringLiteral("./");
    QString dir = QString::fromStdString(exe.parent_path().string());
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}
