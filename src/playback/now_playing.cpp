/*
 * Decides what a station has on now from its stream title and its guide programme, and splits a
 * stream title of the form "Artist - Title". CNowPlaying::Current gathers those inputs from the
 * playback state, the player and the cached guide.
 */
#include "playback/now_playing.h"

#include <QDateTime>

#include "playback/playback_state.h"
#include "playback/player_screen_ops.h"

namespace {

const QString kOnNowSeparator = QStringLiteral(" \u2014 ");
const QString kArtistSeparator = QStringLiteral(" - ");

}  // namespace

QString OnNow::Text() const {
    return streamTitle.isEmpty() ? programme : streamTitle;
}

QString OnNow::Artist() const {
    // Only a separator after the first character names an artist: "Band - Song" gives "Band", and
    // " - Song" gives none.
    const int at = streamTitle.indexOf(kArtistSeparator);
    return at > 0 ? streamTitle.left(at).trimmed() : QString();
}

QString OnNow::Title() const {
    if (Artist().isEmpty()) return Text();
    // The song is what follows the first separator. "Band - " leaves it empty, and then the whole
    // stream title is returned.
    const QString song =
        streamTitle.mid(streamTitle.indexOf(kArtistSeparator) + kArtistSeparator.size()).trimmed();
    return song.isEmpty() ? Text() : song;
}

namespace now_playing {

QString StatusLine(const QString& station, const QString& state, const QString& onNow) {
    // For example, station "Radio A", state "Playing" and on now "News" give " Radio A, Playing —
    // News"; an empty onNow drops the dash and what follows it.
    QString line = QLatin1Char(' ') + station + QLatin1String(", ") + state;
    if (!onNow.isEmpty()) line += kOnNowSeparator + onNow;
    return line;
}

}  // namespace now_playing

CNowPlaying::CNowPlaying(const CPlaybackState& state, CPlayerScreenOps& screen, CDaoDatabase& guide)
    : m_state(state), m_screen(screen), m_guide(guide) {}

OnNow CNowPlaying::Current() {
    OnNow now;
    now.station = m_state.StationName();
    now.streamTitle = m_screen.GetStreamTitle(m_state.m_nPlayerType);
    const QString stationSN = m_state.StationSN();
    // An archive play skips the guide, whose current programme is not what plays; a play without a
    // station code has nothing to look up.
    if (!stationSN.isEmpty() && !m_state.m_bArchive)
        now.programme = m_guide.TitleAt(stationSN, QDateTime::currentDateTimeUtc());
    return now;
}
