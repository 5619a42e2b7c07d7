#pragma once

#include <QString>

// What is on now, said the same way on the status line and to the desktop's media controls.
namespace now_playing {

// The status line while a stream is current: " Station, State", then " — " and what is on
// when that is known.
QString StatusLine(const QString& station, const QString& state, const QString& onNow);

// What is on now: the stream's own title when it sends one, else the guide's programme.
QString OnNow(const QString& streamTitle, const QString& guideTitle);

// The artist of an "Artist - Title" text; empty when it has no such form.
QString ArtistOf(const QString& onNow);

}  // namespace now_playing
