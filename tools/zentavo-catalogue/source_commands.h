#pragma once

#include <QStringList>
#include <QTextStream>

// The catalogue's sources (the user's playlists, remembered and kept current):
//   add-source CAT NAME ADDRESS-OR-FILE [--guide URL]...   reads and stores a new source
//   refresh CAT [NAME]                                     refreshes one source, or all
//   sources CAT                                            lists them
//   remove-source CAT NAME                                 hides its stations, forgets it
// Each returns the exit status (0 success; 1 with the message on `err`, nothing changed;
// 2 for wrong operands, after the usage).
int AddSource(const QStringList& operands, QTextStream& out, QTextStream& err);
int RefreshSources(const QStringList& operands, QTextStream& out, QTextStream& err);
int ListSources(const QStringList& operands, QTextStream& out, QTextStream& err);
int RemoveSource(const QStringList& operands, QTextStream& out, QTextStream& err);
