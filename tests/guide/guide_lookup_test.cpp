/*
 * Tests CGuideLookup against guide rows written straight into the guide file, with no loader
 * involved, and GuideLine's local-time formatting. FillGuide ties S1 to tagged.de by tvg-id and S3
 * to missing.de, which has no channel. S2 ("Das Erste") is found through a lower-case ChannelName
 * row. The lookups check now and next, gaps, spans, cleaned-up texts, and a guide file lacking the
 * newer columns.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "guide/guide_keys.h"
#include "guide/guide_lookup.h"
#include "guide/guide_schema.h"
#include "guide_test_data.h"
#include "support/catalogue_fixture.h"

// The look-up on a real catalogue whose guide rows are written directly.
namespace {

class GuideLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalogue.Insert("Station", {{{"StationSN", "S1"}, {"StationName", "Tagged"}},
                                       {{"StationSN", "S2"}, {"StationName", "Das Erste"}},
                                       {{"StationSN", "S3"}, {"StationName", "Nobody"}}});
        m_db.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    }

    void FillGuide() {
        EnsureGuideTables(m_db);
        m_catalogue.Execute(
            "INSERT INTO StationGuide (StationSN, GuideChannelID) VALUES ('S1', 'tagged.de'), "
            "('S3', 'missing.de')");
        // s is 20:00 UTC. News runs 20:00-20:45 and Film 20:45-21:30, then a gap before Late
        // 22:00-22:30. Sport on erste.de runs 20:00-21:30.
        const qint64 s = Utc("2026-12-13T20:00:00").toSecsSinceEpoch();
        ExecuteOnGuideFile(
            m_catalogue.Path(),
            {"INSERT INTO Channel VALUES ('tagged.de'), ('erste.de')",
             "INSERT INTO ChannelName VALUES ('tagged', 'tagged.de'), ('das erste', 'erste.de')",
             QStringLiteral("INSERT INTO Programme (ChannelKey, StartTime, StopTime, Title, "
                            "Description, Source) VALUES "
                            "('tagged.de', %1, %2, 'News', 'Today', 0), "
                            "('tagged.de', %2, %3, 'Film', '', 0), "
                            "('tagged.de', %4, %5, 'Late', '', 0), "
                            "('erste.de', %1, %3, 'Sport', '', 0)")
                 .arg(s)
                 .arg(s + 2700)
                 .arg(s + 5400)
                 .arg(s + 7200)
                 .arg(s + 9000)});
    }

    CTempCatalogue m_catalogue;
    CDaoDatabase m_db;
};

// A guide's texts cannot reverse or break the lines that show them.
TEST_F(GuideLookupTest, TitlesAreOneLineAndTextsLoseControlAndDirectionCharacters) {
    FillGuide();
    const qint64 s = Utc("2026-12-13T23:00:00").toSecsSinceEpoch();
    // The title mixes a right-to-left override (U+202E), a left-to-right isolate (U+2066), a
    // newline and a bell. The lookup drops all but the newline, which becomes a space. In the
    // description, tab and carriage return go, the line feed stays and the override is removed.
    ExecuteOnGuideFile(m_catalogue.Path(),
                       {QStringLiteral("INSERT INTO Programme (ChannelKey, StartTime, StopTime, "
                                       "Title, Description, Source) VALUES ('tagged.de', %1, %2, "
                                       "'Evil' || char(8238) || char(8294) || 'Title' || "
                                       "char(10) || 'Two' || char(7), 'Line one' || char(9) || "
                                       "char(13) || char(10) || 'Line' || char(8238) || ' two', "
                                       "0)")
                            .arg(s)
                            .arg(s + 600)});
    const GuideNowNext nowNext = CGuideLookup(m_db).NowNext("S1", Utc("2026-12-13T23:05:00"));
    ASSERT_TRUE(nowNext.now);
    EXPECT_EQ(nowNext.now->title, "EvilTitle Two");
    EXPECT_EQ(nowNext.now->description, "Line one\nLine two");
}

TEST_F(GuideLookupTest, CatalogueWithoutGuideTablesAnswersNothing) {
    // No EnsureGuideTables call: a lookup on a catalogue without guide tables gives empty answers
    // everywhere.
    const CGuideLookup lookup(m_db);
    const GuideNowNext nowNext = lookup.NowNext("S1", Utc("2026-12-13T20:10:00"));
    EXPECT_FALSE(nowNext.now);
    EXPECT_FALSE(nowNext.next);
    EXPECT_TRUE(
        lookup.Programmes("S1", Utc("2026-12-13T00:00:00"), Utc("2026-12-15T00:00:00")).empty());
    EXPECT_TRUE(GuideSourceAddresses(m_db).isEmpty());
    EXPECT_FALSE(HasGuideTables(m_db));
}

TEST_F(GuideLookupTest, NowAndNextByTvgIdOrByDisplayNameWithoutRegardToCase) {
    FillGuide();
    const CGuideLookup lookup(m_db);
    const GuideNowNext tagged = lookup.NowNext("S1", Utc("2026-12-13T20:10:00"));
    ASSERT_TRUE(tagged.now && tagged.next);
    EXPECT_EQ(tagged.now->title, "News");
    EXPECT_EQ(tagged.now->description, "Today");
    EXPECT_EQ(tagged.now->start, Utc("2026-12-13T20:00:00"));
    EXPECT_EQ(tagged.now->stop, Utc("2026-12-13T20:45:00"));
    EXPECT_EQ(tagged.next->title, "Film");

    // The station key is given in lower case. At 21:00 Sport (20:00-21:30) is on, and erste.de has
    // nothing after it.
    const GuideNowNext named = lookup.NowNext("s2", Utc("2026-12-13T21:00:00"));
    ASSERT_TRUE(named.now);
    EXPECT_EQ(named.now->title, "Sport");
    EXPECT_FALSE(named.next);

    // A station whose tvg-id the guide lacks, and whose name no channel has, gets nothing.
    EXPECT_FALSE(lookup.NowNext("S3", Utc("2026-12-13T20:10:00")).now);
}

// A guide file written before sub-titles and episodes were kept is read without them.
TEST_F(GuideLookupTest, AGuideFileWithoutSubTitlesStillReads) {
    FillGuide();
    const qint64 s = Utc("2026-12-13T20:00:00").toSecsSinceEpoch();
    ExecuteOnGuideFile(
        m_catalogue.Path(),
        {"UPDATE Programme SET SubTitle = 'Part one', Episode = 'S1 E2' WHERE Title = 'News'"});
    EXPECT_EQ(CGuideLookup(m_db).NowNext("S1", Utc("2026-12-13T20:10:00")).now->subTitle,
              "Part one");
    // The table is recreated without SubTitle and Episode. The lookup must still read it, and give
    // empty texts for the missing columns.
    ExecuteOnGuideFile(m_catalogue.Path(),
                       {"DROP TABLE Programme",
                        "CREATE TABLE Programme (ChannelKey TEXT, StartTime INTEGER, StopTime "
                        "INTEGER, Title TEXT, Description TEXT, Source INTEGER)",
                        QStringLiteral("INSERT INTO Programme VALUES ('tagged.de', %1, %2, "
                                       "'News', 'Today', 0)")
                            .arg(s)
                            .arg(s + 2700)});
    const CGuideLookup lookup(m_db);
    const GuideNowNext old = lookup.NowNext("S1", Utc("2026-12-13T20:10:00"));
    ASSERT_TRUE(old.now);
    EXPECT_EQ(old.now->title, "News");
    EXPECT_EQ(old.now->subTitle, "");
    EXPECT_EQ(old.now->episode, "");
    EXPECT_EQ(
        lookup.Programmes("S1", Utc("2026-12-13T00:00:00"), Utc("2026-12-14T00:00:00")).size(), 1u);
}

TEST_F(GuideLookupTest, GapInTheGuideHasNoCurrentProgrammeButANextOne) {
    FillGuide();
    // 21:40 falls between Film's end, 21:30, and Late's start, 22:00.
    const GuideNowNext gap = CGuideLookup(m_db).NowNext("S1", Utc("2026-12-13T21:40:00"));
    EXPECT_FALSE(gap.now);
    ASSERT_TRUE(gap.next);
    EXPECT_EQ(gap.next->title, "Late");
}

TEST_F(GuideLookupTest, ProgrammesOverlappingTheSpanInStartOrder) {
    FillGuide();
    // 20:30 to 22:05 touches News (to 20:45), Film and Late (from 22:00). The span 20:45 to 21:30
    // gives Film only: programmes that end at its start or start at its end are left out.
    const std::vector<GuideProgramme> list =
        CGuideLookup(m_db).Programmes("S1", Utc("2026-12-13T20:30:00"), Utc("2026-12-13T22:05:00"));
    QStringList titles;
    for (const GuideProgramme& programme : list) titles << programme.title;
    EXPECT_EQ(titles, QStringList({"News", "Film", "Late"}));
    EXPECT_EQ(CGuideLookup(m_db)
                  .Programmes("S1", Utc("2026-12-13T20:45:00"), Utc("2026-12-13T21:30:00"))
                  .size(),
              1u);
}

// The details show the guide's times in local time (here Central European Time, UTC+1).
TEST(GuideLine, ShowsTheProgrammeInLocalTime) {
    // TZ is set for the call and restored before the assertion, so a failure cannot leave the zone
    // changed. In December Berlin is UTC+1, so 19:00 UTC shows as 20:00, and the times are joined
    // by an en dash.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    const GuideProgramme programme{
        Utc("2026-12-13T19:00:00"), Utc("2026-12-13T19:45:00"), "Tagesschau", "", "", ""};
    const QString line = GuideLine("Now", programme);
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    EXPECT_EQ(line, QString::fromUtf8("Now: 20:00\u201320:45 Tagesschau"));
}

}  // namespace
