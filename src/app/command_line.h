#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the user asked for on the command line:
//   zentavo [CODE | URL | FILE] [--screenshot FILE.png [--after SECONDS]]
struct LaunchRequest {
    enum class Target { None, Station, Address, File };

    Target target = Target::None;
    QString text;            // the station code, address or file path
    QString screenshotPath;  // write the main window to this PNG, then quit
    int screenshotAfterMs = 3000;
};

// Parses the arguments (without the program name). An address has a scheme ("scheme://"); a
// file is an existing file or anything with a "/" in it; any other text is a station code.
// Empty when the arguments are malformed (an empty screenshot path, --after without
// --screenshot among them); errorText then says why.
std::optional<LaunchRequest> ParseCommandLine(const QStringList& arguments, QString* errorText);
