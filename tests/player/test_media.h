#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Small media files made by ffmpeg into the test sandbox, once per test program.
namespace test_media {

enum class Kind { Wmv, Wma, Mp3, Rm };

// The file's name ("clip.wmv"); its path is Dir() + "/" + name.
QString FileName(Kind kind);
// Makes the 3-second clip when it does not exist yet and returns its path; empty when ffmpeg
// failed.
QString Path(Kind kind);
// The same kind of clip lasting 30 s ("long-" + its file name), for tests that need it still
// playing after steps a busy machine may make slow.
QString LongPath(Kind kind);
// The folder that holds the files.
QString Dir();
// A file with a media extension whose content is not media.
QString NotMediaPath();

// What ffprobe reads from a media file: its duration and the types of its streams ("video",
// "audio") in order; seconds is -1 when the file cannot be read as media.
struct Probe {
    double seconds = -1;
    QStringList streamTypes;
};
Probe ProbeFile(const QString& path);

// A live HLS channel (picture and sound, a sliding window of 2-second segments) that ffmpeg
// makes in real time under Dir() + "/" + name while the object lives.
class CLiveChannel {
public:
    explicit CLiveChannel(const QString& name);
    ~CLiveChannel();
    CLiveChannel(const CLiveChannel&) = delete;
    CLiveChannel& operator=(const CLiveChannel&) = delete;

    // Waits until the playlist names a few segments; false when ffmpeg failed.
    bool WaitUntilReady();
    // The playlist's path under Dir() ("name/index.m3u8").
    QString PlaylistPath() const { return m_name + "/index.m3u8"; }

private:
    QString m_name;
    QProcess m_ffmpeg;
};

}  // namespace test_media
