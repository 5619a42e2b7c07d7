#pragma once

#include <QString>

// Where the program's catalogue is, in this order:
//  1. `programDir` + "zentavo.dat", the file beside the program, when it is there;
//  2. `userDir` + "zentavo.dat", the user's own copy, when it is there;
//  3. that copy, made now from `installedDir` + "zentavo.dat" (the shipped file, copied whole;
//     never an empty new file), readable and writable by the user alone.
// When none is there and no copy can be made, the path beside the program (whose absence the
// engine then reports) or the shipped file itself.
QString LocateCatalogue(const QString& programDir, const QString& installedDir,
                        const QString& userDir);

// The user's data folder for the catalogue copy: $XDG_DATA_HOME/zentavo/ (else
// ~/.local/share/zentavo/), with its trailing separator.
QString UserCatalogueDirectory();
