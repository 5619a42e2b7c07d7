/*
 * Exercises the favourites store against a temporary catalogue filled with sample rows. Each test
 * drives CFavourites through the shared CClientDBManager, then checks the tables directly through
 * the fixture or through the manager. A link is a MyFavourLink row that pairs a group number with
 * a station code. The sample data starts with no links, so after adding, the link count equals the
 * number of Added results. Two tests also assert that the prompt recorder saw nothing, so those
 * outcomes raise no dialog, and the message test calls the static formatter without any database.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "mychannels/favourites.h"
#include "platform/user_prompt.h"
#include "support/catalogue_fixture.h"

namespace {

class FavouritesTest : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so the sample rows are written after the manager was
    // already constructed on the path; the expectations below depend on the manager seeing those
    // rows.
    void SetUp() override { m_catalogue.FillSample(); }

    CPromptRecorder m_prompt;
    CTempCatalogue m_catalogue;
    // Members are built in declaration order, so the recorder and the temporary catalogue exist
    // before the manager takes the path and the recorder, and the manager exists before
    // CFavourites receives it; reordering these fields would hand over unbuilt objects.
    CClientDBManager m_db{m_catalogue.Path(), CataloguePassword(), m_prompt};
    CFavourites m_favourites{m_db};
};

TEST_F(FavouritesTest, TheDefaultGroupIsTheFirstRowOrNone) {
    EXPECT_EQ(m_favourites.GetDefaultFavourGroup(), 5);
    // Group 2 is added after the sample's group 5 and is numerically smaller, yet the default
    // stays 5: the default is the first row, not the lowest number.
    m_catalogue.Insert(QStringLiteral("MyFavour"), {{{"FavourSN", 2}, {"FavourName", "Later"}}});
    EXPECT_EQ(m_favourites.GetDefaultFavourGroup(), 5);
    m_catalogue.Execute(QStringLiteral("DELETE FROM MyFavour"));
    EXPECT_EQ(m_favourites.GetDefaultFavourGroup(), std::nullopt);
    EXPECT_TRUE(m_prompt.Requests().empty());
}

TEST_F(FavouritesTest, APairIsLinkedOncePerGroup) {
    EXPECT_EQ(m_favourites.AddToFavourites(5, QStringLiteral("S1")), FavouriteAddResult::Added);
    EXPECT_EQ(m_favourites.AddToFavourites(5, QStringLiteral("S1")),
              FavouriteAddResult::AlreadyLinked);
    // The same station in another group is a separate link, so group 0 adds instead of reporting
    // AlreadyLinked.
    EXPECT_EQ(m_favourites.AddToFavourites(0, QStringLiteral("S1")), FavouriteAddResult::Added);
    // A code with a quote is stored and probed literally.
    const QString quoted = QStringLiteral("http://x/a'b");
    EXPECT_EQ(m_favourites.AddToFavourites(5, quoted), FavouriteAddResult::Added);
    EXPECT_EQ(m_favourites.AddToFavourites(5, quoted), FavouriteAddResult::AlreadyLinked);
    // Three links: (5, S1), (0, S1) and (5, quoted); the repeated adds wrote nothing.
    EXPECT_EQ(m_catalogue.Count(QStringLiteral("MyFavourLink")), 3);
    EXPECT_TRUE(m_prompt.Requests().empty());
}

TEST_F(FavouritesTest, AnUnwritableLinkTableFails) {
    m_catalogue.Execute(QStringLiteral("DROP TABLE MyFavourLink"));
    EXPECT_EQ(m_favourites.AddToFavourites(5, QStringLiteral("S1")), FavouriteAddResult::Failed);
}

TEST_F(FavouritesTest, RemovingDeletesEveryLinkOfTheStationAndKeepsTheStation) {
    m_favourites.AddToFavourites(5, QStringLiteral("S1"));
    m_favourites.AddToFavourites(0, QStringLiteral("S1"));
    m_favourites.AddToFavourites(5, QStringLiteral("S2"));
    // S1 has links in groups 5 and 0 and both go, leaving only (5, S2), hence the count of 1
    // below.
    EXPECT_TRUE(m_favourites.RemoveFromFavourites(QStringLiteral("S1")));
    EXPECT_EQ(m_catalogue.Count(QStringLiteral("MyFavourLink")), 1);
    EXPECT_FALSE(m_favourites.RemoveFromFavourites(QStringLiteral("S1")));
    auto station = m_db.OpenRecordset(
        TableCode::Station,
        QStringLiteral("select * from station where stationsn='S1' and isdeleted=FALSE"));
    ASSERT_TRUE(station);
    EXPECT_FALSE(station->IsEOF());
}

TEST(FavouriteMessagesTest, EachResultHasItsMessage) {
    const QString name = QStringLiteral("<b>Radio & Co</b>");
    // The name is inserted verbatim, markup and ampersand included, so the formatter does no
    // escaping of its own.
    EXPECT_EQ(CFavourites::AddResultMessage(FavouriteAddResult::Added, name),
              QStringLiteral("Succeed to add channel <b>Radio & Co</b> to My Favorite!"));
    EXPECT_EQ(CFavourites::AddResultMessage(FavouriteAddResult::Failed, name),
              QStringLiteral("Failed to add channel <b>Radio & Co</b> to My Favorite!"));
    EXPECT_EQ(CFavourites::AddResultMessage(FavouriteAddResult::AlreadyLinked, name),
              QStringLiteral("Channel <b>Radio & Co</b> is already inside My Favorite!"));
}

}  // namespace
