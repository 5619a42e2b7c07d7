/*
 * Checks the stream-title helpers. CleanStreamTitle must turn raw bytes into one line of text, and
 * StreamTitleOf must choose between an Icecast title and the stream's own artist and title tags.
 * An engine playing a chained Ogg file, served at /media/ by player_test::Server(), must report
 * each song's title as the chain moves on. The Ogg songs are made by ffmpeg in the media folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>

#include "player/media_engine.h"
#include "player/stream_title.h"
#include "player_fixture.h"

namespace {

struct TitleCase {
    const char* what;
    QByteArray raw;
    QString shown;
};

TEST(StreamTitle, IsCleanedForOneLineOfText) {
    // The 64 KB case expects kMaxStreamTitleLength - 1 letters followed by an ellipsis, so the
    // cleaned title is kMaxStreamTitleLength characters long in all.
    const QString longTitle = QString(kMaxStreamTitleLength - 1, QLatin1Char('a')) + QChar(0x2026);
    const TitleCase cases[] = {
        {"plain", "Artist - Title", "Artist - Title"},
        {"control characters and line breaks", "Artist\r\n-\tTitle\x07\x1b", "Artist - Title"},
        {"blanks around and between", "  Artist   -  Title  ", "Artist - Title"},
        {"invalid UTF-8",
         "Caf\xc3 \xff"
         "Bar",
         QStringLiteral("Caf\uFFFD \uFFFDBar")},
        {"UTF-8 kept", "Zo\xc3\xab - \xe2\x99\xab", QStringLiteral("Zo\u00EB - \u266B")},
        {"64 KB long", QByteArray(65536, 'a'), longTitle},
        {"nothing", "", ""},
    };
    // All cases run in one loop, so c.what names the failing one in the message.
    for (const TitleCase& c : cases)
        EXPECT_EQ(CleanStreamTitle(c.raw.constData()), c.shown) << c.what;
    EXPECT_EQ(CleanStreamTitle(nullptr), QString());
}

TEST(StreamTitle, IsTheIcecastTitleElseTheStreamsOwnTags) {
    EXPECT_EQ(StreamTitleOf("Icy Artist - Song", "Tag Artist", "Tag Song"), "Icy Artist - Song");
    EXPECT_EQ(StreamTitleOf("", "Tag Artist", "Tag Song"), "Tag Artist - Tag Song");
    EXPECT_EQ(StreamTitleOf("", "", "Tag Song"), "Tag Song");
    // An artist without a title gives no title at all, while a title alone stands by itself.
    EXPECT_EQ(StreamTitleOf("", "Tag Artist", ""), "");
}

// An Ogg song of `seconds` with Vorbis comments, as an Icecast Ogg mount sends each song.
QByteArray OggSong(const QString& artist, const QString& title, int seconds) {
    // The title is part of the file name, so the two songs do not overwrite each other.
    const QString path = test_media::Dir() + "/song-" + title + ".ogg";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:a",
                            "libvorbis", "-metadata", "artist=" + artist, "-metadata",
                            "title=" + title, path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An Icecast Ogg mount names each song in the comments of a new chained stream: both songs'
// names come through, as "Artist - Title".
TEST(StreamTitle, AnOggStreamNamesEachSongFromItsComments) {
    const QByteArray first = OggSong("Artist One", "First Song", 3);
    // The second song is long enough to be still playing through the second wait of up to 20 s.
    const QByteArray second = OggSong("Artist Two", "Second Song", 30);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty()) << "ffmpeg could not make the songs";
    QFile chained(test_media::Dir() + "/chained.ogg");
    ASSERT_TRUE(chained.open(QIODevice::WriteOnly));
    // Writing the two files back to back makes one chained Ogg stream, each link with its own
    // comments.
    chained.write(first + second);
    chained.close();

    CMediaEngine engine(player_test::HeadlessEngine());
    engine.Load(player_test::Server().Url("/media/chained.ogg"));
    EXPECT_TRUE(player_test::WaitFor(
        [&] { return engine.Status().streamTitle == "Artist One - First Song"; }, 20000))
        << engine.Status().streamTitle.toStdString();
    EXPECT_TRUE(player_test::WaitFor(
        [&] { return engine.Status().streamTitle == "Artist Two - Second Song"; }, 20000))
        << engine.Status().streamTitle.toStdString();
}

}  // namespace
