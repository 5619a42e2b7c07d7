/*
 * Reads the TV guide's station groups and each group's stations from the catalogue through
 * CGuideStatement. Groups lists All stations and Favourites, then each country and each genre that
 * has at least one station not deleted. Stations runs one statement built for the group's kind and
 * binds the group's id where that kind has one.
 */
#include "guide/ui/tv_guide_stations.h"

#include "guide/guide_statement.h"

namespace {

const QString kAllStations = QStringLiteral("All stations");
const QString kFavourites = QStringLiteral("Favourites");
const QString kCountryLabel = QStringLiteral("Country: %1");
const QString kGenreLabel = QStringLiteral("Genre: %1");

// Every statement yields code, name and whether a favourite link names the station; ?1 is the
// country's or genre's id where the group has one.
constexpr char kStationsSelect[] =
    "SELECT s.StationSN, s.StationName, EXISTS (SELECT 1 FROM MyFavourLink f "
    "WHERE f.StationSN = s.StationSN) AS Favourite FROM Station s WHERE s.IsDeleted = 0 ";
// Favourite is 1 or 0, so DESC puts the favourites first; the station code breaks ties between
// equal names.
constexpr char kStationsOrder[] = " ORDER BY Favourite DESC, s.StationName, s.StationSN";

// The filter goes between the select's trailing space and the order's leading space. A Country
// group thus reads "… s.IsDeleted = 0 AND s.CountryID = ?1 ORDER BY …", and All adds nothing.
QByteArray StationsSql(TvGuideGroup::Kind kind) {
    QByteArray where;
    switch (kind) {
        case TvGuideGroup::Kind::All:
            break;
        case TvGuideGroup::Kind::Favourites:
            where = "AND Favourite";
            break;
        case TvGuideGroup::Kind::Country:
            where = "AND s.CountryID = ?1";
            break;
        case TvGuideGroup::Kind::Genre:
            where = "AND s.GenreID = ?1";
            break;
    }
    return kStationsSelect + where + kStationsOrder;
}

// The entries of a lookup table that have stations, by name.
void AddLookupGroups(CDaoDatabase& catalogue, const char* sql, TvGuideGroup::Kind kind,
                     const QString& label, std::vector<TvGuideGroup>& groups) {
    // Column 0 is the id, and column 1 is the name set into the label, as in "Genre: " followed by
    // the genre's name.
    CGuideStatement rows(catalogue, sql);
    while (rows.Step()) groups.push_back({kind, rows.Integer(0), label.arg(rows.Text(1))});
}

}  // namespace

std::vector<TvGuideGroup> CTvGuideStations::Groups() const {
    // Favourites is offered even when no station is a favourite. The two fixed groups have id 0,
    // which nothing binds.
    std::vector<TvGuideGroup> groups{{TvGuideGroup::Kind::All, 0, kAllStations},
                                     {TvGuideGroup::Kind::Favourites, 0, kFavourites}};
    AddLookupGroups(m_catalogue,
                    "SELECT CountryID, CountryName FROM Country c WHERE EXISTS (SELECT 1 FROM "
                    "Station s WHERE s.CountryID = c.CountryID AND s.IsDeleted = 0) "
                    "ORDER BY CountryName",
                    TvGuideGroup::Kind::Country, kCountryLabel, groups);
    AddLookupGroups(m_catalogue,
                    "SELECT GenreID, GenreName FROM Genre g WHERE EXISTS (SELECT 1 FROM "
                    "Station s WHERE s.GenreID = g.GenreID AND s.IsDeleted = 0) "
                    "ORDER BY GenreName",
                    TvGuideGroup::Kind::Genre, kGenreLabel, groups);
    return groups;
}

std::vector<TvGuideStation> CTvGuideStations::Stations(const TvGuideGroup& group) const {
    std::vector<TvGuideStation> stations;
    const QByteArray sql = StationsSql(group.kind);
    CGuideStatement rows(m_catalogue, sql.constData());
    // Only the country and genre statements have ?1, so only they get the id.
    if (group.kind == TvGuideGroup::Kind::Country || group.kind == TvGuideGroup::Kind::Genre)
        rows.Bind(1, group.id);
    while (rows.Step()) stations.push_back({rows.Text(0), rows.Text(1), rows.Integer(2) != 0});
    return stations;
}
