// zentavo-catalogue: makes, fills, dumps and queries catalogue files.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <utility>

#include "catalogue_commands.h"
#include "guide_import_command.h"
#include "playlist_import_command.h"
#include "source_commands.h"

namespace {

// Prints the synopsis and returns 2, an exit status distinct from the commands' failure status of
// 1.
int Usage(QTextStream& err) {
    err << "usage: zentavo-catalogue create DB\n"
           "       zentavo-catalogue import-csv DB TABLE FILE.csv\n"
           "       zentavo-catalogue export-csv DB TABLE\n"
           "       zentavo-catalogue query DB \"SQL\"\n"
           "       zentavo-catalogue import-m3u [--dry-run] DB FILE-OR-URL...\n"
           "       zentavo-catalogue import-pls [--dry-run] DB FILE-OR-URL...\n"
           "       zentavo-catalogue import-xmltv [--timeout=SECONDS] DB FILE-OR-URL...\n"
           "       zentavo-catalogue add-source DB NAME FILE-OR-URL [--guide URL]...\n"
           "       zentavo-catalogue refresh DB [NAME]\n"
           "       zentavo-catalogue sources DB\n"
           "       zentavo-catalogue remove-source DB NAME\n"
           "The password is ZENTAVO_CATALOGUE_PASSWORD, else the one the build was made with.\n";
    err.flush();
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program name, so args[0] is the command.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) return Usage(err);
    const QString& command = args[0];
    // Each fixed-form command must match both its name and its exact argument count. A wrong count
    // falls through to Usage at the end.
    if (command == QLatin1String("create") && args.size() == 2) {
        return CreateCatalogue(args[1], err);
    }
    if (command == QLatin1String("import-csv") && args.size() == 4) {
        return ImportCsv(args[1], args[2], args[3], err);
    }
    if (command == QLatin1String("export-csv") && args.size() == 3) {
        return ExportCsv(args[1], args[2], out, err);
    }
    if (command == QLatin1String("query") && args.size() == 3) {
        return RunQuery(args[1], args[2], out, err);
    }
    const bool m3u = command == QLatin1String("import-m3u");
    if (m3u || command == QLatin1String("import-pls")) {
        QStringList operands = args.mid(1);
        // Every --dry-run is removed wherever it appears, and the database is the first remaining
        // operand. "import-m3u a.db --dry-run x.m3u" gives database a.db, sources [x.m3u] and a
        // dry run.
        const bool dryRun = operands.removeAll(QStringLiteral("--dry-run")) > 0;
        if (operands.size() >= 2) {
            return ImportPlaylists(operands[0], m3u ? PlaylistFormat::M3u : PlaylistFormat::Pls,
                                   operands.mid(1), dryRun, out, err);
        }
    }
    if (command == QLatin1String("import-xmltv")) {
        QStringList operands = args.mid(1);
        int timeoutSeconds = 30;
        // The timeout is recognised only as the first operand, and mid(10) skips the ten
        // characters of "--timeout=". A value that is not a number, zero or negative shows usage;
        // otherwise the default is 30 seconds.
        if (!operands.isEmpty() && operands[0].startsWith(QLatin1String("--timeout="))) {
            bool ok = false;
            timeoutSeconds = operands.takeFirst().mid(10).toInt(&ok);
            if (!ok || timeoutSeconds <= 0) return Usage(err);
        }
        if (operands.size() >= 2)
            return ImportGuides(operands[0], operands.mid(1), timeoutSeconds, out, err);
    }
    using SourceCommand = int (*)(const QStringList&, QTextStream&, QTextStream&);
    // These commands receive all operands and parse them themselves. A returned status of 2 means
    // bad arguments and shows the usage text.
    const std::pair<const char*, SourceCommand> sourceCommands[] = {
        {"add-source", AddSource},
        {"refresh", RefreshSources},
        {"sources", ListSources},
        {"remove-source", RemoveSource},
    };
    for (const auto& [name, run] : sourceCommands) {
        if (command != QLatin1String(name)) continue;
        const int status = run(args.mid(1), out, err);
        return status == 2 ? Usage(err) : status;
    }
    return Usage(err);
}
