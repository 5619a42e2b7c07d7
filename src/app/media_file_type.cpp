#include "app/media_file_type.h"

QString MediaNameFromPath(const QString& path) {
    const int start = path.lastIndexOf('/') + 1;
    const int dot = path.lastIndexOf('.');
    return path.mid(start, dot >= start ? dot - start : -1);
}
