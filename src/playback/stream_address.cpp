#include "playback/stream_address.h"

#include <QUrl>

namespace {
constexpr char kFileScheme[] = "file://";
}  // namespace

bool IsLocalPath(const QString& text) {
    // A leading double slash is not counted as an absolute path, so "//server/share" is not
    // treated as local by this test.
    const bool absolute =
        text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("//"));
    return absolute || text.startsWith(QLatin1String(kFileScheme), Qt::CaseInsensitive) ||
           text.mid(1, 2) == QLatin1String(":\\");
}

QString LocalFilePath(const QString& text) {
    if (!text.startsWith(QLatin1String(kFileScheme), Qt::CaseInsensitive)) return text;
    return QUrl(text).toLocalFile();
}

QString WithoutBlanks(const QString& url) {
    QString result = url;
    result.remove(QLatin1Char(' '));
    return result;
}

QString NameFromAddress(const QString& address) {
    const QUrl url(address);
    const QString host = url.host();
    if (host.isEmpty()) return address;
    const QString file = url.fileName();
    return file.isEmpty() ? host : host + QLatin1Char('/') + file;
}
