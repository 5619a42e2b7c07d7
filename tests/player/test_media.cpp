#include "test_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/test_environment.h"

namespace test_media {
namespace {

constexpr char kSeconds[] = "3";

QStringList VideoInput() {
    return {"-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=160x120:rate=15:duration=") + kSeconds};
}

QStringList AudioInput(int rate) {
    return {
        "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(kSeconds)};
}

QStringList Arguments(Kind kind) {
    switch (kind) {
        case Kind::Wmv:
            return VideoInput() + AudioInput(44100) +
                   QStringList{"-c:v", "wmv2", "-c:a", "wmav2", "-b:a", "64k"};
        case Kind::Wma:
            return AudioInput(44100) + QStringList{"-c:a", "wmav2", "-b:a", "64k"};
        case Kind::Mp3:
            return AudioInput(44100) + QStringList{"-c:a", "libmp3lame"};
        case Kind::Rm:
            return VideoInput() + AudioInput(48000) +
                   QStringList{"-c:v", "rv20", "-c:a", "ac3", "-ar", "48000"};
    }
    return {};
}

}  // namespace

QString Dir() {
    const QString dir = test_env::SandboxDir() + "/media";
    QDir().mkpath(dir);
    return dir;
}

QString FileName(Kind kind) {
    switch (kind) {
        case Kind::Wmv:
            return "clip.wmv";
        case Kind::Wma:
            return "clip.wma";
        case Kind::Mp3:
            return "clip.mp3";
        case Kind::Rm:
            return "clip.rm";
    }
    return {};
}

QString Path(Kind kind) {
    const QString path = Dir() + "/" + FileName(kind);
    if (QFileInfo(path).size() > 0) return path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y"} + Arguments(kind) + QStringList{path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    return path;
}

QString NotMediaPath() {
    const QString path = Dir() + "/notes.wmv";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray("These are plain notes, not a picture or a sound.\n").repeated(200));
    return path;
}

}  // namespace test_media
