#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRgb>

#include <functional>
#include <optional>

// Watches an area of the screen as a screen recording sees it: ffmpeg grabs it from the X
// server 50 times a second and reports, for every frame, the wall-clock time of its grab and
// the mean and spread of each colour. No file is written; frames are judged as they come.
class CScreenWatch {
public:
    explicit CScreenWatch(QProcessEnvironment environment)
        : m_environment(std::move(environment)) {}
    ~CScreenWatch() { Stop(); }

    // Starts grabbing `area` (root coordinates); true once the first frame came.
    bool Start(const QRect& area);
    void Stop();

    // The grab time (microseconds since the epoch) of the first frame grabbed at or after
    // `sinceUs` that shows `colour` over the whole area, waiting up to timeoutMs for it.
    std::optional<qint64> FirstFrameOf(QRgb colour, qint64 sinceUs, int timeoutMs);

    // Microseconds since the epoch, the clock the grab times are in.
    static qint64 NowUs();

    // Watches `area` while `command` runs: the milliseconds from the command to the first frame
    // of `to`, counted only once the area showed `from`; nothing when either never came.
    static std::optional<double> TimeChange(const QProcessEnvironment& environment,
                                            const QRect& area, QRgb from, QRgb to,
                                            const std::function<void()>& command, int timeoutMs);

private:
    struct Frame {
        qint64 grabbedUs = 0;
        int mean[3] = {};       // red, green, blue
        double spread[3] = {};  // standard deviation of each
    };
    std::optional<Frame> NextFrame(int timeoutMs);

    QProcessEnvironment m_environment;
    QProcess m_ffmpeg;
};
