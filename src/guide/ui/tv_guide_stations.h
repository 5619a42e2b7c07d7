#pragma once

#include <QString>

#include <vector>

class CDaoDatabase;

// A choice of stations the TV guide shows as its rows.
struct TvGuideGroup {
    enum class Kind { All, Favourites, Country, Genre };
    Kind kind = Kind::All;
    qint64 id = 0;  // the country's or genre's id
    QString label;
};

struct TvGuideStation {
    QString stationSN;
    QString name;
    bool favourite = false;
};

// Reads the catalogue's stations for the TV guide: the groups to choose from (all stations,
// the favourites, each country and genre that has stations) and a group's stations, the
// favourites first, then by name. Deleted stations are left out. Throws CDaoException.
class CTvGuideStations {
public:
    explicit CTvGuideStations(CDaoDatabase& catalogue) : m_catalogue(catalogue) {}

    std::vector<TvGuideGroup> Groups() const;
    std::vector<TvGuideStation> Stations(const TvGuideGroup& group) const;

private:
    CDaoDatabase& m_catalogue;
};
