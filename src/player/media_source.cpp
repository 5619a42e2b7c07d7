/*
 * Adds or strips the local-file prefix, so a host's address and the path the engine opens map to
 * each other.
 */
#include "player/media_source.h"

#include "player/player_constants.h"

QString MakeLocalUrl(const QString& path) {
    return QString::fromLatin1(kLocalUrlPrefix) + path;
}

QString EngineSourceFromUrl(const QString& url) {
    const QString prefix = QString::fromLatin1(kLocalUrlPrefix);
    // The prefix matches in any letter case; an address without it, a URL included, passes through
    // untouched.
    if (url.startsWith(prefix, Qt::CaseInsensitive)) return url.mid(prefix.size());
    return url;
}
