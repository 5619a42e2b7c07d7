/*
 * Times how long the screen takes to change colour by reading ffmpeg's showinfo log of a live X11
 * grab. Start launches ffmpeg and waits for one parsed frame. NextFrame turns log lines into a
 * grab time plus a mean and spread per colour. FirstFrameOf skips frames until one evenly shows
 * the wanted colour, and TimeChange wraps a whole measurement in a watch of its own. Frame stamps
 * and NowUs both read the system wall clock, so the two can be subtracted.
 */
#include "screen_watch.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <chrono>
#include <cstdlib>

namespace {

// At 50 grabs a second, frames come 20 ms apart, which bounds how finely a change can be timed.
constexpr int kFramesPerSecond = 50;
// A frame shows a colour when each channel's mean is this near it and the picture is even
// (a frame half old and half new has a wide spread).
constexpr int kMeanTolerance = 40;
constexpr double kMaxSpread = 24.0;

}  // namespace

qint64 CScreenWatch::NowUs() {
    using namespace std::chrono;
    // Uses system_clock rather than a steady clock so the result matches the wall-clock stamps
    // x11grab puts on frames.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

bool CScreenWatch::Start(const QRect& area) {
    m_ffmpeg.setProcessEnvironment(m_environment);
    // Merges stderr into the read channel so the lines ffmpeg logs can be read with readLine.
    m_ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // x11grab stamps each frame with the wall clock at its grab; -copyts keeps that stamp.
    // showinfo prints it with the mean and spread of each plane (G, B, R in gbrp).
    const QString display = m_environment.value("DISPLAY");
    // The grabbed area is scaled down to 32x24 before showinfo, so the means and spreads are taken
    // over 768 pixels. The input names the display plus the area's top-left corner.
    m_ffmpeg.start("ffmpeg", {"-hide_banner",
                              "-nostats",
                              "-loglevel",
                              "info",
                              "-copyts",
                              "-f",
                              "x11grab",
                              "-draw_mouse",
                              "0",
                              "-framerate",
                              QString::number(kFramesPerSecond),
                              "-video_size",
                              QStringLiteral("%1x%2").arg(area.width()).arg(area.height()),
                              "-i",
                              QStringLiteral("%1+%2,%3").arg(display).arg(area.x()).arg(area.y()),
                              "-vf",
                              "scale=32:24,format=gbrp,showinfo",
                              "-f",
                              "null",
                              "-"});
    // Both the process start and the first parsed frame get 10 s each, so a wrong display or area
    // fails here rather than in a later measurement.
    return m_ffmpeg.waitForStarted(10000) && NextFrame(10000).has_value();
}

void CScreenWatch::Stop() {
    // Does nothing when ffmpeg is not running, so the destructor can call Stop whether or not
    // Start ran.
    if (m_ffmpeg.state() == QProcess::NotRunning) return;
    m_ffmpeg.terminate();
    // Asks ffmpeg to end first, and kills it only when it has not exited within 3 s.
    if (!m_ffmpeg.waitForFinished(3000)) {
        m_ffmpeg.kill();
        m_ffmpeg.waitForFinished(3000);
    }
}

std::optional<CScreenWatch::Frame> CScreenWatch::NextFrame(int timeoutMs) {
    static const QRegularExpression line(QStringLiteral(
        R"(pts:\s*(\d+) .*mean:\[(\d+) (\d+) (\d+)\] stdev:\[([\d.]+) ([\d.]+) ([\d.]+)\])"));
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Drains every complete line already buffered before waiting again; log lines that do not
        // match the pattern are skipped.
        while (m_ffmpeg.canReadLine()) {
            const QRegularExpressionMatch match =
                line.match(QString::fromLatin1(m_ffmpeg.readLine()));
            if (!match.hasMatch()) continue;
            Frame frame;
            frame.grabbedUs = match.captured(1).toLongLong();
            // Planes come as green, blue, red.
            const int order[3] = {4, 2, 3};
            for (int i = 0; i < 3; ++i) {
                frame.mean[i] = match.captured(order[i]).toInt();
                frame.spread[i] = match.captured(order[i] + 3).toDouble();
            }
            return frame;
        }
        // A dead ffmpeg returns nothing at once instead of waiting out the timeout.
        if (m_ffmpeg.state() == QProcess::NotRunning) return std::nullopt;
        // Clamped to at least 1 ms, since the remaining time can reach 0 just before the deadline.
        m_ffmpeg.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return std::nullopt;
}

std::optional<qint64> CScreenWatch::FirstFrameOf(QRgb colour, qint64 sinceUs, int timeoutMs) {
    const int wanted[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const std::optional<Frame> frame = NextFrame(int(deadline.remainingTime()));
        if (!frame) return std::nullopt;
        // Frames grabbed before sinceUs are passed over even when they already show the colour.
        if (frame->grabbedUs < sinceUs) continue;
        bool shows = true;
        for (int i = 0; i < 3; ++i)
            shows = shows && std::abs(frame->mean[i] - wanted[i]) <= kMeanTolerance &&
                    frame->spread[i] <= kMaxSpread;
        if (shows) return frame->grabbedUs;
    }
    return std::nullopt;
}

std::optional<double> CScreenWatch::TimeChange(const QProcessEnvironment& environment,
                                               const QRect& area, QRgb from, QRgb to,
                                               const std::function<void()>& command,
                                               int timeoutMs) {
    CScreenWatch watch(environment);
    // The starting colour may be seen at any time (sinceUs 0), so the timing always begins from a
    // known picture.
    if (!watch.Start(area) || !watch.FirstFrameOf(from, 0, timeoutMs)) return std::nullopt;
    // The clock is read before the command runs, so the result includes the command's own
    // duration.
    const qint64 commandUs = NowUs();
    command();
    const std::optional<qint64> shownUs = watch.FirstFrameOf(to, commandUs, timeoutMs);
    if (!shownUs) return std::nullopt;
    // Converts microseconds to milliseconds: a gap of 125000 µs gives 125.0.
    return double(*shownUs - commandUs) / 1000.0;
}
