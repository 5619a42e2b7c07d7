#pragma once

#include <QString>

class CClientDBManager;

// The five texts that describe a selected station, in their on-screen order.
struct StationDetailTexts {
    QString language;
    QString country;
    QString category;
    QString type;
    QString description;

    bool operator==(const StationDetailTexts&) const = default;
};

// The rule by which every station list and tree fills its five detail labels: language,
// country and category from the cached lookup tables, the type from the station's type code,
// and the station's own comments.
class CStationDetails {
public:
    explicit CStationDetails(CClientDBManager& catalogue) : m_catalogue(catalogue) {}

    // The texts as they stand before any station was shown.
    static StationDetailTexts EmptyTexts();
    // The type label for a StationTypeSN; codes are compared exactly, letter case included.
    static QString TypeText(const QString& stationTypeSN);

    // Sets all five texts for the station and returns true, or returns false and changes
    // nothing when no such station row exists. A language, country or genre id that matches no
    // cached entry leaves that label empty.
    bool Fill(const QString& stationSN, StationDetailTexts& texts);

    // Resets the texts to their empty form unless they already are; true when it reset them.
    static bool Clear(StationDetailTexts& texts);

private:
    CClientDBManager& m_catalogue;
};
