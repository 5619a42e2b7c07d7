/*
 * Builds two test channels. MakeFilm has ffmpeg write a solid-colour HLS film with a 440 Hz tone
 * into ch0 or ch1 under the folder. Start makes both films, then serves the folder over HTTP, and
 * Url maps a channel number to its playlist address on that server. The first failure stores a
 * message in m_error and stops, so Url is only meaningful after Start returned true.
 */
#include "colour_channels.h"

#include <QDir>
#include <QProcess>

namespace {

constexpr int kFilmSeconds = 300;  // longer than a run: a channel never ends while measured

}  // namespace

bool CColourChannels::Start(const QString& folder) {
    for (int channel = 0; channel < 2; ++channel) {
        if (!MakeFilm(folder, channel)) {
            m_error = QStringLiteral("ffmpeg could not make channel %1").arg(channel);
            return false;
        }
    }
    if (!m_server.Start(folder)) {
        m_error = "the HTTP server did not start (python3 -m http.server)";
        return false;
    }
    return true;
}

bool CColourChannels::MakeFilm(const QString& folder, int channel) {
    const QString dir = QStringLiteral("%1/ch%2").arg(folder).arg(channel);
    QDir().mkpath(dir);
    // Masks off the alpha byte and writes the RGB as six hex digits with leading zeros, so
    // 0x0000C0 becomes "0000c0" and is passed on as color=c=0x0000c0.
    const QString colour =
        QStringLiteral("%1").arg(kColours[channel] & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs ffmpeg under nice so the encode yields CPU to other work. -g 25 puts a keyframe every
    // second at 25 fps, -hls_time 2 cuts segments of about two seconds, and vod marks the playlist
    // as complete.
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
    // Allows up to 300000 ms, five minutes, for one encode of a 300-second film.
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

QString CColourChannels::Url(int channel) const {
    return m_server.Url(QStringLiteral("/ch%1/index.m3u8").arg(channel));
}
