/*
 * Tests ReadPlaylist, which parses M3U or PLS text, given as bytes or read from a QIODevice, into
 * a PlaylistReadResult. The result holds the entries with name, address, lookup fields and line
 * number, plus a count of entries that had no address. On failure it holds the first bad line and
 * one of the playlist_texts.h message constants, with no entries at all. Most inputs pass through
 * Crlf, so CRLF line ends are covered as well.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "catalogue/playlist_reader.h"
#include "catalogue/playlist_texts.h"

namespace {

// Turns every LF into CRLF, so the same text also exercises CRLF line ends.
QByteArray Crlf(QByteArray text) {
    return text.replace("\n", "\r\n");
}

}  // namespace

TEST(PlaylistReader, ExtendedM3uTakesAttributesNamesAndGroups) {
    const QByteArray text = Crlf(
        "\xEF\xBB\xBF#EXTM3U x-tvg-url=\"http://epg.example/a.xml\"\n"
        "#EXTINF:-1 tvg-id=\"a.de\" tvg-country=\"DE\" tvg-language=\"German\" "
        "tvg-logo=\"http://logo.example/a.png?x=1,y=2\" group-title=\"News;Sports\","
        "Tagesschau, 24 Stunden\n"
        "#EXTVLCOPT:http-user-agent=Mozilla/5.0 (X11, Linux)\n"
        "https://tv.example/ts/index.m3u8\n"
        "\n"
        "#EXTINF:-1 tvg-country=\"\" group-title=\"\",Nameless\n"
        "#EXTINF:0,Radio Ü\n"
        "#EXTGRP:Music\n"
        "http://radio.example/u.mp3\n"
        "#EXTINF:-1,Lost at the end\n");
    // Attribute values are quoted, so commas inside them, as in the logo address, do not end the
    // attributes; the name is everything after the first comma outside quotes and keeps its own
    // comma. #EXTVLCOPT lines are skipped, and #EXTGRP sets the group of the entry that follows.
    // An #EXTINF followed by another #EXTINF, or by the end of the file, counts as an entry
    // without an address. An entry's line is the line of its address, 4 and 9 here.
    const PlaylistReadResult result = ReadPlaylist(text, PlaylistFormat::M3u);
    ASSERT_EQ(result.errorLine, 0) << result.error.toStdString();
    ASSERT_EQ(result.entries.size(), 2u);
    const PlaylistEntry& first = result.entries[0];
    EXPECT_EQ(first.name, "Tagesschau, 24 Stunden");
    EXPECT_EQ(first.address, "https://tv.example/ts/index.m3u8");
    EXPECT_EQ(first.country, "DE");
    EXPECT_EQ(first.language, "German");
    EXPECT_EQ(first.group, "News;Sports");
    EXPECT_EQ(first.line, 4);
    const PlaylistEntry& second = result.entries[1];
    EXPECT_EQ(second.name, QString::fromUtf8("Radio Ü"));
    EXPECT_EQ(second.group, "Music");
    EXPECT_EQ(second.country, "");
    EXPECT_EQ(second.line, 9);
    EXPECT_EQ(result.withoutAddress, 2);  // "Nameless" and the last one
}

// Without #EXTM3U, each line that is not a # comment is an address on its own, trimmed of blanks,
// and the last line needs no line end. Such entries have no name, and a relative path is kept as
// it is.
TEST(PlaylistReader, PlainM3uIsAListOfAddresses) {
    const PlaylistReadResult result =
        ReadPlaylist("# my radios\nhttp://a.example/1\n  relative/clip.wmv  \nrtsp://b.example/2",
                     PlaylistFormat::M3u);
    ASSERT_EQ(result.errorLine, 0);
    ASSERT_EQ(result.entries.size(), 3u);
    EXPECT_EQ(result.entries[0].address, "http://a.example/1");
    EXPECT_EQ(result.entries[1].address, "relative/clip.wmv");
    EXPECT_EQ(result.entries[2].address, "rtsp://b.example/2");
    EXPECT_TRUE(result.entries[0].name.isEmpty());
    EXPECT_EQ(result.withoutAddress, 0);
}

TEST(PlaylistReader, PlsTakesNumberedEntriesInOrderWithGapsAndAnyCase) {
    const QByteArray text = Crlf(
        "[Playlist]\n"
        "NumberOfEntries=4\n"
        "file10=http://ten.example/s\n"
        "Title10=Ten = X, Y\n"
        "FILE2=http://two.example/s.ra\n"
        "; a comment\n"
        "Length2=-1\n"
        "Title7=No file here\n"
        "File1=\n"
        "Version=2\n");
    // Section and key names match in any case. Entries are ordered by their number read as a
    // number, so FILE2 comes before file10, which text order would reverse. A title keeps any '='
    // after the first one. NumberOfEntries is not trusted, and Length, Version and ';' lines are
    // ignored. An entry's line is its File line, 5 for FILE2.
    const PlaylistReadResult result = ReadPlaylist(text, PlaylistFormat::Pls);
    ASSERT_EQ(result.errorLine, 0) << result.error.toStdString();
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[0].address, "http://two.example/s.ra");
    EXPECT_TRUE(result.entries[0].name.isEmpty());
    EXPECT_EQ(result.entries[0].line, 5);
    EXPECT_EQ(result.entries[1].address, "http://ten.example/s");
    EXPECT_EQ(result.entries[1].name, "Ten = X, Y");
    EXPECT_EQ(result.withoutAddress, 2);  // Title7 alone, File1 empty
}

TEST(PlaylistReader, BadInputNamesTheLine) {
    struct Case {
        PlaylistFormat format;
        QByteArray text;
        int line;
        const char* problem;
    };
    // Each bad input reports the line where the problem is found. The binary case has an explicit
    // length of 13 so that the NUL and the two bytes after it are part of the data, since the
    // literal alone stops at the NUL. A key before the [playlist] header, a line that is not
    // key=value, and a file with no section at all are each reported.
    const Case cases[] = {
        {PlaylistFormat::M3u, "#EXTM3U\n#EXTINF:-1 group-title=\"News,Name\nhttp://a/", 2,
         kPlaylistOpenQuote},
        {PlaylistFormat::M3u, "#EXTM3U\r\n#EXTINF:-1 tvg-id=\"x\"\r\nhttp://a/", 2,
         kPlaylistNoNameComma},
        {PlaylistFormat::M3u, "#EXTM3U\nhttp://a/\nhttp://b/\xC3(\n", 3, kPlaylistNotUtf8},
        {PlaylistFormat::M3u, QByteArray("http://a/\n\0\x01\x02", 13), 2, kPlaylistBinary},
        {PlaylistFormat::Pls, "File1=http://a/\n[playlist]\n", 1, kPlaylistNoSection},
        {PlaylistFormat::Pls, "[playlist]\nFile1=http://a/\nhttp://b/\n", 3, kPlaylistNotKeyValue},
        {PlaylistFormat::Pls, "\n; nothing\n", 1, kPlaylistNoPlsSection},
    };
    for (const Case& c : cases) {
        const PlaylistReadResult result = ReadPlaylist(c.text, c.format);
        EXPECT_EQ(result.errorLine, c.line) << c.text.toStdString();
        EXPECT_EQ(result.error, QLatin1String(c.problem)) << c.text.toStdString();
        EXPECT_TRUE(result.entries.empty());
    }
}

// A file is read from its device line by line: a line of exactly 1 MiB is taken, one byte more
// is refused naming its line.
TEST(PlaylistReader, ReadsADeviceLineByLineWithTheLineBound) {
    const auto read = [](const QByteArray& comment) {
        QBuffer device;
        device.setData("#EXTM3U\n" + comment + "\r\n#EXTINF:-1,Two\nhttp://b.example/\n");
        device.open(QIODevice::ReadOnly);
        return ReadPlaylist(device, PlaylistFormat::M3u);
    };
    const PlaylistReadResult fits = read("#" + QByteArray(kMaxPlaylistLineBytes - 1, 'c'));
    EXPECT_EQ(fits.errorLine, 0) << fits.error.toStdString();
    ASSERT_EQ(fits.entries.size(), 1u);
    EXPECT_EQ(fits.entries[0].line, 4);

    const PlaylistReadResult refused = read("#" + QByteArray(kMaxPlaylistLineBytes, 'c'));
    EXPECT_EQ(refused.errorLine, 2);
    EXPECT_EQ(refused.error, kPlaylistLongLine);
}
