/*
 * Supplies the catalogue's path, password and connect text. The path comes from LocateCatalogue
 * with the platform's directories, and the build fails unless a password is defined for it.
 */
#include "catalogue/catalogue_settings.h"

#include <QByteArray>

#include "catalogue/catalogue_constants.h"
#include "catalogue/catalogue_location.h"
#include "platform/program_directory.h"

#ifndef ZENTAVO_CATALOGUE_PASSWORD
#error "ZENTAVO_CATALOGUE_PASSWORD must be defined by the build"
#endif

QString DefaultCataloguePath() {
    return LocateCatalogue(GetProgramDirectory(), GetInstalledDataDirectory(),
                           UserCatalogueDirectory());
}

QString CataloguePassword() {
    const QByteArray fromEnvironment = qgetenv(kPasswordEnvironmentVariable);
    // An empty variable counts as unset, and the configured password is used instead.
    if (!fromEnvironment.isEmpty()) return QString::fromUtf8(fromEnvironment);
    return QStringLiteral(ZENTAVO_CATALOGUE_PASSWORD);
}

QString CatalogueConnectText(const QString& password) {
    return QLatin1String(kConnectPasswordPrefix) + password;
}
