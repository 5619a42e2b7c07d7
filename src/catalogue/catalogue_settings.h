#pragma once

#include <QString>

// Where the catalogue lies and how it is unlocked.

// The catalogue beside the program, else the user's copy of the installed one
// (LocateCatalogue).
QString DefaultCataloguePath();

// The catalogue password: the environment variable ZENTAVO_CATALOGUE_PASSWORD when set and
// not empty, else the value the build was configured with. Never log or show it.
QString CataloguePassword();

// ";PWD=" followed by the password, the connect text the database object takes.
QString CatalogueConnectText(const QString& password);
