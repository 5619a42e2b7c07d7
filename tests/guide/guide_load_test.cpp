/*
 * Runs CGuideLoader on a temporary catalogue and reads the result back through CGuideLookup, as
 * the windows do. The fixture's SetUp opens the one connection, m_db, that every loader and lookup
 * here uses. Its helpers write guide files next to the catalogue, run a fresh loader with a fixed
 * clock and an optional cancel flag, and turn the stored guide into titles or "HH:mm-HH:mm Title"
 * lines. Tests check the counts, warnings and messages a load returns. They also check that a
 * failed, cancelled or refused load leaves the catalogue file and the guide file unchanged byte
 * for byte. Some tests open a second connection or run a local HTTP server.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "guide/guide_loader.h"
#include "guide/guide_lookup.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"
#include "guide/guide_store.h"
#include "guide_test_data.h"
#include "support/catalogue_fixture.h"
#include "support/http_test_server.h"

// Guide loads into a real catalogue file, looked up as the windows do.
namespace {

// The fixed "now" each Load gives the loader, so which programmes count as ended does not depend
// on the clock. For example, a programme ending at 14:00 on the 12th is 22 hours past and kept,
// while one ending at 09:00 on the 11th is 51 hours past and counted as ended.
const QDateTime kLoadTime = Utc("2026-12-13T12:00:00");

class GuideLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three stations: S1 is matched by tvg-id once TagAlpha runs, while S2 and S3 are matched
        // by display name. S3's non-ASCII name exercises case folding beyond ASCII.
        m_catalogue.Insert("Station", {{{"StationSN", "S1"}, {"StationName", "Alpha TV"}},
                                       {{"StationSN", "S2"}, {"StationName", "Beta Radio"}},
                                       {{"StationSN", "S3"}, {"StationName", "München TV"}}});
        m_db.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    }

    // Gives S1 the tvg-id "alpha.tv", as an import of its playlist would.
    void TagAlpha() {
        // A fresh catalogue has no StationGuide table (see the name-matching test), so it must be
        // created before the row can be inserted.
        EnsureGuideTables(m_db);
        m_catalogue.Execute(
            "INSERT INTO StationGuide (StationSN, GuideChannelID) VALUES ('S1', 'alpha.tv')");
    }

    QString File(const char* name, const QByteArray& bytes, bool gzip = false) {
        // Guide files go into the catalogue's own temporary directory; with gzip set, the bytes
        // are written compressed.
        return WriteGuideFile(QDir(m_catalogue.Dir()).filePath(name), bytes, gzip);
    }

    // A new loader per call, so no state carries from one load to the next; the fixed kLoadTime
    // decides what counts as past.
    GuideLoadResult Load(const QStringList& files, const std::atomic<bool>* cancel = nullptr) {
        CGuideLoader loader(m_db);
        loader.SetNow(kLoadTime);
        loader.SetCancelFlag(cancel);
        return loader.Load(files);
    }

    QString NowTitle(const char* station, const char* at) {
        const GuideNowNext nowNext = CGuideLookup(m_db).NowNext(station, Utc(at));
        // "(none)" lets a test compare an empty slot with EXPECT_EQ like any title.
        return nowNext.now ? nowNext.now->title : QStringLiteral("(none)");
    }

    // The station's programmes on the load's day and the next, as "HH:mm-HH:mm Title" (UTC).
    QStringList Schedule(const char* station) {
        QStringList lines;
        // Three UTC days, the 12th to the 15th, around kLoadTime. The lines come out in the order
        // Programmes returns, which is start order.
        for (const GuideProgramme& programme : CGuideLookup(m_db).Programmes(
                 station, Utc("2026-12-12T00:00:00"), Utc("2026-12-15T00:00:00"))) {
            lines << programme.start.toUTC().toString("HH:mm") + "-" +
                         programme.stop.toUTC().toString("HH:mm") + " " + programme.title;
        }
        return lines;
    }

    // A guide with one programme "<title>" for Alpha, on at the load time.
    QString AlphaGuide(const char* name, const char* title) {
        // Runs 11:00 to 13:00 UTC, so a NowTitle at 12:00, the load time, finds this title.
        return File(name,
                    GuideXml(ChannelXml("alpha.tv", "Alpha") +
                             ProgrammeXml("alpha.tv", "20261213110000", "20261213130000", title)));
    }

    CTempCatalogue m_catalogue;
    CDaoDatabase m_db;
};

// Offsets: "13:00 +0100" becomes 12:00 UTC and "08:00 -0500" becomes 13:00 UTC. "Open End" has no
// stop, so it ends at the next start, 14:30. "Last" has no stop and nothing after it, so it is not
// stored and counts as noEnd, leaving 3 programmes.
TEST_F(GuideLoadTest, OffsetsGiveUtcAndAMissingStopEndsAtTheNextStart) {
    TagAlpha();
    const GuideLoadResult result = Load({File(
        "tz.xml", GuideXml(ChannelXml("alpha.tv", "Alpha") +
                           ProgrammeXml("alpha.tv", "20261213130000 +0100", "20261213140000 +0100",
                                        "Noon News") +
                           ProgrammeXml("alpha.tv", "20261213080000 -0500", "", "Open End") +
                           ProgrammeXml("alpha.tv", "20261213143000", "20261213150000", "In UTC") +
                           ProgrammeXml("alpha.tv", "20261213160000 +0000", "", "Last")))});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(Schedule("S1"),
              QStringList({"12:00-13:00 Noon News", "13:00-14:30 Open End", "14:30-15:00 In UTC"}));
    EXPECT_EQ(result.counts.programmes, 3);
    EXPECT_EQ(result.counts.noEnd, 1);  // "Last": nothing follows it

    // 12:30 falls inside 12:00 to 13:00, so now is "Noon News". Its description is the one the
    // test data writes for that title. Next is the programme starting at 13:00.
    const GuideNowNext nowNext = CGuideLookup(m_db).NowNext("S1", Utc("2026-12-13T12:30:00"));
    ASSERT_TRUE(nowNext.now && nowNext.next);
    EXPECT_EQ(nowNext.now->title, "Noon News");
    EXPECT_EQ(nowNext.now->description, "About Noon News");
    EXPECT_EQ(nowNext.next->title, "Open End");
}

TEST_F(GuideLoadTest, StationsWithoutTvgIdMatchADisplayNameWithoutRegardToCase) {
    // No tvg-id anywhere: this catalogue has no guide tables until the load makes them.
    ASSERT_FALSE(HasGuideTables(m_db));
    // "BETA RADIO" and "MÜNCHEN TV" match S2 and S3 without regard to case, so channels is 2.
    // "other" is declared but matches no station, so it is unused. "ghost" is never declared, so
    // it is unknown and gets the one warning. S1 ("Alpha TV") matches nothing.
    const QString guide =
        File("names.xml",
             GuideXml(ChannelXml("beta.fm", "BETA RADIO") + ChannelXml("other", "Other") +
                      ChannelXml("muenchen.de", "MÜNCHEN TV") +
                      ProgrammeXml("muenchen.de", "20261213110000", "20261213130000", "Bayern") +
                      ProgrammeXml("beta.fm", "20261213110000", "20261213130000", "Beta Show") +
                      ProgrammeXml("other", "20261213110000", "20261213130000", "Unused") +
                      ProgrammeXml("ghost", "20261213110000", "20261213130000", "Ghost")));
    const GuideLoadResult result = Load({guide});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(NowTitle("S2", "2026-12-13T12:00:00"), "Beta Show");
    EXPECT_EQ(NowTitle("S3", "2026-12-13T12:00:00"), "Bayern");
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "(none)");
    EXPECT_EQ(result.counts.channels, 2);
    EXPECT_EQ(result.counts.unusedChannel, 1);
    EXPECT_EQ(result.counts.unknownChannel, 1);
    EXPECT_EQ(result.warnings,
              QStringList({guide + ": line 9: a programme of the unknown channel \"ghost\""}));
}

// Only the unreadable start and the stop before its start are warned about. "Two Days Ago" ended
// 51 hours before kLoadTime and is counted without a warning. "Within A Day" ended 22 hours before
// and is kept.
TEST_F(GuideLoadTest, UnreadableTimesAndLongEndedProgrammesArePassedOver) {
    TagAlpha();
    const QString guide = File(
        "times.xml",
        GuideXml(ProgrammeXml("alpha.tv", "yesterday", "20261213130000", "Bad Start") +
                 ProgrammeXml("alpha.tv", "20261213110000", "20261213100000", "Stop Before Start") +
                 ProgrammeXml("alpha.tv", "20261211080000", "20261211090000", "Two Days Ago") +
                 ProgrammeXml("alpha.tv", "20261212130000", "20261212140000", "Within A Day") +
                 ProgrammeXml("alpha.tv", "20261213110000", "20261213130000", "Now On")));
    const GuideLoadResult result = Load({guide});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(Schedule("S1"), QStringList({"13:00-14:00 Within A Day", "11:00-13:00 Now On"}));
    EXPECT_EQ(result.counts.unreadableTime, 1);
    EXPECT_EQ(result.counts.stopBeforeStart, 1);
    EXPECT_EQ(result.counts.ended, 1);
    EXPECT_EQ(result.warnings,
              QStringList({guide + ": line 3: a programme with the unreadable time \"yesterday\"",
                           guide + ": line 4: a programme whose stop \"20261213100000\" is "
                                   "before its start \"20261213110000\""}));
}

// A station with an archive keeps as many days of the past as it does, and a programme's
// sub-title and episode go into the guide file.
TEST_F(GuideLoadTest, ThePastAnArchiveKeepsIsLoadedWithSubTitlesAndEpisodes) {
    TagAlpha();
    // No WHERE clause is needed: TagAlpha wrote only S1's row. With three archive days, the 11th
    // is kept, although without the archive it counts as ended (see the previous test). The 9th is
    // still dropped, so ended is 1.
    m_catalogue.Execute("UPDATE StationGuide SET CatchupMode = 'shift', CatchupDays = 3");
    const QString guide = File(
        "archive.xml",
        GuideXml(ProgrammeXml("alpha.tv", "20261209080000", "20261209090000", "Four Days Ago") +
                 "<programme start=\"20261211080000\" stop=\"20261211090000\" "
                 "channel=\"alpha.tv\"><title>Two Days Ago</title><sub-title>Part two"
                 "</sub-title><episode-num system=\"xmltv_ns\">1.3.</episode-num></programme>\n" +
                 ProgrammeXml("alpha.tv", "20261213110000", "20261213130000", "Now On")));
    const GuideLoadResult result = Load({guide});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    // The span starts on the 1st so that any past programme kept would show. Exactly two remain.
    const std::vector<GuideProgramme> kept =
        CGuideLookup(m_db).Programmes("S1", Utc("2026-12-01T00:00:00"), Utc("2026-12-15T00:00:00"));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].title, "Two Days Ago");
    EXPECT_EQ(kept[0].subTitle, "Part two");
    // xmltv_ns counts from zero, so "1.3." gives season 2, episode 4.
    EXPECT_EQ(kept[0].episode, "S2 E4");
    EXPECT_EQ(kept[1].title, "Now On");
    EXPECT_EQ(result.counts.ended, 1);
}

// A block and its parts: "now" is the programme on at that moment that started last, and of
// those that started together the shortest.
TEST_F(GuideLoadTest, OverlappingProgrammesGiveTheOneOnThatStartedLast) {
    // Three programmes start at 13:00: Opening to 13:10, Half Hour to 13:30 and Block to 14:00.
    // Part Two runs 13:15 to 13:25.
    TagAlpha();
    const GuideLoadResult result = Load(
        {File("overlap.xml",
              GuideXml(ChannelXml("alpha.tv", "Alpha") +
                       ProgrammeXml("alpha.tv", "20261213130000", "20261213133000", "Half Hour") +
                       ProgrammeXml("alpha.tv", "20261213130000", "20261213140000", "Block") +
                       ProgrammeXml("alpha.tv", "20261213130000", "20261213131000", "Opening") +
                       ProgrammeXml("alpha.tv", "20261213131500", "20261213132500", "Part Two")))});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    // At 13:12 Opening has ended, and of the two left from 13:00 the shorter, Half Hour, wins. At
    // 13:20 Part Two started last. At 14:00 Block's stop is exclusive, so nothing is on.
    const struct {
        const char* at;
        const char* now;
    } cases[] = {
        {"2026-12-13T13:05:00", "Opening"},  {"2026-12-13T13:12:00", "Half Hour"},
        {"2026-12-13T13:20:00", "Part Two"}, {"2026-12-13T13:27:00", "Half Hour"},
        {"2026-12-13T13:40:00", "Block"},    {"2026-12-13T14:00:00", "(none)"},
    };
    for (const auto& c : cases) EXPECT_EQ(NowTitle("S1", c.at), c.now) << c.at;
    // At 13:05 next is Part Two, at 13:15. Half Hour and Block started with Opening, so they are
    // not "next".
    const GuideNowNext opening = CGuideLookup(m_db).NowNext("S1", Utc("2026-12-13T13:05:00"));
    ASSERT_TRUE(opening.next);
    EXPECT_EQ(opening.next->title, "Part Two");
}

// A programme of no length is valid: passed over quietly, under its own name, and the one
// before it without a stop still ends where it starts.
TEST_F(GuideLoadTest, ZeroLengthProgrammeIsPassedOverAndStillEndsTheOneBefore) {
    TagAlpha();
    // "Marker" starts and stops at 12:00 and is not stored, yet "Open End" still ends at its
    // start, 12:00, not at 13:00. The zero length is only counted and named in the message,
    // without a warning.
    const GuideLoadResult result = Load(
        {File("zero.xml",
              GuideXml(ProgrammeXml("alpha.tv", "20261213110000", "", "Open End") +
                       ProgrammeXml("alpha.tv", "20261213120000", "20261213120000", "Marker") +
                       ProgrammeXml("alpha.tv", "20261213130000", "20261213140000", "Later")))});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(Schedule("S1"), QStringList({"11:00-12:00 Open End", "13:00-14:00 Later"}));
    EXPECT_EQ(result.counts.zeroLength, 1);
    EXPECT_EQ(result.counts.unreadableTime, 0);
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join("\n").toStdString();
    EXPECT_TRUE(result.message.contains("1 of no length")) << result.message.toStdString();
}

// A guide with nothing for the user's stations would leave them without one: refused.
TEST_F(GuideLoadTest, GuideMatchingNoStationIsRefusedAndTheOldGuideStays) {
    TagAlpha();
    // A successful load first, so there is an old guide whose survival the refusals can be checked
    // against.
    ASSERT_TRUE(Load({AlphaGuide("old.xml", "Old Show")}).Ok());
    const QByteArray guideBefore = FileBytes(GuideFilePath(m_catalogue.Path()));
    const QString others = File(
        "others.xml", GuideXml(ChannelXml("gamma.tv", "Gamma") + ChannelXml("delta.tv", "Delta") +
                               ProgrammeXml("gamma.tv", "20261213110000", "20261213130000", "G")));
    // A guide whose channels are all someone else's and a guide with nothing in it are refused
    // alike.
    for (const QString& guide : {others, File("empty.xml", "<tv></tv>")}) {
        const GuideLoadResult result = Load({guide});
        EXPECT_EQ(result.outcome, GuideLoadResult::Outcome::Failed);
        EXPECT_TRUE(result.message.startsWith(
            "Nothing in this guide belongs to your stations; the guide is as it was."))
            << result.message.toStdString();
    }
    // unusedExamples lists the unmatched channel ids in file order.
    EXPECT_EQ(Load({others}).unusedExamples, QStringList({"gamma.tv", "delta.tv"}));
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "Old Show");
    EXPECT_EQ(FileBytes(GuideFilePath(m_catalogue.Path())), guideBefore);
}

// The same programme twice, in one file or in two sources that share a channel, is stored
// once: the first source's.
TEST_F(GuideLoadTest, RepeatedProgrammeIsKeptOnceTheFirstSourcesWins) {
    TagAlpha();
    // The first file holds "Show" twice, which repeats once. The second file's 11:00 programme has
    // a different stop and title but the same channel and start, so it repeats too, giving 2.
    // "Show" from the first source stays.
    const QByteArray show = ProgrammeXml("alpha.tv", "20261213110000", "20261213120000", "Show");
    const QString first =
        File("first.xml", GuideXml(ChannelXml("alpha.tv", "Alpha") + show + show));
    const QString second =
        File("second.xml",
             GuideXml(ChannelXml("alpha.tv", "Alpha") +
                      ProgrammeXml("alpha.tv", "20261213110000", "20261213123000", "Other Title") +
                      ProgrammeXml("alpha.tv", "20261213120000", "20261213130000", "After")));
    const GuideLoadResult result = Load({first, second});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(Schedule("S1"), QStringList({"11:00-12:00 Show", "12:00-13:00 After"}));
    EXPECT_EQ(result.counts.repeated, 2);
    EXPECT_EQ(result.counts.programmes, 2);
}

// Channels a station names by tvg-id are kept though the guide does not declare them, and
// counted; an id matches without regard to case in any script.
TEST_F(GuideLoadTest, UndeclaredAndNonAsciiChannelsAreKeptAndCounted) {
    // No ChannelXml declares either id, yet both are stored. 'münchen.tv' matches 'MÜNCHEN.TV' by
    // case folding outside ASCII.
    EnsureGuideTables(m_db);
    m_catalogue.Execute(
        "INSERT INTO StationGuide (StationSN, GuideChannelID) VALUES "
        "('S1', 'alpha.tv'), ('S3', 'münchen.tv')");
    const GuideLoadResult result = Load(
        {File("undeclared.xml",
              GuideXml(ProgrammeXml("alpha.tv", "20261213110000", "20261213130000", "Alpha Show") +
                       ProgrammeXml("MÜNCHEN.TV", "20261213110000", "20261213130000", "Bayern")))});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "Alpha Show");
    EXPECT_EQ(NowTitle("S3", "2026-12-13T12:00:00"), "Bayern");
    EXPECT_EQ(result.message.toStdString(), "Loaded 2 programmes of 2 channels from 1 source.");
}

// The station's tvg-name finds the channel by display name when its tvg-id does not; the
// station's tvg-shift moves its programmes.
TEST_F(GuideLoadTest, TvgNameMatchesAfterTvgIdAndTvgShiftMovesTheProgrammes) {
    EnsureGuideTables(m_db);
    // S1's tvg-id is absent from the guide, so its tvg-name 'ALPHA ONE' finds channel "Alpha One".
    // The shift of -5400 s (-1:30) moves 11:00-13:00 to 09:30-11:30. S2 has no tvg-id; its
    // tvg-name "Beta Guide" is chosen over its station name "Beta Radio".
    m_catalogue.Execute(
        "INSERT INTO StationGuide (StationSN, GuideChannelID, TvgName, "
        "ShiftSeconds) VALUES ('S1', 'not.in.guide', 'ALPHA ONE', -5400), "
        "('S2', '', 'Beta Guide', 0)");
    const GuideLoadResult result = Load(
        {File("names.xml",
              GuideXml(ChannelXml("a1", "Alpha One") + ChannelXml("b", "Beta Guide") +
                       ChannelXml("c", "Beta Radio") +
                       ProgrammeXml("a1", "20261213110000", "20261213130000", "Alpha Show") +
                       ProgrammeXml("b", "20261213110000", "20261213130000", "By Tvg Name") +
                       ProgrammeXml("c", "20261213110000", "20261213130000", "By Station Name")))});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(Schedule("S1"), QStringList({"09:30-11:30 Alpha Show"}));
    // After the shift, 11:00 is inside the programme and 12:00 is past its new stop, 11:30.
    EXPECT_EQ(NowTitle("S1", "2026-12-13T11:00:00"), "Alpha Show");
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "(none)");
    EXPECT_EQ(NowTitle("S2", "2026-12-13T12:00:00"), "By Tvg Name");
}

TEST_F(GuideLoadTest, NewLoadReplacesTheOldGuideWholeAndMergesItsSources) {
    TagAlpha();
    // The first load stores "Old Show", so the next check can show it gone once the two-source
    // load replaces the whole guide.
    ASSERT_TRUE(Load({AlphaGuide("old.xml", "Old Show")}).Ok());
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "Old Show");

    // The last argument, true, writes this source gzip-compressed, so one load reads a plain and a
    // compressed source together.
    const QString beta =
        File("beta.xml.gz",
             GuideXml(ChannelXml("beta.fm", "Beta Radio") +
                      ProgrammeXml("beta.fm", "20261213110000", "20261213130000", "Beta Show")),
             true);
    const GuideLoadResult result = Load({AlphaGuide("new.xml", "New Show"), beta});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    EXPECT_EQ(Schedule("S1"), QStringList({"11:00-13:00 New Show"}));
    EXPECT_EQ(NowTitle("S2", "2026-12-13T12:00:00"), "Beta Show");
    EXPECT_EQ(result.message.toStdString(), "Loaded 2 programmes of 2 channels from 2 sources.");
}

// A load that fails anywhere, or is cancelled, leaves the file as it was, byte for byte.
TEST_F(GuideLoadTest, FailureOrCancelLeavesTheOldGuideAsItWas) {
    TagAlpha();
    ASSERT_TRUE(Load({AlphaGuide("old.xml", "Old Show")}).Ok());
    // Both files are captured after a good load; every failing case below, and the cancel, must
    // leave them unchanged.
    const QByteArray before = FileBytes(m_catalogue.Path());
    const QByteArray guideBefore = FileBytes(GuideFilePath(m_catalogue.Path()));

    const QByteArray good =
        GuideXml(ChannelXml("alpha.tv", "Alpha") +
                 ProgrammeXml("alpha.tv", "20261213110000", "20261213130000", "New Show"));
    QByteArray compressed;
    {
        // 100000 spaces follow the XML before compressing. The inner scope closes the file before
        // its cut copy is written. Dropping the last 20 bytes leaves a stream that ends early, and
        // the expected message names that and not an XML error.
        const QString path = File("whole.xml.gz", good + QByteArray(100000, ' '), true);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        compressed = file.readAll();
    }
    const QString truncated = File("cut.xml.gz", compressed.left(compressed.size() - 20));
    const QString malformed = File("bad.xml", GuideXml("<channel id='x'>\n</programme>"));
    struct Case {
        QStringList files;
        GuideLoadResult::Outcome outcome;
        QString message;
    };
    // In the first case a good source comes before the malformed one, and the whole load still
    // fails. A missing path is named by its file name alone. An ftp address is refused outright.
    const Case cases[] = {
        {{AlphaGuide("fine.xml", "New Show"), malformed},
         GuideLoadResult::Outcome::Failed,
         malformed + ": line 4: </programme> does not close <channel>."},
        {{truncated},
         GuideLoadResult::Outcome::Failed,
         truncated + ": the compressed file ends early (truncated download?)."},
        {{m_catalogue.Dir() + "/missing.xml"},
         GuideLoadResult::Outcome::Failed,
         "missing.xml: no such file."},
        {{"ftp://epg.example/guide.xml"},
         GuideLoadResult::Outcome::Failed,
         "only files and http or https"},
    };
    for (const Case& c : cases) {
        const GuideLoadResult result = Load(c.files);
        EXPECT_EQ(result.outcome, c.outcome) << c.message.toStdString();
        EXPECT_TRUE(result.message.contains(c.message)) << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith("The guide is as it was."));
    }
    // The flag is already set before the load starts, so the load reports Cancelled.
    const std::atomic<bool> cancel{true};
    EXPECT_EQ(Load({AlphaGuide("new.xml", "New Show")}, &cancel).outcome,
              GuideLoadResult::Outcome::Cancelled);

    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "Old Show");
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    EXPECT_EQ(FileBytes(GuideFilePath(m_catalogue.Path())), guideBefore);
    // A leftover "<guide path>.new" would mean an unfinished write was left behind.
    EXPECT_FALSE(QFileInfo::exists(GuideFilePath(m_catalogue.Path()) + ".new"));
}

// Fetches as the window's worker runs them: over its size bound, or cancelled while the
// server keeps sending; either way the old guide stays.
TEST_F(GuideLoadTest, DownloadsStopAtTheSizeBoundOrWhenCancelled) {
    TagAlpha();
    ASSERT_TRUE(Load({AlphaGuide("old.xml", "Old Show")}).Ok());
    const QByteArray before = FileBytes(m_catalogue.Path());
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    const QString url = server.Url() + "/guide.xml";

    // 5000 bytes against a bound of 4096; the message names the 4096 bound.
    server.Answer(CHttpTestServer::kAnyPath, 200, QByteArray(5000, ' '));
    CGuideLoader bounded(m_db);
    bounded.SetDownloadLimits(10000, 4096);
    const GuideLoadResult tooLarge = bounded.Load({url});
    EXPECT_EQ(tooLarge.outcome, GuideLoadResult::Outcome::Failed);
    EXPECT_EQ(tooLarge.message,
              url + ": the guide is larger than 4096 bytes. The guide is as it was.");

    // A server that keeps the download waiting: the progress names the address at once.
    server.StaySilent(CHttpTestServer::kAnyPath);
    std::atomic<bool> stop{false};
    QStringList told;
    CGuideLoader silent(m_db);
    silent.SetCancelFlag(&stop);
    silent.SetProgress([&](const QString& what, qint64, qint64) {
        told << what;
        stop = true;
    });
    EXPECT_EQ(silent.Load({url}).outcome, GuideLoadResult::Outcome::Cancelled);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.first(), "Downloading " + url);

    // The server never finishes. The callback cancels once more than 2,000,000 bytes are in, and
    // every report so far is "Downloading <url>".
    server.AnswerEndlessly(CHttpTestServer::kAnyPath);
    std::atomic<bool> cancel{false};
    qint64 received = 0;
    CGuideLoader cancelled(m_db);
    cancelled.SetCancelFlag(&cancel);
    cancelled.SetProgress([&](const QString& what, qint64 done, qint64) {
        EXPECT_EQ(what, "Downloading " + url);
        received = done;
        if (done > 2000000) cancel = true;
    });
    EXPECT_EQ(cancelled.Load({url}).outcome, GuideLoadResult::Outcome::Cancelled);
    EXPECT_GT(received, 2000000);

    // None of the three downloads changed the catalogue.
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

// The window reads the old guide on its own connection while a load runs on another, as when
// the load runs on a worker thread: it is neither locked out nor shown the half-written guide.
TEST_F(GuideLoadTest, AnotherConnectionReadsTheOldGuideWhileALoadRuns) {
    TagAlpha();
    ASSERT_TRUE(Load({AlphaGuide("old.xml", "Old Show")}).Ok());
    // 20000 ten-minute programmes from kLoadTime, each with 400 bytes of description. The file is
    // large enough for the loader to report progress at least 8 times.
    QByteArray body = ChannelXml("alpha.tv", "Alpha");
    const QByteArray description(400, 'd');
    for (int i = 0; i < 20000; ++i) {
        const QDateTime start = kLoadTime.addSecs(i * 600);
        const QByteArray format = "yyyyMMddHHmmss";
        body += "<programme start=\"" + start.toString(format).toLatin1() + "\" stop=\"" +
                start.addSecs(600).toString(format).toLatin1() +
                "\" channel=\"alpha.tv\"><title>Big Show</title><desc>" + description +
                "</desc></programme>\n";
    }
    const QString big = File("big.xml", GuideXml(body));

    // A second connection, standing in for the window. Each progress report reads now-and-next
    // through it while m_db writes.
    CDaoDatabase window;
    window.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    QStringList seen;
    CGuideLoader loader(m_db);
    loader.SetNow(kLoadTime);
    loader.SetProgress([&](const QString&, qint64, qint64) {
        const GuideNowNext nowNext = CGuideLookup(window).NowNext("S1", Utc("2026-12-13T12:00:00"));
        seen << (nowNext.now ? nowNext.now->title : QString());
    });
    const GuideLoadResult result = loader.Load({big});
    ASSERT_TRUE(result.Ok()) << result.message.toStdString();
    ASSERT_GE(seen.size(), 8);
    // Every read during the load saw "Old Show": none was blocked or saw part of the new guide.
    // Only after the load ends does "Big Show" appear.
    EXPECT_EQ(seen.count("Old Show"), seen.size());
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "Big Show");
}

// A second load while one runs (here, or in another program) is refused; the first goes on.
TEST_F(GuideLoadTest, SecondLoadIsRefusedWhileOneRuns) {
    TagAlpha();
    CDaoDatabase other;
    other.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    GuideLoadResult second;
    CGuideLoader first(m_db);
    first.SetNow(kLoadTime);
    // The callback attempts the second load at the first progress report only. After that attempt,
    // second.message is no longer empty, and the callback returns without trying again.
    first.SetProgress([&](const QString&, qint64, qint64) {
        if (!second.message.isEmpty()) return;
        CGuideLoader loader(other);
        second = loader.Load({AlphaGuide("second.xml", "Second")});
    });
    ASSERT_TRUE(first.Load({AlphaGuide("first.xml", "First")}).Ok());
    EXPECT_EQ(second.outcome, GuideLoadResult::Outcome::Failed);
    EXPECT_EQ(second.message, "A programme guide is being loaded already. The guide is as it was.");
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "First");
    ASSERT_TRUE(Load({AlphaGuide("third.xml", "Third")}).Ok());  // once it has ended
}

// The guide lives in its own file: a load never writes the catalogue, and an older catalogue's
// guide tables are moved out by the first load.
TEST_F(GuideLoadTest, LoadKeepsTheGuideInItsOwnFileAndMovesAnOldOneOut) {
    TagAlpha();
    // Old-style guide tables inside the catalogue, which the first load must move out into the
    // guide file.
    m_catalogue.Execute("CREATE TABLE GuideChannel (GuideChannelID TEXT, DisplayName TEXT)");
    m_catalogue.Execute(
        "CREATE TABLE Programme (GuideChannelID TEXT, StartTime INTEGER, "
        "StopTime INTEGER, Title TEXT, Description TEXT)");
    ASSERT_TRUE(Load({AlphaGuide("first.xml", "First")}).Ok());
    EXPECT_TRUE(QFileInfo::exists(GuideFilePath(m_catalogue.Path())));
    // Neither old table name is left in the catalogue's sqlite_master, while StationGuide, which
    // holds the stations' keys, stays.
    CGuideStatement oldTables(
        m_db, "SELECT count(*) FROM sqlite_master WHERE name IN ('GuideChannel', 'Programme')");
    ASSERT_TRUE(oldTables.Step());
    EXPECT_EQ(oldTables.Integer(0), 0);
    EXPECT_TRUE(HasGuideTables(m_db));  // the stations' keys stay

    // From the second load on, the catalogue file is compared byte for byte: only the guide file
    // changes.
    const QByteArray catalogue = FileBytes(m_catalogue.Path());
    ASSERT_TRUE(Load({AlphaGuide("second.xml", "Second")}).Ok());
    EXPECT_EQ(FileBytes(m_catalogue.Path()), catalogue);
    EXPECT_EQ(NowTitle("S1", "2026-12-13T12:00:00"), "Second");
    EXPECT_FALSE(QFileInfo::exists(GuideFilePath(m_catalogue.Path()) + ".new"));
}

}  // namespace
