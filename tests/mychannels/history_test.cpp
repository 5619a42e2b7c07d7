/*
 * Checks the play-history reader and remover against a temporary sample catalogue. Play inserts
 * History rows directly, and CHistory reads or deletes them through the database manager. Loading
 * cuts off at the start of the day of the time it is given and keeps one entry per play. An empty
 * table gives an empty list, while a failed query gives no list plus a prompt.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "mychannels/history.h"
#include "platform/user_prompt.h"
#include "support/catalogue_fixture.h"

namespace {

// Five seconds past midnight, so offsets of five and six seconds land on either side of the day
// boundary.
const QDateTime kNow(QDate(2006, 2, 10), QTime(0, 0, 5));

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override { m_catalogue.FillSample(); }

    void Play(const char* stationSN, const QDateTime& when) {
        m_catalogue.Insert(QStringLiteral("History"),
                           {{{"StationSN", stationSN}, {"StartTime", when}}});
    }

    CPromptRecorder m_prompt;
    CTempCatalogue m_catalogue;
    CClientDBManager m_db{m_catalogue.Path(), CataloguePassword(), m_prompt};
    CHistory m_history{m_db, m_prompt, nullptr};
};

TEST(HistoryQueryTest, TheBoundaryIsTheStartOfTheLocalDay) {
    // The time of day is dropped: a time one second before midnight still yields that same day's
    // midnight, compared with a strict less-than.
    EXPECT_EQ(CHistory::HistoryQuery(QDateTime(QDate(2006, 2, 10), QTime(23, 59, 59))),
              QStringLiteral("select * from history  where starttime<#2006-02-10 00:00:00#"));
}

TEST_F(HistoryTest, ListsPlaysBeforeTodayWithDuplicates) {
    Play("S1", kNow.addDays(-3));
    Play("S2", kNow.addSecs(-6));  // 23:59:59 yesterday
    Play("S1", kNow.addDays(-1));
    Play("S3", kNow.addSecs(-5));  // midnight today
    Play("S5", kNow);
    // Trace: both S1 plays and S2 (one second before midnight) are before the cut-off; S3 at
    // midnight and S5 at kNow are not, giving S1 S1 S2.
    auto codes = m_history.LoadHistoryStations(kNow);
    ASSERT_TRUE(codes);
    codes->sort();  // the engine's order, which no query fixes
    EXPECT_EQ(codes->join(' '), QStringLiteral("S1 S1 S2"));
    EXPECT_TRUE(m_prompt.Requests().empty());
}

TEST_F(HistoryTest, AnEmptyHistoryIsAnEmptyListAndAMissingOneIsToldOnce) {
    const auto empty = m_history.LoadHistoryStations(kNow);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(m_prompt.Requests().empty());

    m_catalogue.Execute(QStringLiteral("DROP TABLE History"));
    EXPECT_FALSE(m_history.LoadHistoryStations(kNow));
    ASSERT_EQ(m_prompt.Texts().size(), 2);  // the engine's box, then ours
    EXPECT_EQ(m_prompt.Texts().last(),
              QStringLiteral("Zentavo was not able to find any stations!"));
}

TEST_F(HistoryTest, RemovingDeletesEveryPlayOfTheStation) {
    Play("S1", kNow.addDays(-3));
    Play("S2", kNow.addDays(-2));
    Play("S1", kNow.addDays(-1));
    Play("s1", kNow.addDays(-1));  // codes compare without regard to case
    EXPECT_TRUE(m_history.RemoveFromHistory(QStringLiteral("S1")));
    // S1 and s1 both go, so of four plays only S2's remains.
    EXPECT_EQ(m_catalogue.Count(QStringLiteral("History")), 1);
    EXPECT_FALSE(m_history.RemoveFromHistory(QStringLiteral("S1")));
    // A code full of quotes matches no row: the call returns false and the count stays 1.
    EXPECT_FALSE(m_history.RemoveFromHistory(QStringLiteral("x' or '1'='1")));
    EXPECT_EQ(m_catalogue.Count(QStringLiteral("History")), 1);
}

}  // namespace
