#include "playback/stream_address.h"

bool IsOnlineURL(const QString& text) {
    for (const char* scheme : {"http://", "https://", "mms://", "rtsp://"}) {
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    }
    return false;
}

bool IsLocalPath(const QString& text) {
    return text.mid(1, 2) == QLatin1String(":\\");
}

int PlayerTypeFromCode(const QString& playerTypeSN) {
    return playerTypeSN.compare(QLatin1String("PT2"), Qt::CaseInsensitive) == 0 ? kPlayerWMP
                                                                                : kPlayerReal;
}

QString WithoutBlanks(const QString& url) {
    QString result = url;
    result.remove(QLatin1Char(' '));
    return result;
}
