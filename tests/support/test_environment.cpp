/*
 * Builds the per-process sandbox: Isolate creates a temporary directory with home, XDG and runtime
 * folders and points the environment at them. The other helpers read that environment or directory
 * afterwards.
 */
#include "support/test_environment.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace test_env {
namespace {

std::unique_ptr<QTemporaryDir>& Sandbox() {
    // A function-local static, so the QTemporaryDir lives until the process exits and then removes
    // its directory. A second Isolate replaces the first and removes it.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void SetEnv(const char* name, const QString& value) {
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}

}  // namespace

void Isolate() {
    auto& dir = Sandbox();
    dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/zentavo-test-XXXXXX");
    const QString root = dir->path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime"}) {
        QDir(root).mkpath(sub);
    }
    // The XDG runtime directory must be accessible by its owner alone (mode 0700).
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SetEnv("HOME", root + "/home");
    SetEnv("XDG_CONFIG_HOME", root + "/config");
    SetEnv("XDG_DATA_HOME", root + "/data");
    SetEnv("XDG_CACHE_HOME", root + "/cache");
    SetEnv("XDG_RUNTIME_DIR", root + "/runtime");
    SetEnv("ZENTAVO_REGISTRY", root + "/config/registry.reg");
}

QString SandboxDir() {
    return Sandbox() ? Sandbox()->path() : QString();
}

bool SetUserMediaFolders(const QString& music, const QString& videos) {
    // Uses XDG_CONFIG_HOME as it is at the time of the call, so the file lands in the sandbox only
    // after Isolate. An existing file is replaced.
    QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
    if (!dirs.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QString text = QStringLiteral("XDG_MUSIC_DIR=\"%1\"\nXDG_VIDEOS_DIR=\"%2\"\n");
    return dirs.write(text.arg(music, videos).toUtf8()) > 0;
}

bool HasRealDisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace test_env
