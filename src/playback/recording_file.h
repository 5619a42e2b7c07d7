#pragma once

#include <QDateTime>
#include <QString>

#include "player/media_engine.h"

// Where a recording of a station goes and under which name.
namespace recording_file {

// "$XDG_MUSIC_DIR/Zentavo" for sound alone, "$XDG_VIDEOS_DIR/Zentavo" with a picture: the
// folder named in the environment, else in the user's user-dirs.dirs, else Qt's default.
QString Folder(const MediaContent& content);

// The container that takes the stream unchanged: ".mp3" for mp3 sound alone, ".mka" for other
// sound alone, ".mkv" with a picture.
QString Extension(const MediaContent& content);

// "Station yyyy-mm-dd hh-mm", the station's name made fit for a file name on any disk.
QString BaseName(const QString& station, const QDateTime& when);

// A new, empty file in folder (made when missing) named base + extension, or "base (2)" +
// extension and so on when that name is taken: an existing file is never touched. Returns its
// path, or an empty string with the reason in *error.
QString Create(const QString& folder, const QString& base, const QString& extension,
               QString* error);

}  // namespace recording_file
