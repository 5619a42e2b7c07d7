#pragma once

#include <QString>
#include <QStringList>

#include "catalogue/player_type.h"

// The file's name without folder and extension ("/music/Song.wma" gives "Song").
QString MediaNameFromPath(const QString& path);

// A file filter written as "label | pat; pat | label | pat ||" turned into the dialog's
// "label (pat pat)" entries, one per label, in order.
QStringList FileDialogFilters(const QString& filter);
