#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class CTempCatalogue;

struct FixtureProgramme {
    QDateTime start;
    QDateTime stop;
    QString title;
    QString description;
    QString subTitle{};
    QString episode{};
};

// Gives a station of a temporary catalogue a programme guide of its own: a guide channel named
// after the station code, linked to it as a playlist's tvg-id would be, with these programmes.
void AddGuide(CTempCatalogue& catalogue, const QString& stationSN,
              const std::vector<FixtureProgramme>& programmes);

// The number of programmes in the catalogue's guide file (0 when it has none).
int GuideProgrammeCount(const CTempCatalogue& catalogue);
