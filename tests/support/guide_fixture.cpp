#include "support/guide_fixture.h"

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "guide/guide_schema.h"
#include "support/catalogue_fixture.h"

void AddGuide(CTempCatalogue& catalogue, const QString& stationSN,
              const std::vector<FixtureProgramme>& programmes) {
    {
        CDaoDatabase db;
        db.Open(catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
        EnsureGuideTables(db);
    }
    const QString channel = stationSN + QStringLiteral(".guide");
    catalogue.Insert("StationGuide", {{{"StationSN", stationSN}, {"GuideChannelID", channel}}});
    catalogue.Insert("GuideChannel", {{{"GuideChannelID", channel}, {"DisplayName", stationSN}}});
    for (const FixtureProgramme& p : programmes) {
        catalogue.Insert("Programme", {{{"GuideChannelID", channel},
                                        {"StartTime", p.start.toSecsSinceEpoch()},
                                        {"StopTime", p.stop.toSecsSinceEpoch()},
                                        {"Title", p.title},
                                        {"Description", p.description}}});
    }
}
