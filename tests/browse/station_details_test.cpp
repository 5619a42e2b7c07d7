/*
 * Checks how CStationDetails turns one station row into five label texts. The fixture fills a
 * temporary catalogue, adds a deleted station U1, and loads the lookup tables once before each
 * test, so Fill reads names from those cached tables. Fill returns whether the station was found;
 * when it is not found, the texts stay as they were. TypeText maps a station type code on its own,
 * and Clear empties the texts and reports whether anything changed.
 */
#include <gtest/gtest.h>

#include "browse/station_details.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "platform/user_prompt.h"
#include "support/catalogue_fixture.h"

namespace {

class StationDetailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalogue.FillSample();
        // U1 combines a country id that has a lookup entry (3) with language 99 and genre 77,
        // which the expected texts show have none. It also has a lowercase type code, empty
        // comments and IsDeleted set.
        m_catalogue.Insert(QStringLiteral("Station"), {{{"StationSN", "U1"},
                                                        {"LanguageID", 99},
                                                        {"CountryID", 3},
                                                        {"GenreID", 77},
                                                        {"StationTypeSN", "st0"},
                                                        {"UserComments", ""},
                                                        {"IsDeleted", 1}}});
        // Lookups are loaded after the extra station is inserted, once per test. The tests then
        // expect Fill to work without showing any prompt.
        ASSERT_TRUE(m_db.LoadLookupTables());
    }

    CPromptRecorder m_prompt;
    CTempCatalogue m_catalogue;
    // Declaration order matters: m_prompt and m_catalogue are built before m_db, which takes the
    // catalogue path and the prompt, and m_db is built before m_details, which takes it.
    CClientDBManager m_db{m_catalogue.Path(), CataloguePassword(), m_prompt};
    CStationDetails m_details{m_db};
};

TEST_F(StationDetailsTest, FillsTheFiveTextsFromTheCachedTables) {
    StationDetailTexts texts = CStationDetails::EmptyTexts();
    ASSERT_TRUE(m_details.Fill(QStringLiteral("S3"), texts));
    EXPECT_EQ(texts, (StationDetailTexts{"Language: French", "Country: France", "Category: Music",
                                         "Type: Live TV", "Description: Télévision éducative"}));
    EXPECT_TRUE(m_prompt.Requests().empty());
}

// Every text is set for each station: an id without a lookup entry empties its label instead
// of keeping the previous station's; a deleted station is still described; empty comments keep
// the blank after the label.
TEST_F(StationDetailsTest, EachStationSetsOrEmptiesEveryText) {
    StationDetailTexts texts = CStationDetails::EmptyTexts();
    ASSERT_TRUE(m_details.Fill(QStringLiteral("S1"), texts));
    ASSERT_TRUE(m_details.Fill(QStringLiteral("U1"), texts));
    // An unmatched id gives the bare label with no trailing blank, while empty comments keep
    // "Description: " with its blank.
    EXPECT_EQ(texts, (StationDetailTexts{"Language:", "Country: Germany", "Category:",
                                         "Type: Live TV", "Description: "}));
    ASSERT_TRUE(m_details.Fill(QStringLiteral("S3"), texts));
    EXPECT_EQ(texts, (StationDetailTexts{"Language: French", "Country: France", "Category: Music",
                                         "Type: Live TV", "Description: Télévision éducative"}));
}

TEST_F(StationDetailsTest, AStationNotFoundChangesNothing) {
    StationDetailTexts texts = CStationDetails::EmptyTexts();
    ASSERT_TRUE(m_details.Fill(QStringLiteral("S1"), texts));
    const StationDetailTexts before = texts;
    EXPECT_FALSE(m_details.Fill(QStringLiteral("nope"), texts));
    // A quote in the code is searched for, not taken as SQL.
    EXPECT_FALSE(m_details.Fill(QStringLiteral("S1' or '1'='1"), texts));
    // Neither failed Fill changed the texts filled for S1.
    EXPECT_EQ(texts, before);
    EXPECT_TRUE(m_prompt.Requests().empty());
}

TEST(StationTypeTextTest, OnlyTheExactCodesHaveTheirOwnText) {
    const std::pair<const char*, const char*> cases[] = {
        {"ST0", "Type: General"}, {"ST2", "Type: Recorded TV"}, {"ST3", "Type: Video Clip"},
        {"ST1", "Type: Live TV"}, {"st0", "Type: Live TV"},     {"ST0 ", "Type: Live TV"},
        {"", "Type: Live TV"},    {"ST33", "Type: Live TV"},
    };
    for (const auto& [code, text] : cases) {
        // Matching is exact, so a lowercase code, a trailing blank, an empty code, a longer code
        // and ST1 all fall back to the Live TV text.
        EXPECT_EQ(CStationDetails::TypeText(QString::fromUtf8(code)), QString::fromUtf8(text))
            << code;
    }
}

TEST(StationDetailsClearTest, ClearsWhateverTextIsFilled) {
    StationDetailTexts texts{"Language: French", "Country: France", "Category: News",
                             "Type: General", "Description: x"};
    EXPECT_TRUE(CStationDetails::Clear(texts));
    EXPECT_EQ(texts, CStationDetails::EmptyTexts());
    // A second Clear on already empty texts reports that nothing changed.
    EXPECT_FALSE(CStationDetails::Clear(texts));
    // A station without a language still has its country cleared.
    StationDetailTexts partly = CStationDetails::EmptyTexts();
    partly.country = QStringLiteral("Country: France");
    EXPECT_TRUE(CStationDetails::Clear(partly));
    EXPECT_EQ(partly, CStationDetails::EmptyTexts());
}

}  // namespace
