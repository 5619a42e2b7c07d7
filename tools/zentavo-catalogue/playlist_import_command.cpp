/*
 * Reads every playlist file before the catalogue is opened, then feeds each one, in file order, to
 * a CPlaylistImporter bound to the open database. In a dry run the importer's planned lookups and
 * stations are printed; otherwise Apply writes them, and WriteImportedGuideKeys is handed to Apply
 * as a callback that receives the database. The counts are printed in both cases. A CDaoException
 * from opening, adding, applying or closing is reported with the catalogue path and gives status
 * 1.
 */
#include "playlist_import_command.h"

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/playlist_importer.h"
#include "guide/guide_keys.h"
#include "sources/playlist_fetch.h"

namespace {

// The entries of one file or address, or false with the problem written to `err`.
bool ReadFile(const QString& file, PlaylistFormat format, PlaylistReadResult* result,
              QTextStream& err) {
    // A failed fetch leaves `result` unassigned, so the caller must not use that slot.
    PlaylistFetchResult fetched = CPlaylistFetch().Read(file, format);
    if (!fetched.Ok()) {
        err << file << QLatin1String(": ") << fetched.error << Qt::endl;
        return false;
    }
    *result = std::move(fetched.playlist);
    return true;
}

void PrintPlan(const CPlaylistImporter& importer, QTextStream& out) {
    // Lookups are printed before stations, with the table name lowered, e.g. "add genre 7\tJazz".
    for (const ImportedLookup& lookup : importer.Lookups()) {
        out << QStringLiteral("add %1 %2\t%3")
                   .arg(QString::fromLatin1(lookup.table).toLower())
                   .arg(lookup.id)
                   .arg(lookup.name)
            << '\n';
    }
    for (const ImportedStation& station : importer.Stations()) {
        out << QStringLiteral("add station %1\t%2\t%3")
                   .arg(station.stationSN, station.name, station.address)
            << '\n';
    }
}

void PrintCounts(const ImportCounts& counts, bool dryRun, QTextStream& out) {
    out << (dryRun ? "stations to add: " : "stations added: ") << counts.added << '\n'
        << "already in the catalogue (same address): " << counts.alreadyKnown << '\n'
        << "addresses no player plays: " << counts.unsupported << '\n'
        << "entries without an address: " << counts.withoutAddress << '\n';
}

}  // namespace

int ImportPlaylists(const QString& path, PlaylistFormat format, const QStringList& files,
                    bool dryRun, QTextStream& out, QTextStream& err) {
    // The vector is sized up front so that each ReadFile fills its own slot. A file that cannot be
    // read returns 1 before Open is reached, so the catalogue is left as it was.
    std::vector<PlaylistReadResult> playlists(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!ReadFile(files[i], format, &playlists[size_t(i)], err)) return 1;
    }
    CDaoDatabase db;
    try {
        db.Open(path, false, false, CatalogueConnectText(CataloguePassword()));
        CPlaylistImporter importer(db);
        for (const PlaylistReadResult& playlist : playlists) importer.Add(playlist);
        if (dryRun)
            PrintPlan(importer, out);
        else
            importer.Apply(
                [&](CDaoDatabase& database) { WriteImportedGuideKeys(database, importer); });
        PrintCounts(importer.Counts(), dryRun, out);
        out.flush();
        // Close is reached only when nothing above threw.
        db.Close();
        return 0;
    } catch (const CDaoException& error) {
        err << path << QLatin1String(": ") << error.Description() << Qt::endl;
        return 1;
    }
}
