/*
 * Test helpers that give a station of a temporary catalogue a programme guide and count the
 * programmes stored. AddGuide makes sure the catalogue has guide tables and links the station to a
 * channel ID in StationGuide. It then writes the channel and its programmes into the separate
 * guide file that GuideFilePath derives from the catalogue path, creating that file and its tables
 * on first use. GuideProgrammeCount reads that same file back.
 */
#include "support/guide_fixture.h"

#include <QFileInfo>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"
#include "guide/guide_store.h"
#include "support/catalogue_fixture.h"

void AddGuide(CTempCatalogue& catalogue, const QString& stationSN,
              const std::vector<FixtureProgramme>& programmes) {
    {
        // The block scope closes this connection before catalogue.Insert below runs.
        CDaoDatabase db;
        db.Open(catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
        EnsureGuideTables(db);
    }
    // For station "S1" the channel ID is "S1.guide". The same string goes into StationGuide and,
    // through GuideKey, into the guide file, so both sides are built from it.
    const QString channel = stationSN + QStringLiteral(".guide");
    catalogue.Insert("StationGuide", {{{"StationSN", stationSN}, {"GuideChannelID", channel}}});

    const QString path = GuideFilePath(catalogue.Path());
    CDaoDatabase guide;
    if (QFileInfo::exists(path)) {
        guide.Open(path, false, false, QString());
    } else {
        guide.Create(path, QString());
        CreateGuideFileTables(guide);
    }
    CGuideStatement addChannel(guide, "INSERT INTO Channel (ChannelKey) VALUES (?1)");
    addChannel.Bind(1, GuideKey(channel));
    addChannel.Execute();
    CGuideStatement addProgramme(guide,
                                 "INSERT INTO Programme (ChannelKey, StartTime, StopTime, Title, "
                                 "Description, Source, SubTitle, Episode) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7)");
    // One prepared statement serves every programme: Reset clears the last execution before the
    // seven parameters are bound again. Source is always written as 0, and times as whole seconds
    // since the epoch.
    for (const FixtureProgramme& p : programmes) {
        addProgramme.Reset();
        addProgramme.Bind(1, GuideKey(channel));
        addProgramme.Bind(2, p.start.toSecsSinceEpoch());
        addProgramme.Bind(3, p.stop.toSecsSinceEpoch());
        addProgramme.Bind(4, p.title);
        addProgramme.Bind(5, p.description);
        addProgramme.Bind(6, p.subTitle);
        addProgramme.Bind(7, p.episode);
        addProgramme.Execute();
    }
}

int GuideProgrammeCount(const CTempCatalogue& catalogue) {
    const QString path = GuideFilePath(catalogue.Path());
    // A catalogue that never had a guide added has no guide file; that counts as 0, and no file is
    // opened or created.
    if (!QFileInfo::exists(path)) return 0;
    CDaoDatabase guide;
    guide.Open(path, false, true, QString());
    CGuideStatement count(guide, "SELECT count(*) FROM Programme");
    return count.Step() ? int(count.Integer(0)) : 0;
}
