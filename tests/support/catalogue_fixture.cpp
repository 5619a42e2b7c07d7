/*
 * Builds the catalogue file a test works on, and fills it through the fixture's one open
 * connection. The constructor creates the file with the catalogue's connect text and creates every
 * schema table inside one transaction. Insert, Execute and Count then all go through that same
 * m_db. FillSample inserts the lookup tables (countries, genres, languages, types) before Station,
 * whose rows refer to their IDs. FileBytes reads a whole file independently of the fixture.
 */
#include "support/catalogue_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_recordset.h"

// m_strPath is built from m_dir in the initializer list, which is valid only because m_dir is
// declared before m_strPath in the class.
CTempCatalogue::CTempCatalogue() : m_strPath(m_dir.filePath(QStringLiteral("zentavo.dat"))) {
    m_db.Create(m_strPath, CatalogueConnectText(CataloguePassword()));
    // All schema statements commit together, so the file holds either the whole schema or no
    // tables.
    m_db.BeginTrans();
    for (const QString& statement : CatalogueSchemaStatements()) m_db.Execute(statement);
    m_db.CommitTrans();
}

void CTempCatalogue::Insert(const QString& table, const std::vector<Row>& rows) {
    m_db.BeginTrans();
    {
        CDaoRecordset recordset(&m_db);
        // The table name is put in brackets, the way this SQL dialect quotes a name.
        recordset.Open(QStringLiteral("select * from [%1]").arg(table));
        for (const Row& row : rows) {
            recordset.AddNew();
            for (const auto& [field, value] : row) recordset.SetFieldValue(field, value);
            // Update stores the row begun by AddNew; each row of `rows` becomes one new record.
            recordset.Update();
        }
    }
    m_db.CommitTrans();
}

void CTempCatalogue::Execute(const QString& sql) {
    m_db.Execute(sql);
}

int CTempCatalogue::Count(const QString& table) {
    CDaoRecordset recordset(&m_db);
    // The count is aliased as n so that it can be read by field name below.
    recordset.Open(QStringLiteral("select count(*) as n from [%1]").arg(table));
    return recordset.GetFieldValue(QStringLiteral("n")).toInt();
}

void CTempCatalogue::FillSample() {
    // The country IDs are not in order (7, 3, 9), and no station below uses 9, so Nowhere has no
    // stations.
    Insert(QStringLiteral("Country"), {{{"CountryID", 7}, {"CountryName", "France"}},
                                       {{"CountryID", 3}, {"CountryName", "Germany"}},
                                       {{"CountryID", 9}, {"CountryName", "Nowhere"}}});
    Insert(QStringLiteral("Genre"),
           {{{"GenreID", 1}, {"GenreName", "News"}}, {{"GenreID", 2}, {"GenreName", "Music"}}});
    Insert(QStringLiteral("Language"), {{{"LanguageID", 10}, {"LanguageName", "French"}},
                                        {{"LanguageID", 11}, {"LanguageName", "German"}}});
    Insert(QStringLiteral("StationType"),
           {{{"StationTypeSN", "ST0"}, {"StationTypeName", "Radio"}},
            {{"StationTypeSN", "ST1"}, {"StationTypeName", "Live"}}});
    Insert(QStringLiteral("PlayerType"), {{{"PlayerTypeSN", "PT1"}, {"PlayerTypeName", "WMP"}},
                                          {{"PlayerTypeSN", "PT2"}, {"PlayerTypeName", "Real"}}});
    Insert(QStringLiteral("Banner"), {{{"BannerTargetSN", "B1"},
                                       {"ZoneID", 4},
                                       {"BannerURL", "https://a.example/"},
                                       {"BannerName", "First"},
                                       {"Frequency", 2},
                                       {"Refresh", -5}}});
    Insert(QStringLiteral("ModeType"),
           {{{"ModeTypeSN", "M0"}, {"ModeTypeName", "Normal"}, {"ModeDescription", "plain"}}});
    Insert(QStringLiteral("UpdateDB"), {{{"AutoUpdateFreq", 14}}});
    Insert(QStringLiteral("MyFavour"), {{{"FavourSN", 5}, {"FavourName", "Default"}}});
    auto station = [](const char* sn, const QString& name, int country, int genre, int language,
                      const char* type, int deleted, const QString& comments) {
        return Row{{"StationSN", sn},
                   {"StationName", name},
                   {"CountryID", country},
                   {"GenreID", genre},
                   {"LanguageID", language},
                   {"StationTypeSN", type},
                   {"PlayerTypeSN", "PT1"},
                   {"IsDeleted", deleted},
                   {"UserComments", comments},
                   {"StreamURL", QStringLiteral("http://127.0.0.1/%1").arg(sn)},
                   {"Bandwidth", 128},
                   {"QualityRank", 4}};
    };
    // S4 is marked deleted. The names and comments hold an apostrophe, accented letters, '%' and
    // '_', characters that SQL quoting and LIKE patterns treat specially.
    Insert(QStringLiteral("Station"),
           {station("S1", "France Inter", 7, 1, 10, "ST0", 0, "Les infos"),
            station("S2", "Radio O'Brien", 3, 2, 11, "ST0", 0, "Folk from the north"),
            station("S3", "TÉLÉ Québec", 7, 2, 10, "ST1", 0, "Télévision éducative"),
            station("S4", "Old News", 3, 1, 11, "ST1", 1, "deleted station"),
            station("S5", "Schön Radio", 3, 2, 11, "ST0", 0, "100% Musik_mix")});
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // An unopenable file gives an empty array, so a missing file and an empty file look the same
    // to the caller.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}
