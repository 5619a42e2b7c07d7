/*
 * Drives ReadXmltv with byte sources in memory and a sink that collects each channel and
 * programme. It covers decoded texts, episode numbering, encodings, length bounds, malformed
 * markup, bad bytes with their lines, line counts past 2^31, nesting depth and cancellation.
 * CPieceSource hands out at most a fixed number of bytes per Read, and most cases run with pieces
 * of 1 byte and of 1 MiB, so no result may depend on where a buffer splits. The reader pushes
 * results into the IXmltvSink and stops when Continue returns false. ParseXmltvTime is checked on
 * its own at the end.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <cstring>

#include "guide/xmltv_reader.h"
#include "guide/xmltv_time.h"
#include "guide_test_data.h"

// The XMLTV reader on documents in memory, fed in small pieces so that every token also
// crosses a buffer boundary somewhere.
namespace {

class CPieceSource final : public IGuideByteSource {
public:
    CPieceSource(QByteArray bytes, qint64 piece) : m_bytes(std::move(bytes)), m_piece(piece) {}
    qint64 Read(char* buffer, qint64 size) override {
        // Takes the least of the caller's room, the piece size and what is left, so it returns 0
        // once every byte has been handed out.
        const qint64 count = std::min({size, m_piece, qint64(m_bytes.size()) - m_at});
        std::memcpy(buffer, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    // This source has no failures to report.
    QString ErrorText() const override { return {}; }

private:
    QByteArray m_bytes;
    qint64 m_piece;
    qint64 m_at = 0;
};

struct Collected final : IXmltvSink {
    std::vector<XmltvChannel> channels;
    std::vector<XmltvProgramme> programmes;
    void Channel(const XmltvChannel& channel) override { channels.push_back(channel); }
    void Programme(const XmltvProgramme& programme) override { programmes.push_back(programme); }
    // Never cancels.
    bool Continue(qint64) override { return true; }
};

// The default piece of 7 bytes splits tokens at odd offsets.
XmltvReadResult Read(const QByteArray& document, Collected& sink, qint64 piece = 7) {
    CPieceSource source(document, piece);
    return ReadXmltv(source, sink);
}

TEST(XmltvReader, ChannelsAndProgrammesWithTheirTextsDecoded) {
    const QByteArray document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
        "<!-- made by hand -->\n"
        "<tv generator-info-name='test'>\n"
        "  <channel id=\"a&amp;b.tv\"><display-name lang=\"en\"> A &amp; B </display-name>"
        "<display-name>AB</display-name><icon src=\"x.png\"/></channel>\n"
        "  <programme start=\"20261213200000 +0100\" channel=\"a&amp;b.tv\">\n"
        "    <title lang=\"de\">Caf&#233; &#x263A; <![CDATA[<live>]]></title>\n"
        "    <title lang=\"en\">Second title</title>\n"
        "    <desc>Line one\nline two</desc><category>News</category>\n"
        "  </programme>\n"
        "</tv>\n";
    // A piece of 1 << 20 holds the whole document in a single read.
    for (qint64 piece : {qint64(1), qint64(7), qint64(1 << 20)}) {
        Collected sink;
        const XmltvReadResult result = Read(document, sink, piece);
        ASSERT_TRUE(result.Ok()) << result.errorLine << ": " << result.error.toStdString();
        ASSERT_EQ(sink.channels.size(), 1u);
        EXPECT_EQ(sink.channels[0].id, "a&b.tv");
        // Each display name is kept in order with its surrounding spaces trimmed, and its lang
        // attribute is dropped.
        EXPECT_EQ(sink.channels[0].displayNames, (std::vector<QByteArray>{"A & B", "AB"}));
        EXPECT_EQ(sink.channels[0].line, 5);
        ASSERT_EQ(sink.programmes.size(), 1u);
        const XmltvProgramme& programme = sink.programmes[0];
        EXPECT_EQ(programme.channel, "a&b.tv");
        // The start is kept as raw text, and a missing stop leaves stop empty.
        EXPECT_EQ(programme.start, "20261213200000 +0100");
        EXPECT_TRUE(programme.stop.isEmpty());
        // Decimal and hexadecimal character references are decoded, CDATA is taken literally, and
        // only the first title is kept.
        EXPECT_EQ(QString::fromUtf8(programme.title), QString::fromUtf8("Café ☺ <live>"));
        EXPECT_EQ(programme.description, "Line one\nline two");
        EXPECT_EQ(programme.line, 6);
        // Nothing here exceeds a bound.
        EXPECT_FALSE(programme.cut);
    }
}

// The first sub-title is kept; the episode as the guide shows it on screen, else counted from
// xmltv_ns (season.episode.part, each from 0), else none.
TEST(XmltvReader, SubTitleAndEpisodeInTheFormsGuidesWrite) {
    struct Case {
        const char* elements;
        const char* subTitle;
        const char* episode;
    };
    // xmltv_ns counts from 0, so "0.4." gives S1 E5. Spaces and the "/total" parts are ignored, so
    // "2 . 9/12 . 0/1" gives S3 E10. A missing season or episode leaves only the other. An
    // onscreen number wins in either order, and other systems give none.
    const Case cases[] = {
        {"<sub-title>Pilot</sub-title><sub-title>Second</sub-title>", "Pilot", ""},
        {"<episode-num system=\"xmltv_ns\">0.4.</episode-num>", "", "S1 E5"},
        {"<episode-num system=\"xmltv_ns\">2 . 9/12 . 0/1</episode-num>", "", "S3 E10"},
        {"<episode-num system=\"xmltv_ns\">.6.</episode-num>", "", "E7"},
        {"<episode-num system=\"xmltv_ns\">1..</episode-num>", "", "S2"},
        {"<episode-num system=\"xmltv_ns\">0.4.</episode-num>"
         "<episode-num system=\"onscreen\">Ep. 5</episode-num>",
         "", "Ep. 5"},
        {"<episode-num system=\"onscreen\">S01E05</episode-num>"
         "<episode-num system=\"xmltv_ns\">0.4.</episode-num>",
         "", "S01E05"},
        {"<episode-num system=\"dd_progid\">EP0123.0045</episode-num>", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        Collected sink;
        const XmltvReadResult result =
            Read(QByteArray("<tv><programme start=\"20261213200000\" channel=\"a\">"
                            "<title>T</title>") +
                     c.elements + "</programme></tv>",
                 sink);
        ASSERT_TRUE(result.Ok()) << result.error.toStdString();
        ASSERT_EQ(sink.programmes.size(), 1u);
        EXPECT_EQ(sink.programmes[0].subTitle, c.subTitle);
        EXPECT_EQ(sink.programmes[0].episode, c.episode);
    }
}

TEST(XmltvReader, Latin1DocumentGivesUtf8Texts) {
    Collected sink;
    // A start of "1" is accepted because the reader keeps the start as text.
    ASSERT_TRUE(Read("<?xml version='1.0' encoding='ISO-8859-1'?><tv><programme start='1' "
                     "channel='c'><title>M\xFCnchen</title></programme></tv>",
                     sink)
                    .Ok());
    // The declared ISO-8859-1 byte is converted, so the title equals the UTF-8 "München".
    EXPECT_EQ(QString::fromUtf8(sink.programmes.at(0).title), QString::fromUtf8("München"));
}

TEST(XmltvReader, OverlongTextsAreCutAtTheirBoundOnACharacterBoundary) {
    // Each "é" takes two UTF-8 bytes, so the description is twice its bound; a cut at an odd byte
    // would split a character.
    const QByteArray longDescription = QByteArray("é").repeated(kMaxDescriptionBytes);
    Collected sink;
    ASSERT_TRUE(Read("<tv><programme start='1' channel='c'><title>" +
                         QByteArray("x").repeated(kMaxTitleBytes) + "</title><desc>" +
                         longDescription + "</desc></programme></tv>",
                     sink, 1 << 16)
                    .Ok());
    const XmltvProgramme& programme = sink.programmes.at(0);
    // The cut flag is per programme: it is set by the description even though the title is kept
    // whole.
    EXPECT_EQ(programme.title.size(), kMaxTitleBytes);  // exactly the bound: kept whole
    EXPECT_TRUE(programme.cut);
    EXPECT_EQ(programme.description.size(), kMaxDescriptionBytes);
    // The last character must still be a whole "é", so the cut fell between characters.
    EXPECT_TRUE(QString::fromUtf8(programme.description).endsWith(QString::fromUtf8("é")));
}

// Each malformed document fails on the line named, with a message that says what is wrong;
// what came before the fault has been passed on.
TEST(XmltvReader, MalformedDocumentsFailNamingTheLine) {
    struct Case {
        const char* document;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"<tv>\n<channel id='a'>\n</tv>", 3, "</tv> does not close <channel>"},
        {"<tv>\n<programme start='1' channel='a'>\n", 3, "ends inside <programme>"},
        {"<?xml version='1.0'?>\n<html></html>", 2, "the root element is <html>, not <tv>"},
        {"<tv>\n<title>&nbsp;</title></tv>", 2, "the entity &nbsp; is not accepted"},
        {"<!DOCTYPE tv [\n<!ENTITY a \"aaaa\">]>\n<tv>&a;</tv>", 1, "declares entities"},
        {"<tv>\n\n<programme start=1 channel='a'/></tv>", 3, "without quotes"},
        {"<tv></tv>\n<tv></tv>", 2, "a second root element"},
        {"<tv>\n<a>x & y</a></tv>", 2, "starts no reference"},
        {"<tv>\n<a>&#0;</a></tv>", 2, "the entity &#0; is not accepted"},
        {"<tv>\n<a b='1'c='2'/></tv>", 2, "a malformed attribute in <a>"},
        {"<tv><!-- never closed\n\n", 3, "ends inside a comment"},
        {"", 1, "no <tv> element"},
        {"\xFF\xFE<\0t\0v\0>\0", 1, "UTF-16"},
        {"\xEF\xBB\xBF\xFE\xFF<tv/>", 1, "UTF-16"},
        {"<?xml version='1.0' encoding='Shift_JIS'?><tv/>", 1, "the encoding shift_jis"},
    };
    for (const Case& c : cases) {
        // Only the first UTF-16 case begins with this byte; the second begins with a byte order
        // mark and has no null bytes.
        const bool utf16 = c.document[0] == '\xFF';
        // strlen would stop at the first null byte of the UTF-16 document; 10 is its full length.
        const QByteArray document(c.document, utf16 ? 10 : qsizetype(std::strlen(c.document)));
        for (qint64 piece : {qint64(1), qint64(1 << 20)}) {
            Collected sink;
            const XmltvReadResult result = Read(document, sink, piece);
            EXPECT_EQ(result.errorLine, c.line) << c.document << " in pieces of " << piece;
            EXPECT_TRUE(result.error.contains(QLatin1String(c.message)))
                << c.document << " in pieces of " << piece << " -> " << result.error.toStdString();
        }
    }
}

// Bytes that are no character of the declared encoding, or a character XML does not allow,
// are refused like malformed markup: on their line, the bytes shown in hexadecimal.
TEST(XmltvReader, BytesThatAreNoCharacterOfTheEncodingAreRefusedNamingTheLine) {
    struct Case {
        QByteArray document;
        int line;
        const char* message;
    };
    const QByteArray utf8 = "<?xml version='1.0' encoding='UTF-8'?>\n";
    // Documents with embedded null bytes are built with explicit lengths, since the literal alone
    // would end at the null. The last case puts an incomplete sequence after the root has closed,
    // which is still refused on its line.
    const Case cases[] = {
        {utf8 + "<tv>\n<a>Caf\xE9 M\xFCnchen</a></tv>", 3, "not UTF-8 (E9 20)"},
        {"<tv>\n\n<a>\xFF\xFE</a></tv>", 3, "not UTF-8 (FF)"},
        {"<tv>\n<a>\xED\xA0\x80</a></tv>", 2, "not UTF-8 (ED A0 80)"},
        {"<tv>\n<a>\xC0\xAF</a></tv>", 2, "not UTF-8 (C0)"},
        {"<tv>\n<a>\xF4\x90\x80\x80</a></tv>", 2, "not UTF-8 (F4 90 80 80)"},
        {"<tv>\n<a>\xEF\xBF\xBF</a></tv>", 2, "a character that XML does not allow (EF BF BF)"},
        {QByteArray("<tv>\n<a>x\0y</a></tv>", 19), 2, "a character that XML does not allow (00)"},
        {QByteArray("<tv>\n<programme channel='a\0b' start='1'/></tv>", 46), 2, "allow (00)"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?>\n<tv>\x01</tv>", 2, "allow (01)"},
        {"<tv></tv>\n\xE2\x82", 2, "not UTF-8 (E2 82)"},
    };
    for (const Case& c : cases) {
        for (qint64 piece : {qint64(1), qint64(1 << 20)}) {
            Collected sink;
            const XmltvReadResult result = Read(c.document, sink, piece);
            EXPECT_EQ(result.errorLine, c.line) << c.document.toStdString();
            EXPECT_TRUE(result.error.contains(QLatin1String(c.message)))
                << c.document.toStdString() << " -> " << result.error.toStdString();
            // The offending bytes appear as hexadecimal, never as a raw null character in the
            // message.
            EXPECT_FALSE(result.error.contains(QChar(0)));
        }
    }
    Collected sink;
    // Valid sequences of four, two and three bytes, read one byte at a time, are accepted.
    EXPECT_TRUE(
        Read(utf8 + "<tv><a>\xF0\x9F\x93\xBA M\xC3\xBCnchen \xE2\x80\x94</a></tv>", sink, 1).Ok());
}

// "<tv>", more newlines than an int counts, then a fault.
constexpr qint64 kManyNewlines = (qint64(1) << 31) + 5;
class CManyLines final : public IGuideByteSource {
public:
    // The source produces about 2 GiB on the fly instead of holding it in memory.
    qint64 Read(char* buffer, qint64 size) override {
        const QByteArray head = "<tv>";
        const QByteArray tail = "</x>";
        const qint64 total = head.size() + kManyNewlines + tail.size();
        const qint64 count = std::min(size, total - m_at);
        for (qint64 i = 0; i < count;) {
            const qint64 at = m_at + i;
            // The head and tail are copied byte by byte; the newlines between them are filled in
            // runs.
            if (at < head.size() || at >= head.size() + kManyNewlines) {
                buffer[i] = at < head.size() ? head[at] : tail[at - head.size() - kManyNewlines];
                ++i;
            } else {
                // A run ends at whichever comes first, the end of this read or the end of the
                // newlines.
                const qint64 run = std::min(count - i, head.size() + kManyNewlines - at);
                std::memset(buffer + i, '\n', size_t(run));
                i += run;
            }
        }
        m_at += count;
        return count;
    }
    QString ErrorText() const override { return {}; }

private:
    qint64 m_at = 0;
};

// Lines are counted past 2^31: a fault after so many is still named by its line.
TEST(XmltvReader, LinesAreCountedPastTwoToTheThirtyFirst) {
    CManyLines source;
    Collected sink;
    const XmltvReadResult result = ReadXmltv(source, sink);
    // Lines are newlines plus one, counted in 64 bits.
    EXPECT_EQ(result.errorLine, kManyNewlines + 1);
    EXPECT_TRUE(result.error.contains("</x> does not close <tv>")) << result.error.toStdString();
}

TEST(XmltvReader, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    Collected sink;
    // 100000 unclosed levels must be refused for depth before the reader reaches the document's
    // end.
    const XmltvReadResult result = Read("<tv>" + QByteArray("<a>").repeated(100000), sink, 4096);
    EXPECT_TRUE(result.error.contains("nested more than")) << result.error.toStdString();
}

TEST(XmltvReader, SinkCanCancelBetweenBuffers) {
    struct Cancelling final : IXmltvSink {
        void Channel(const XmltvChannel&) override {}
        void Programme(const XmltvProgramme&) override {}
        bool Continue(qint64) override { return false; }
    } sink;
    // In 3-byte pieces, "<tv></tv>" takes several reads, and the sink refuses to continue from the
    // first check on.
    CPieceSource source("<tv></tv>", 3);
    const XmltvReadResult result = ReadXmltv(source, sink);
    EXPECT_TRUE(result.cancelled);
    // A cancelled read is not Ok even though the document itself is well formed.
    EXPECT_FALSE(result.Ok());
}

TEST(XmltvTime, OffsetsAndPrecisionsAsGuidesWriteThem) {
    struct Case {
        const char* text;
        const char* utc;  // nullptr: not a time
    };
    // The offset is subtracted, so 20:00 +0100 is 19:00 UTC and 20:00 -0530 is 01:30 the next day.
    // No offset, Z, UTC and GMT all mean UTC. February 29 is valid only in a leap year. Named
    // zones are matched without regard to case, while unknown names and trailing characters are
    // refused. Forms of 4, 6, 8, 10 and 12 digits are accepted, and lengths such as 3, 7 and 13
    // are not.
    const Case cases[] = {
        {"20261213200000 +0100", "2026-12-13T19:00:00"},
        {"20261213200000 -0530", "2026-12-14T01:30:00"},
        {"20261213200000+01:00", "2026-12-13T19:00:00"},
        {"20261213200000", "2026-12-13T20:00:00"},
        {"20261213200000 Z", "2026-12-13T20:00:00"},
        {"202612132000 +0000", "2026-12-13T20:00:00"},
        {"20240229235959 +0000", "2024-02-29T23:59:59"},
        {"20270101003000 +0200", "2026-12-31T22:30:00"},
        {"20230229120000", nullptr},
        {"20261313200000", nullptr},
        {"20261213250000", nullptr},
        {"2026121320000", nullptr},
        {"20261213200000 +01", "2026-12-13T19:00:00"},
        // Zone names, as XMLTV's own tools write and read them.
        {"20010829000500 BST", "2001-08-28T23:05:00"},
        {"20261213200000 UTC", "2026-12-13T20:00:00"},
        {"20261213200000 GMT", "2026-12-13T20:00:00"},
        {"20261213200000 EST", "2026-12-14T01:00:00"},
        {"20261213200000 cet", "2026-12-13T19:00:00"},
        {"20261213200000 XYZ", nullptr},
        {"20261213200000 +0100x", nullptr},
        // Shorter forms: what is left off is the start of its unit.
        {"200006031633", "2000-06-03T16:33:00"},
        {"2026121320", "2026-12-13T20:00:00"},
        {"20261214", "2026-12-14T00:00:00"},
        {"20261214 +0100", "2026-12-13T23:00:00"},
        {"200209", "2002-09-01T00:00:00"},
        {"2026", "2026-01-01T00:00:00"},
        {"202", nullptr},
        {"2026121", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // The result is seconds since the epoch, compared against Utc's value for the same
        // instant.
        const std::optional<qint64> seconds = ParseXmltvTime(QByteArrayView(c.text));
        if (c.utc == nullptr) {
            EXPECT_FALSE(seconds) << c.text;
        } else {
            ASSERT_TRUE(seconds) << c.text;
            EXPECT_EQ(*seconds, Utc(c.utc).toSecsSinceEpoch()) << c.text;
        }
    }
}

}  // namespace
