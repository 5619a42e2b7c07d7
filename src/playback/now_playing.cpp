#include "playback/now_playing.h"

namespace now_playing {

namespace {
const QString kOnNowSeparator = QStringLiteral(" \u2014 ");
const QString kArtistSeparator = QStringLiteral(" - ");
}  // namespace

QString StatusLine(const QString& station, const QString& state, const QString& onNow) {
    QString line = QLatin1Char(' ') + station + QLatin1String(", ") + state;
    if (!onNow.isEmpty()) line += kOnNowSeparator + onNow;
    return line;
}

QString OnNow(const QString& streamTitle, const QString& guideTitle) {
    return streamTitle.isEmpty() ? guideTitle : streamTitle;
}

QString ArtistOf(const QString& onNow) {
    const int at = onNow.indexOf(kArtistSeparator);
    return at > 0 ? onNow.left(at).trimmed() : QString();
}

}  // namespace now_playing
