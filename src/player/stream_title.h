#pragma once

#include <QString>

// The longest stream title shown, in characters; longer ones are cut with an ellipsis.
inline constexpr int kMaxStreamTitleLength = 200;

// A title a stream sends (Icecast `StreamTitle`, tags), made fit for one line of text and the
// session bus: invalid UTF-8 replaced, control characters dropped, runs of blanks made one,
// cut to kMaxStreamTitleLength characters.
QString CleanStreamTitle(const char* utf8);

// What a stream says is on: its Icecast title, else its own tags (the comments of an Ogg
// Vorbis or Opus stream, which Icecast renews with each song) as "Artist - Title", or the
// title alone. Each text is already cleaned.
QString StreamTitleOf(const QString& icyTitle, const QString& artistTag, const QString& titleTag);
