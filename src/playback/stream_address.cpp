#include "playback/stream_address.h"

#include <QUrl>

bool IsOnlineURL(const QString& text) {
    for (const char* scheme : {"http://", "https://", "mms://", "rtsp://"}) {
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    }
    return false;
}

namespace {
constexpr char kFileScheme[] = "file://";
}  // namespace

bool IsLocalPath(const QString& text) {
    const bool absolute =
        text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("//"));
    return absolute || text.startsWith(QLatin1String(kFileScheme), Qt::CaseInsensitive) ||
           text.mid(1, 2) == QLatin1String(":\\");
}

QString LocalFilePath(const QString& text) {
    if (!text.startsWith(QLatin1String(kFileScheme), Qt::CaseInsensitive)) return text;
    return QUrl(text).toLocalFile();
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
