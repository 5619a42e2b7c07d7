/*
 * Makes two HLS films, each one solid colour with a tone, and serves them over HTTP on 127.0.0.1.
 * Start builds both films with ffmpeg, one folder per channel, then launches Python's http.server
 * on that folder and reads the port it picked. Url builds addresses from that port, so it gives a
 * usable address only after Start succeeds. The destructor stops the server when it still runs.
 */
#include "colour_channels.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>

namespace {

constexpr int kFilmSeconds = 300;  // longer than a run: a channel never ends while measured

}  // namespace

CColourChannels::~CColourChannels() {
    // The server is not running when Start failed before Serve, or when it has already exited.
    if (m_server.state() == QProcess::NotRunning) return;
    // Only a polite stop, then up to 3 seconds of waiting; the server is not killed after that.
    m_server.terminate();
    m_server.waitForFinished(3000);
}

bool CColourChannels::Start(const QString& folder) {
    // Both films are made before anything is served; the first failure ends Start, and m_error
    // names that channel.
    for (int channel = 0; channel < 2; ++channel) {
        if (!MakeFilm(folder, channel)) {
            m_error = QStringLiteral("ffmpeg could not make channel %1").arg(channel);
            return false;
        }
    }
    if (!Serve(folder)) {
        m_error = "the HTTP server did not start (python3 -m http.server)";
        return false;
    }
    return true;
}

bool CColourChannels::MakeFilm(const QString& folder, int channel) {
    // For example, channel 1 goes to folder/ch1, the path Url asks for.
    const QString dir = QStringLiteral("%1/ch%2").arg(folder).arg(channel);
    QDir().mkpath(dir);
    // The low 24 bits of the colour as six zero-padded hex digits; 0x00FF00 gives "00ff00".
    const QString colour =
        QStringLiteral("%1").arg(kColours[channel] & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    // 25 frames a second with a keyframe every 25 frames, so each second can start a 2-second
    // segment; the vod playlist lists every segment from the start.
    ffmpeg.start("nice", {"ffmpeg",
                          "-v",
                          "error",
                          "-y",
                          "-f",
                          "lavfi",
                          "-i",
                          QStringLiteral("color=c=0x%1:size=320x240:rate=25:duration=%2")
                              .arg(colour)
                              .arg(kFilmSeconds),
                          "-f",
                          "lavfi",
                          "-i",
                          QStringLiteral("sine=frequency=440:duration=%1").arg(kFilmSeconds),
                          "-c:v",
                          "libx264",
                          "-preset",
                          "ultrafast",
                          "-g",
                          "25",
                          "-c:a",
                          "aac",
                          "-f",
                          "hls",
                          "-hls_time",
                          "2",
                          "-hls_playlist_type",
                          "vod",
                          dir + "/index.m3u8"});
    // Up to 5 minutes; a timeout, a crash or a non-zero exit code all count as failure.
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

bool CColourChannels::Serve(const QString& folder) {
    // The port line comes on standard output, which -u keeps unbuffered so it arrives at once.
    m_server.setStandardErrorFile(QProcess::nullDevice());  // its log of every request
    // Port 0: the system picks a free one, which the server names in its first line.
    m_server.start("python3",
                   {"-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, "0"});
    // Takes the digits after the first "port " in the text read.
    static const QRegularExpression serving(QStringLiteral(R"(port (\d+))"));
    const QDeadlineTimer deadline(15000);
    // Waits for output within one 15-second budget; the loop also ends, with false, when the
    // server exits or stops writing.
    while (!deadline.hasExpired() && m_server.waitForReadyRead(int(deadline.remainingTime()))) {
        const QRegularExpressionMatch match =
            serving.match(QString::fromLatin1(m_server.readAll()));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}

QString CColourChannels::Url(int channel) const {
    return QStringLiteral("http://127.0.0.1:%1/ch%2/index.m3u8").arg(m_port).arg(channel);
}
