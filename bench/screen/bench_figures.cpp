/*
 * Helpers the screen benchmarks share: RunTool waits on an external program, Median and PrintTimes
 * turn lists of milliseconds into a report table, and LoadAverage adds the machine's load to that
 * report. PrintTimes takes the last kind in its list as the floor and divides every median by the
 * floor's median.
 */
#include "bench_figures.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>

bool RunTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(program, arguments);
    // Only a normal exit with code 0 within 120000 ms counts as success; a crash, a nonzero code
    // or a timeout all give false.
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An odd count takes the middle value and an even count the mean of the two middle ones, so
    // {1, 3, 5, 7} gives (3 + 5) / 2 = 4. Callers must pass a non-empty vector.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString LoadAverage() {
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly)) return "?";
    // Keeps the first three space-separated fields of /proc/loadavg, and gives "?" when the file
    // cannot be opened.
    return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

void PrintTimes(const char* title, const char* countTitle, const std::vector<const Kind*>& kinds) {
    const Kind& floorKind = *kinds.back();
    // When the floor kind has no times, the floor is 0 and every ratio prints as 0.00.
    const double floor = floorKind.ms.empty() ? 0 : Median(floorKind.ms);
    std::printf("\n%-30s %8s %8s %8s %8s %6s\n", title, countTitle, "median", "min", "max",
                "ratio");
    for (const Kind* kind : kinds) {
        if (kind->ms.empty()) {
            std::printf("%-30s %8d  (never shown)\n", kind->name, 0);
            continue;
        }
        const double median = Median(kind->ms);
        std::printf("%-30s %8zu %6.0fms %6.0fms %6.0fms %6.2f\n", kind->name, kind->ms.size(),
                    median, *std::min_element(kind->ms.begin(), kind->ms.end()),
                    *std::max_element(kind->ms.begin(), kind->ms.end()),
                    floor > 0 ? median / floor : 0.0);
    }
}
