#pragma once

#include <QString>

#include "guide/guide_now_cache.h"

class CDaoDatabase;
class CPlaybackState;
class CPlayerScreenOps;

// What is on now on a station, as the one rule says it for the status line, the player area
// and the desktop's media controls: the stream's own title when it sends one (a radio's song),
// else the guide's programme.
struct OnNow {
    QString station;      // the station's name
    QString streamTitle;  // what the stream says is on, cleaned; may be empty
    QString programme;    // the guide's programme on now; may be empty

    // What is on: the stream's title, else the programme; empty when neither is known.
    QString Text() const;
    // The artist of a stream title "Artist - Title"; empty otherwise (a programme names none).
    QString Artist() const;
    // What is on without its artist: the song of "Artist - Title", else Text().
    QString Title() const;
};

namespace now_playing {

// The status line while a stream is current: " Station, State", then " — " and what is on
// when that is known.
QString StatusLine(const QString& station, const QString& state, const QString& onNow);

}  // namespace now_playing

// Finds what is on now on the current station: its player's stream title and the guide's
// programme (looked up again only when the station or the programme changes). GUI thread.
class CNowPlaying {
public:
    // All three must outlive this object.
    CNowPlaying(const CPlaybackState& state, CPlayerScreenOps& screen, CDaoDatabase& guide);

    OnNow Current();
    // A new programme guide was loaded.
    void ForgetGuide() { m_guide.Forget(); }

private:
    const CPlaybackState& m_state;
    CPlayerScreenOps& m_screen;
    CGuideNowCache m_guide;
};
