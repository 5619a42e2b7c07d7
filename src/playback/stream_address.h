#pragma once

#include <QString>

#include "catalogue/player_type.h"

// True for a local file: an absolute path ("/media/clip.wmv"), a "file://" URL, or the
// drive-letter form ("C:\Media\clip.wmv": characters 2 and 3 are ":\").
bool IsLocalPath(const QString& text);

// Where a local path of the catalogue lies in the file system ("file://" URLs decoded).
QString LocalFilePath(const QString& text);

// The catalogue's address with every blank removed, as the players are given it.
QString WithoutBlanks(const QString& url);

// A name for an address outside the catalogue: its host and its file name
// ("radio.example.com/live.mp3"), the host alone without a file name, else the address.
QString NameFromAddress(const QString& address);
