#pragma once

#include <QString>

// Which player control plays a stream, and how the catalogue's PlayerTypeSN names it.

// True when the text begins, in any case, with "http://", "https://", "mms://" or "rtsp://".
// (Most stations stream over https today.)
bool IsOnlineURL(const QString& text);

// Player types.
inline constexpr int kPlayerNone = 0;
inline constexpr int kPlayerWMP = 1;
inline constexpr int kPlayerReal = 2;

// "PT2" (any case) plays in the Windows Media Player control; every other code, "PT1" included,
// in the RealPlayer control.
int PlayerTypeFromCode(const QString& playerTypeSN);

// The PlayerTypeSN that PlayerTypeFromCode turns into that player type ("PT2" or "PT1").
QString PlayerTypeCode(int playerType);

// The player type for a local media file, from its extension: the text from the last "." to
// the end (the whole path when there is none), compared with case. 0 when unsupported.
int PlayerTypeFromExtension(const QString& path);

// The player type for a catalogue address: the extension of its path when it is a media one,
// else RealPlayer for rtsp and Windows Media Player for every other address.
int PlayerTypeForAddress(const QString& address);
