/*
 * Checks the TV guide's station groups and its per-row programme queries against a sample
 * catalogue. CTvGuideStations yields the group choices and the stations of each. CTvGuideModel
 * takes a station list through SetStations and then answers Programmes, ProgrammeAt and Error by
 * row, with Forget called before it is asked again after the guide file changes. AddGuide writes
 * programmes at fixed UTC times, and TimeOf sorts a programme into past, now or future for a given
 * instant.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "guide/ui/tv_guide_model.h"
#include "guide/ui/tv_guide_stations.h"
#include "guide_test_data.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"

// The TV guide's rows and programme windows, read from a real catalogue and guide file.
namespace {

QStringList Names(const std::vector<TvGuideStation>& stations) {
    QStringList names;
    for (const TvGuideStation& station : stations)
        names << (station.favourite ? "*" : "") + station.name;
    return names;
}

QStringList Titles(const std::vector<GuideProgramme>& programmes) {
    QStringList titles;
    for (const GuideProgramme& programme : programmes) titles << programme.title;
    return titles;
}

class TvGuideModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalogue.FillSample();
        // Linking S5 to favourite 5 makes Schön Radio a favourite, which puts it first in every
        // group that holds it.
        m_catalogue.Insert("MyFavourLink", {{{"FavourSN", 5}, {"StationSN", "S5"}}});
        m_db.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    }

    // The row of a station in a model of every station.
    int RowOf(const CTvGuideModel& model, const QString& stationSN) {
        for (int row = 0; row < model.RowCount(); ++row)
            if (model.Station(row).stationSN == stationSN) return row;
        // Returns -1 when the station is in no row.
        return -1;
    }

    CTempCatalogue m_catalogue;
    CDaoDatabase m_db;
};

TEST_F(TvGuideModelTest, FavouritesComeFirstAndEachGroupHasItsStations) {
    const CTvGuideStations stations(m_db);
    const std::vector<TvGuideGroup> groups = stations.Groups();
    QStringList labels;
    for (const TvGuideGroup& group : groups) labels << group.label;
    // A country without stations ("Nowhere") is no choice; the deleted station is in no group.
    EXPECT_EQ(labels, QStringList({"All stations", "Favourites", "Country: France",
                                   "Country: Germany", "Genre: Music", "Genre: News"}));
    // The lists follow the order of labels: the favourite first, then the others by name.
    const std::vector<QStringList> expected{
        {"*Schön Radio", "France Inter", "Radio O'Brien", "TÉLÉ Québec"},
        {"*Schön Radio"},
        {"France Inter", "TÉLÉ Québec"},
        {"*Schön Radio", "Radio O'Brien"},
        {"*Schön Radio", "Radio O'Brien", "TÉLÉ Québec"},
        {"France Inter"}};
    // ASSERT stops the test before the loop can index past either vector.
    ASSERT_EQ(groups.size(), expected.size());
    for (size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(Names(stations.Stations(groups[i])), expected[i]) << labels[int(i)].toStdString();
}

// Programmes over two UTC days, one across midnight, two that overlap each other.
TEST_F(TvGuideModelTest, AWindowHoldsTheProgrammesThatOverlapItEachOnce) {
    // Night film crosses midnight, Flash lies wholly inside Music, and nothing runs from 02:00 to
    // 03:00.
    AddGuide(m_catalogue, "S1",
             {{Utc("2026-12-13T21:00:00"), Utc("2026-12-13T22:30:00"), "Evening", "Late news"},
              {Utc("2026-12-13T22:30:00"), Utc("2026-12-14T01:00:00"), "Night film", ""},
              {Utc("2026-12-14T01:00:00"), Utc("2026-12-14T02:00:00"), "Music", ""},
              {Utc("2026-12-14T01:30:00"), Utc("2026-12-14T01:45:00"), "Flash", ""},
              {Utc("2026-12-14T03:00:00"), Utc("2026-12-14T04:00:00"), "Early", ""}});
    CTvGuideModel model(m_db);
    // An empty group gives every station, which RowOf relies on.
    model.SetStations(CTvGuideStations(m_db).Stations({}));
    const int row = RowOf(model, "S1");
    ASSERT_GE(row, 0);

    struct Case {
        const char* from;
        const char* to;
        QStringList titles;
    };
    // Partial overlaps count at both ends: Evening ends 22:30 and Flash starts 01:30, yet both
    // fall in the first window. A programme starting exactly at the window's end, like Music at
    // 01:00, or stopping exactly at its start is left out. Results come in start order.
    const Case cases[] = {
        {"2026-12-13T22:00:00", "2026-12-14T01:40:00", {"Evening", "Night film", "Music", "Flash"}},
        {"2026-12-14T00:00:00", "2026-12-14T01:00:00", {"Night film"}},  // ends where it starts
        {"2026-12-13T23:00:00", "2026-12-14T00:30:00", {"Night film"}},  // across midnight, once
        {"2026-12-14T02:00:00", "2026-12-14T03:00:00", {}},              // a gap
        {"2026-12-10T00:00:00",
         "2026-12-20T00:00:00",
         {"Evening", "Night film", "Music", "Flash", "Early"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Titles(model.Programmes(row, Utc(c.from), Utc(c.to))), c.titles)
            << c.from << " to " << c.to;
    }
    // Of two that are on at once, the one that began last.
    EXPECT_EQ(model.ProgrammeAt(row, Utc("2026-12-14T01:35:00"))->title, "Flash");
    EXPECT_EQ(model.ProgrammeAt(row, Utc("2026-12-14T01:50:00"))->title, "Music");
    EXPECT_FALSE(model.ProgrammeAt(row, Utc("2026-12-14T02:30:00")));
    // The start instant itself counts as being on.
    const GuideProgramme evening = *model.ProgrammeAt(row, Utc("2026-12-13T21:00:00"));
    EXPECT_EQ(evening.description, "Late news");
    EXPECT_EQ(evening.stop, Utc("2026-12-13T22:30:00"));

    // A station the guide does not know has none; nothing failed.
    EXPECT_TRUE(
        model.Programmes(RowOf(model, "S2"), Utc("2026-12-10T00:00:00"), Utc("2026-12-20T00:00:00"))
            .empty());
    // A station without programmes gives an empty result and sets no error.
    EXPECT_TRUE(model.Error().isEmpty());
}

TEST_F(TvGuideModelTest, AGuideReadWhenTheRowsWereSetShowsItsNewProgrammesAfterForget) {
    CTvGuideModel model(m_db);
    model.SetStations(CTvGuideStations(m_db).Stations({}));
    const int row = RowOf(model, "S3");
    const QDateTime from = Utc("2026-12-13T00:00:00");
    EXPECT_TRUE(model.Programmes(row, from, from.addDays(1)).empty());
    // The programme is added after the rows were set and already queried; Forget runs before the
    // second query so the new row is seen.
    AddGuide(m_catalogue, "S3", {{from.addSecs(3600), from.addSecs(7200), "Added", ""}});
    model.Forget();
    EXPECT_EQ(Titles(model.Programmes(row, from, from.addDays(1))), QStringList{"Added"});
}

TEST(TvGuideTime, AProgrammeIsPastOnNowOrToCome) {
    // The programme runs from 20:00 to 21:00 UTC.
    const GuideProgramme programme{Utc("2026-12-13T20:00:00"), Utc("2026-12-13T21:00:00"), "A", ""};
    const struct {
        const char* now;
        ProgrammeTime time;
    } cases[] = {{"2026-12-13T19:59:59", ProgrammeTime::Future},
                 {"2026-12-13T20:00:00", ProgrammeTime::Now},
                 {"2026-12-13T20:59:59", ProgrammeTime::Now},
                 {"2026-12-13T21:00:00", ProgrammeTime::Past}};
    for (const auto& c : cases) EXPECT_EQ(TimeOf(programme, Utc(c.now)), c.time) << c.now;
}

}  // namespace
