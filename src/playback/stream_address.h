#pragma once

#include <QString>

// Player types: which control plays a stream.
inline constexpr int kPlayerNone = 0;
inline constexpr int kPlayerWMP = 1;
inline constexpr int kPlayerReal = 2;

// True when the text begins, in any case, with "http://", "https://", "mms://" or "rtsp://".
// (Most stations stream over https today.)
bool IsOnlineURL(const QString& text);

// True for a local file: an absolute path ("/media/clip.wmv"), a "file://" URL, or the
// drive-letter form ("C:\Media\clip.wmv": characters 2 and 3 are ":\").
bool IsLocalPath(const QString& text);

// Where a local path of the catalogue lies in the file system ("file://" URLs decoded).
QString LocalFilePath(const QString& text);

// "PT2" (any case) plays in the Windows Media Player control; every other code, "PT1" included,
// in the RealPlayer control.
int PlayerTypeFromCode(const QString& playerTypeSN);

// The catalogue's address with every blank removed, as the players are given it.
QString WithoutBlanks(const QString& url);
