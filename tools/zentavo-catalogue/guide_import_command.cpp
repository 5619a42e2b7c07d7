/*
 * Opens the catalogue and hands the sources to CGuideLoader, with the timeout converted to
 * milliseconds and a second limit of 2^30. Warnings are written to err even when loading fails;
 * the loader's summary goes to out on success, and its message goes to err on failure.
 */
#include "guide_import_command.h"

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "guide/guide_loader.h"

int ImportGuides(const QString& path, const QStringList& sources, int timeoutSeconds,
                 QTextStream& out, QTextStream& err) {
    CDaoDatabase db;
    try {
        db.Open(path, false, false, CatalogueConnectText(CataloguePassword()));
    } catch (const CDaoException& error) {
        err << path << QLatin1String(": ") << error.Description() << Qt::endl;
        return 1;
    }
    CGuideLoader loader(db);
    loader.SetDownloadLimits(timeoutSeconds * 1000, qint64(1) << 30);
    const GuideLoadResult result = loader.Load(sources);
    for (const QString& warning : result.warnings) err << warning << '\n';
    if (!result.Ok()) {
        err << result.message << Qt::endl;
        return 1;
    }
    out << result.message << Qt::endl;
    err.flush();
    return 0;
}
