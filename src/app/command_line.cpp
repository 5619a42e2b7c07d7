/*
 * Turns the program's arguments into one LaunchRequest: at most one station, address or file to
 * play, plus an optional screenshot file and its delay. Arguments are read left to right, and each
 * option takes the next argument as its value. Any error writes a message through errorText, which
 * must then be non-null, and returns nullopt.
 */
#include "app/command_line.h"

#include <QFileInfo>
#include <QUrl>

namespace {

constexpr int kMaxScreenshotDelaySeconds = 3600;

LaunchRequest::Target Classify(const QString& text) {
    if (text.contains(QLatin1String("://"))) return LaunchRequest::Target::Address;
    if (text.contains('/') || QFileInfo(text).isFile()) return LaunchRequest::Target::File;
    return LaunchRequest::Target::Station;
}

}  // namespace

std::optional<LaunchRequest> ParseCommandLine(const QStringList& arguments, QString* errorText) {
    LaunchRequest request;
    bool delayGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // An option given as the last argument has no value and ends in the unknown-or-incomplete
        // branch.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--screenshot") && hasValue) {
            // The value is consumed here; an empty value such as "" is refused.
            request.screenshotPath = arguments[++i];
            if (request.screenshotPath.isEmpty()) {
                *errorText = QStringLiteral("--screenshot needs the name of the file to write");
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--after") && hasValue) {
            delayGiven = true;
            bool ok = false;
            const double seconds = arguments[++i].toDouble(&ok);
            // Also refuses nan and inf: no comparison with them is true.
            if (!ok || !(seconds >= 0 && seconds <= kMaxScreenshotDelaySeconds)) {
                *errorText =
                    QStringLiteral("--after needs a number of seconds from 0 to %1, not \"")
                        .arg(kMaxScreenshotDelaySeconds) +
                    arguments[i] + "\"";
                return std::nullopt;
            }
            // 1.5 seconds gives 1500 ms; parts of a millisecond are dropped, so 0.0019 gives 1.
            request.screenshotAfterMs = static_cast<int>(seconds * 1000);
        } else if (argument.startsWith(QLatin1String("--"))) {
            *errorText = "unknown or incomplete option " + argument;
            return std::nullopt;
        } else if (request.target != LaunchRequest::Target::None) {
            *errorText = "only one station, address or file can be played";
            return std::nullopt;
        } else {
            // The desktop hands local files over as file:// URLs.
            const QUrl url(argument);
            request.text = url.isLocalFile() ? url.toLocalFile() : argument;
            request.target = Classify(request.text);
        }
    }
    // Checked after every argument, so --after may come before or after --screenshot.
    if (delayGiven && request.screenshotPath.isEmpty()) {
        *errorText = QStringLiteral("--after is the delay of --screenshot, which is missing");
        return std::nullopt;
    }
    return request;
}
