/*
 * Maps between player types, their PlayerTypeSN codes and media addresses. Codes convert both
 * ways, with anything other than Windows Media Player landing on RealPlayer, and
 * PlayerTypeForAddress tries the path's extension before falling back to the URL scheme.
 */
#include "catalogue/player_type.h"

#include <QStringList>
#include <QUrl>

namespace {

constexpr char kCodeWMP[] = "PT2";
constexpr char kCodeReal[] = "PT1";

}  // namespace

bool IsOnlineURL(const QString& text) {
    for (const char* scheme : {"http://", "https://", "mms://", "rtsp://"}) {
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
    }
    return false;
}

int PlayerTypeFromCode(const QString& playerTypeSN) {
    return playerTypeSN.compare(QLatin1String(kCodeWMP), Qt::CaseInsensitive) == 0 ? kPlayerWMP
                                                                                   : kPlayerReal;
}

QString PlayerTypeCode(int playerType) {
    return QLatin1String(playerType == kPlayerWMP ? kCodeWMP : kCodeReal);
}

int PlayerTypeFromExtension(const QString& path) {
    // .mkv and .mka: the program's own recordings.
    static const QStringList wmpExtensions = {".asf", ".wmv", ".wma", ".mp3", ".wav",
                                              ".mp2", ".mpa", ".mkv", ".mka"};
    static const QStringList realExtensions = {".rm", ".ram", ".ra", ".avi", ".smi", ".smil"};
    const int dot = path.lastIndexOf('.');
    // A dot in a directory counts too: "/a.b/live" gives ".b/live", which matches nothing.
    const QString extension = dot < 0 ? path : path.mid(dot);
    if (wmpExtensions.contains(extension)) return kPlayerWMP;
    if (realExtensions.contains(extension)) return kPlayerReal;
    return kPlayerNone;
}

int PlayerTypeForAddress(const QString& address) {
    const QUrl url(address);
    const int byExtension = PlayerTypeFromExtension(url.path());
    if (byExtension != kPlayerNone) return byExtension;
    return url.scheme().compare(QLatin1String("rtsp"), Qt::CaseInsensitive) == 0 ? kPlayerReal
                                                                                 : kPlayerWMP;
}
