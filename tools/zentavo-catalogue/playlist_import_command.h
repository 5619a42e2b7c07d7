#pragma once

#include <QStringList>
#include <QTextStream>

#include "catalogue/playlist_reader.h"

// import-m3u / import-pls: adds the stations of playlist files to a catalogue in one
// transaction, or with `dryRun` only prints what would change. Returns the exit status
// (0 success; 1 with the file and line of the problem on `err`, nothing written).
int ImportPlaylists(const QString& path, PlaylistFormat format, const QStringList& files,
                    bool dryRun, QTextStream& out, QTextStream& err);
