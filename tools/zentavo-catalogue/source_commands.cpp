/*
 * Implements the source commands on top of OnCatalogue, which opens the catalogue with the
 * configured password, runs the command's lambda and turns a CDaoException into status 1. Operand
 * 0 is always the catalogue path. Each command checks its operands first and returns kUsageStatus
 * without opening anything. Adding and refreshing go through CSourceUpdater and load guides only
 * after a success. Listing and removing use CSourceStore directly.
 */
#include "source_commands.h"

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "sources/source_updater.h"
#include "sources/sources_texts.h"

namespace {

constexpr int kUsageStatus = 2;

// Opens the catalogue and runs `work` on it; engine errors are told on `err`.
template <typename Work>
int OnCatalogue(const QString& path, QTextStream& err, Work work) {
    CDaoDatabase db;
    try {
        db.Open(path, false, false, CatalogueConnectText(CataloguePassword()));
        // The status comes from `work`; Close is skipped when `work` throws.
        const int status = work(db);
        db.Close();
        return status;
    } catch (const CDaoException& error) {
        err << path << QLatin1String(": ") << error.Description() << Qt::endl;
        return 1;
    }
}

// Prints the outcome where it belongs; its exit status.
int Tell(const SourceOutcome& outcome, QTextStream& out, QTextStream& err) {
    if (!outcome.Ok()) {
        err << outcome.message << Qt::endl;
        return 1;
    }
    // On success the message is followed by CountsText for the outcome's counts, both on `out`.
    out << outcome.message << '\n' << CountsText(outcome.counts);
    out.flush();
    return 0;
}

// Also loads the guides of the sources: a guide that fails is told, the stations stay.
void LoadGuides(CSourceUpdater& updater, QTextStream& out, QTextStream& err) {
    const GuideLoadResult guide = updater.LoadGuides();
    // An empty message means there is nothing to report, on either stream.
    if (guide.message.isEmpty()) return;
    (guide.Ok() ? out : err) << guide.message << Qt::endl;
}

}  // namespace

int AddSource(const QStringList& operands, QTextStream& out, QTextStream& err) {
    if (operands.size() < 3) return kUsageStatus;
    SourceRecord source;
    source.name = operands[1].trimmed();
    source.address = operands[2];
    // Options are read in pairs from index 3. For example, "cat Radio x.m3u --guide u1 --guide u2"
    // gives guides u1 and u2, while a stray token or a "--guide" with no URL after it gives 2.
    for (qsizetype i = 3; i < operands.size(); i += 2) {
        if (operands[i] != QLatin1String("--guide") || i + 1 >= operands.size())
            return kUsageStatus;
        source.guideAddresses << operands[i + 1];
    }
    // The name is checked after trimming, so a name of only spaces is refused, but only once the
    // options have passed.
    if (source.name.isEmpty()) return kUsageStatus;
    return OnCatalogue(operands[0], err, [&](CDaoDatabase& db) {
        CSourceUpdater updater(db);
        const int status = Tell(updater.Add(source), out, err);
        // Guides are loaded only when the add succeeded.
        if (status == 0) LoadGuides(updater, out, err);
        return status;
    });
}

int RefreshSources(const QStringList& operands, QTextStream& out, QTextStream& err) {
    if (operands.isEmpty() || operands.size() > 2) return kUsageStatus;
    return OnCatalogue(operands[0], err, [&](CDaoDatabase& db) {
        std::vector<SourceRecord> sources = CSourceStore(db).List();
        // Keeps every source whose name matches case-insensitively, so "jazz" selects "Jazz"; if
        // none matches, status 1 is returned before any refresh.
        if (operands.size() == 2) {
            std::erase_if(sources, [&](const SourceRecord& source) {
                return source.name.compare(operands[1], Qt::CaseInsensitive) != 0;
            });
            if (sources.empty()) {
                err << QString::fromLatin1(kSourceUnknownName).arg(operands[1]) << Qt::endl;
                return 1;
            }
        }
        CSourceUpdater updater(db);
        int status = 0;
        bool refreshed = false;
        // A terminal has nobody to ask: a refresh that would hide more than half is skipped.
        for (const SourceRecord& source : sources) {
            const SourceOutcome outcome = updater.Refresh(source);
            refreshed = refreshed || outcome.Ok();
            // Taking the max means one failure makes the status 1 while the remaining sources are
            // still refreshed.
            status = std::max(status, Tell(outcome, out, err));
        }
        // Guides are loaded once, after the loop, and only if at least one refresh succeeded.
        if (refreshed) LoadGuides(updater, out, err);
        return status;
    });
}

int ListSources(const QStringList& operands, QTextStream& out, QTextStream& err) {
    if (operands.size() != 1) return kUsageStatus;
    return OnCatalogue(operands[0], err, [&](CDaoDatabase& db) {
        // The header's seven tab-separated columns match the fields written for each source below.
        out << "Name\tAddress\tFormat\tStations\tRefreshHours\tLastRefresh\tLastResult\n";
        for (const SourceRecord& source : CSourceStore(db).List()) {
            out << source.name << '\t' << source.address << '\t' << source.format << '\t'
                << source.stationCount << '\t' << source.refreshHours << '\t'
                << source.lastRefresh.toString(Qt::ISODate) << '\t' << source.lastResult << '\n';
            // Each guide address goes on its own line, indented by a tab, under its source.
            for (const QString& guide : source.guideAddresses) out << "\tguide: " << guide << '\n';
        }
        out.flush();
        return 0;
    });
}

int RemoveSource(const QStringList& operands, QTextStream& out, QTextStream& err) {
    if (operands.size() != 2) return kUsageStatus;
    return OnCatalogue(operands[0], err, [&](CDaoDatabase& db) {
        CSourceStore store(db);
        const std::optional<SourceRecord> source = store.Find(operands[1]);
        if (!source) {
            err << QString::fromLatin1(kSourceUnknownName).arg(operands[1]) << Qt::endl;
            return 1;
        }
        store.Remove(source->id);
        // The name and station count come from the record found before removal.
        out << QString::fromLatin1(kSourceRemoved).arg(source->name).arg(source->stationCount)
            << Qt::endl;
        return 0;
    });
}
