#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <vector>

// Reads M3U and PLS playlists into station entries. Reading only: nothing here touches a
// catalogue (CPlaylistImporter writes the entries).

enum class PlaylistFormat { M3u, Pls };

// One station of a playlist, as written there.
struct PlaylistEntry {
    int line = 0;      // line of the address, from 1
    QString name;      // empty when the playlist gives none
    QString address;   // as written, blanks around it removed
    QString country;   // tvg-country
    QString language;  // tvg-language
    QString group;     // group-title, else #EXTGRP
    QString tvgId;     // tvg-id: the programme guide's channel of the station
    QString tvgName;   // tvg-name: the guide channel's display name, when it has no tvg-id
    int tvgShiftSeconds = 0;  // tvg-shift of the entry, else of the header (hours there)
};

struct PlaylistReadResult {
    std::vector<PlaylistEntry> entries;
    QStringList guideAddresses;  // x-tvg-url / url-tvg of the #EXTM3U header, split at commas
    int withoutAddress = 0;      // entries skipped because they name no address
    int errorLine = 0;           // 0: read completely
    QString error;               // what is wrong on errorLine
};

// UTF-8 with or without a byte-order mark, lines ended by LF or CRLF.
// M3U: "#EXTINF:<duration> key="value" ...,<name>" before the address line (attribute values
// may hold commas and "="; the name is everything after the first comma outside quotes),
// "#EXTGRP:<group>", "#EXTM3U x-tvg-url="<guide>[,<guide>...]"" (or url-tvg), other "#" lines
// ignored; a plain M3U is a list of addresses. tvg-shift (on the header or an entry) is hours,
// perhaps fractional or negative, at most a day; another value is ignored.
// PLS: a [playlist] section with FileN, TitleN (any case, any numbering, gaps allowed).
// Reads the device line by line: memory holds the entries and one line, never the whole file.
PlaylistReadResult ReadPlaylist(QIODevice& device, PlaylistFormat format);
PlaylistReadResult ReadPlaylist(const QByteArray& bytes, PlaylistFormat format);
