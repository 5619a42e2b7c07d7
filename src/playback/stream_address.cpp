#include "playback/stream_address.h"

bool IsLocalPath(const QString& text) {
    return text.mid(1, 2) == QLatin1String(":\\");
}

QString WithoutBlanks(const QString& url) {
    QString result = url;
    result.remove(QLatin1Char(' '));
    return result;
}
