#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <vector>

// Reads M3U and PLS playlists into station entries. Reading only: nothing here touches a
// catalogue (CPlaylistImporter writes the entries).

enum class PlaylistFormat { M3u, Pls };

// How a station's provider keeps an archive of what it showed: the entry's catchup,
// catchup-source and catchup-days, each else the header's. Empty mode: no archive announced.
struct CatchupAttributes {
    QString mode;    // default, append, shift, flussonic (fs), xc; as written, in lower case
    QString source;  // the address template (or the part appended), as written
    int days = 0;    // how far back the archive reaches; 0 when not given
    bool Any() const { return !mode.isEmpty() || !source.isEmpty() || days != 0; }
    bool operator==(const CatchupAttributes&) const = default;
};

// One station of a playlist, as written there.
struct PlaylistEntry {
    int line = 0;             // line of the address, from 1
    QString name;             // empty when the playlist gives none
    QString address;          // as written, blanks around it removed
    QString country;          // tvg-country
    QString language;         // tvg-language
    QString group;            // group-title, else #EXTGRP
    QString tvgId;            // tvg-id: the programme guide's channel of the station
    QString tvgName;          // tvg-name: the guide channel's display name, when it has no tvg-id
    int tvgShiftSeconds = 0;  // tvg-shift of the entry, else of the header (hours there)
    CatchupAttributes catchup;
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
// perhaps fractional or negative, at most a day; another value is ignored. catchup,
// catchup-source and catchup-days on the header are the defaults of every entry; a
// catchup-days that is not a whole number of days from 1 to 365 is ignored.
// PLS: a [playlist] section with FileN, TitleN (any case, any numbering, gaps allowed).
// Reads the device line by line: memory holds the entries and one line, never the whole file.
PlaylistReadResult ReadPlaylist(QIODevice& device, PlaylistFormat format);
PlaylistReadResult ReadPlaylist(const QByteArray& bytes, PlaylistFormat format);
