#pragma once

#include <QString>

// The longest stream title shown, in characters; longer ones are cut with an ellipsis.
inline constexpr int kMaxStreamTitleLength = 200;

// A title a stream sends (Icecast `StreamTitle`, tags), made fit for one line of text and the
// session bus: invalid UTF-8 replaced, control characters dropped, runs of blanks made one,
// cut to kMaxStreamTitleLength characters.
QString CleanStreamTitle(const char* utf8);
