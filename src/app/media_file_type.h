#pragma once

#include <QString>
#include <QStringList>

// The player type for a local media file, from its extension: the text from the last "." to
// the end (the whole path when there is none), compared with case. 0 when unsupported.
int PlayerTypeFromExtension(const QString& path);

// The file's name without folder and extension ("/music/Song.wma" gives "Song").
QString MediaNameFromPath(const QString& path);

// A file filter written as "label | pat; pat | label | pat ||" turned into the dialog's
// "label (pat pat)" entries, one per label, in order.
QStringList FileDialogFilters(const QString& filter);
