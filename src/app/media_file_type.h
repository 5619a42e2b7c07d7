#pragma once

#include <QString>
#include <QStringList>

#include "catalogue/player_type.h"

// The file's name without folder and extension ("/music/Song.wma" gives "Song").
QString MediaNameFromPath(const QString& path);

// A file filter written as "label | pat; pat | label | pat ||" turned into the dialog's
// "label (pat pat)" entries, one per label, in order. A label that already ends with its
// patterns in brackets ("Windows Media file(*.asf;*.wmv)") loses them, so each entry shows
// its patterns once; "*.*" becomes "*", every file, with or without a dot in its name.
QStringList FileDialogFilters(const QString& filter);
