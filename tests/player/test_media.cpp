/*
 * Makes the test media with ffmpeg and reads it back with ffprobe. Path and LongPath build a name
 * from the kind and call Make. Make runs ffmpeg on synthetic lavfi inputs (a test picture and a
 * 440 Hz tone) with the codecs of each kind. CLiveChannel runs a live HLS encoder for its
 * lifetime, and WaitUntilReady polls its playlist.
 */
#include "test_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/test_environment.h"

namespace test_media {
namespace {

constexpr int kSeconds = 3;
constexpr int kLongSeconds = 30;

QStringList VideoInput(int seconds) {
    return {"-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=160x120:rate=15:duration=%1").arg(seconds)};
}

QStringList AudioInput(int rate, int seconds) {
    return {"-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds)};
}

QStringList Arguments(Kind kind, int seconds) {
    switch (kind) {
        case Kind::Wmv:
            return VideoInput(seconds) + AudioInput(44100, seconds) +
                   QStringList{"-c:v", "wmv2", "-c:a", "wmav2", "-b:a", "64k"};
        case Kind::Wma:
            return AudioInput(44100, seconds) + QStringList{"-c:a", "wmav2", "-b:a", "64k"};
        case Kind::Mp3:
            // The bit rate the test server's Icecast streams are sent at: live, not faster.
            return AudioInput(44100, seconds) + QStringList{"-c:a", "libmp3lame", "-b:a", "128k"};
        case Kind::Rm:
            return VideoInput(seconds) + AudioInput(48000, seconds) +
                   QStringList{"-c:v", "rv20", "-c:a", "ac3", "-ar", "48000"};
    }
    // Reached only for a value outside the enum, and then gives no arguments.
    return {};
}

QString Make(Kind kind, const QString& name, int seconds) {
    const QString path = Dir() + "/" + name;
    // A missing or empty file reads as size 0 and is made anew; any other file is reused as it is.
    if (QFileInfo(path).size() > 0) return path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 QStringList{"-v", "error", "-y"} + Arguments(kind, seconds) + QStringList{path});
    // Waits a minute at most. On a timeout or a failed run the empty result tells callers that
    // ffmpeg failed.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    return path;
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
    return Make(kind, FileName(kind), kSeconds);
}

QString LongPath(Kind kind) {
    return Make(kind, "long-" + FileName(kind), kLongSeconds);
}

Probe ProbeFile(const QString& path) {
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration:stream=codec_type",
                              "-of", "default=noprint_wrappers=1", path});
    Probe probe;
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0) return probe;
    for (const QString& line : QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n')) {
        // Each stream adds one codec_type line, in stream order; 11 is the length of
        // "codec_type=".
        if (line.startsWith("codec_type=")) probe.streamTypes << line.mid(11);
        bool ok = false;
        // A duration that does not parse leaves seconds at -1, so the Probe still reads as no
        // media.
        const double seconds = line.startsWith("duration=") ? line.mid(9).toDouble(&ok) : 0;
        if (ok) probe.seconds = seconds;
    }
    return probe;
}

CLiveChannel::CLiveChannel(const QString& name) : m_name(name) {
    const QString folder = Dir() + "/" + name;
    // Segments left by an earlier channel of the same name are removed first, so WaitUntilReady
    // counts only new ones.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    m_ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -re encodes at playing speed over ten minutes of input. -g 15 puts a key frame every 15
    // frames, once a second at 15 frames a second. delete_segments keeps only recent segments on
    // disk.
    m_ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y", "-re"} + VideoInput(600) +
                                 AudioInput(44100, 600) +
                                 QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-g", "15",
                                             "-c:a", "aac", "-f", "hls", "-hls_time", "2",
                                             "-hls_list_size", "5", "-hls_flags",
                                             "delete_segments+temp_file", folder + "/index.m3u8"});
}

CLiveChannel::~CLiveChannel() {
    m_ffmpeg.kill();
    m_ffmpeg.waitForFinished(5000);
}

bool CLiveChannel::WaitUntilReady() {
    QFile playlist(Dir() + "/" + PlaylistPath());
    for (int waited = 0; waited < 30000; waited += 200) {
        if (m_ffmpeg.state() == QProcess::NotRunning) return false;
        // Ready once the playlist names at least two .ts segments; a failed open simply tries
        // again.
        if (playlist.open(QIODevice::ReadOnly) && playlist.readAll().count(".ts") >= 2) return true;
        playlist.close();
        // Pauses 200 ms while watching for ffmpeg to exit; 150 such tries make the 30 s limit.
        m_ffmpeg.waitForFinished(200);
    }
    return false;
}

QString NotMediaPath() {
    const QString path = Dir() + "/notes.wmv";
    QFile file(path);
    // Rewritten on each call with 200 copies of one 49-byte line, 9800 bytes in all.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray("These are plain notes, not a picture or a sound.\n").repeated(200));
    return path;
}

}  // namespace test_media
