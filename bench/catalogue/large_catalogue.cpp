/*
 * Builds the deterministic benchmark catalogue: the schema, every lookup table and then the
 * stations are written inside one transaction that is committed only at the end. FillTable is the
 * shared row writer, adding one row per index through a filler the caller gives. Every varying
 * station field comes from one fixed-seed generator, so one shape gives the same rows on each run.
 * FindOrMakeLargeCatalogue reuses the file the environment names, or else builds one with the
 * default shape.
 */
#include "large_catalogue.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

#include <random>

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/dao_recordset.h"

namespace {

// The pool that station names and comments draw their words from; each index is random() modulo
// its 24 entries.
const char* const kWords[] = {"Radio", "FM",      "Classic", "Jazz",  "Rock",   "City",
                              "Metro", "Country", "Pop",     "Talk",  "Sport",  "Kids",
                              "Hits",  "Gold",    "Wave",    "Coast", "Valley", "Music",
                              "Live",  "One",     "Plus",    "Star",  "Sun",    "Bay"};

// Opens the whole table as a recordset. For i from 0 to rows - 1 it adds a row, lets fill set the
// fields and writes the row, so a count of zero adds nothing.
template <typename Fill>
void FillTable(CDaoDatabase& db, const char* table, int rows, Fill&& fill) {
    CDaoRecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(table)));
    for (int i = 0; i < rows; ++i) {
        rs.AddNew();
        fill(rs, i);
        rs.Update();
    }
}

}  // namespace

void MakeLargeCatalogue(const QString& path, const LargeCatalogueShape& shape) {
    CDaoDatabase db;
    db.Create(path, CatalogueConnectText(CataloguePassword()));
    db.BeginTrans();
    for (const QString& statement : CatalogueSchemaStatements()) db.Execute(statement);

    // Lookup ids start at 1 to match the station fields below, which add 1 to random() modulo the
    // count: with 250 countries, a station's CountryID falls in 1..250.
    FillTable(db, "Country", shape.countries, [](CDaoRecordset& rs, int i) {
        rs.SetFieldValue("CountryID", i + 1);
        rs.SetFieldValue("CountryName", QStringLiteral("Country %1").arg(i + 1));
    });
    FillTable(db, "Genre", shape.genres, [](CDaoRecordset& rs, int i) {
        rs.SetFieldValue("GenreID", i + 1);
        rs.SetFieldValue("GenreName", QStringLiteral("Genre %1").arg(i + 1));
    });
    FillTable(db, "Language", shape.languages, [](CDaoRecordset& rs, int i) {
        rs.SetFieldValue("LanguageID", i + 1);
        rs.SetFieldValue("LanguageName", QStringLiteral("Language %1").arg(i + 1));
    });
    // Type codes start at ST0, and stations pick theirs with no added 1, so with 5 types the codes
    // ST0 to ST4 appear on both sides.
    FillTable(db, "StationType", shape.stationTypes, [](CDaoRecordset& rs, int i) {
        rs.SetFieldValue("StationTypeSN", QStringLiteral("ST%1").arg(i));
        rs.SetFieldValue("StationTypeName", QStringLiteral("Type %1").arg(i));
    });
    FillTable(db, "PlayerType", 2, [](CDaoRecordset& rs, int i) {
        rs.SetFieldValue("PlayerTypeSN", QStringLiteral("PT%1").arg(i + 1));
        rs.SetFieldValue("PlayerTypeName", i == 0 ? "Media Player" : "RealPlayer");
    });
    FillTable(db, "Banner", 3, [](CDaoRecordset& rs, int i) {
        rs.SetFieldValue("BannerTargetSN", QStringLiteral("B%1").arg(i));
        rs.SetFieldValue("ZoneID", i);
        rs.SetFieldValue("BannerURL", QStringLiteral("https://banner.example/%1").arg(i));
        rs.SetFieldValue("BannerName", QStringLiteral("Banner %1").arg(i));
        rs.SetFieldValue("Frequency", 1);
        rs.SetFieldValue("Refresh", 300);
    });
    FillTable(db, "ModeType", 2, [](CDaoRecordset& rs, int i) {
        rs.SetFieldValue("ModeTypeSN", QStringLiteral("M%1").arg(i));
        rs.SetFieldValue("ModeTypeName", QStringLiteral("Mode %1").arg(i));
        rs.SetFieldValue("ModeDescription", QStringLiteral("Mode number %1").arg(i));
    });
    FillTable(db, "UpdateDB", 1,
              [](CDaoRecordset& rs, int) { rs.SetFieldValue("AutoUpdateFreq", 7); });
    FillTable(db, "MyFavour", 1, [](CDaoRecordset& rs, int) {
        rs.SetFieldValue("FavourSN", 1);
        rs.SetFieldValue("FavourName", "My Favorite Channels");
    });

    // The fixed seed makes the file repeatable only while the random() calls below keep their
    // number and order. Adding or moving one call changes every later station.
    std::mt19937 random(20061210);
    const int wordCount = int(std::size(kWords));
    // With 100,000 stations rareEvery is 14285. The stations whose index leaves a remainder of
    // 7142 get the rare keyword (7142, 21427, up to 92852), seven in all. With fewer stations than
    // kRareKeywordCount, rareEvery is 0 and the test below skips the keyword.
    const int rareEvery = shape.stations / kRareKeywordCount;
    FillTable(db, "Station", shape.stations, [&](CDaoRecordset& rs, int i) {
        QStringList name{QLatin1String(kWords[random() % wordCount]),
                         QLatin1String(kWords[random() % wordCount])};
        // About one name in ten gets News as its second word, as in "Jazz News City 42".
        if (random() % 10 == 0) name.insert(1, QStringLiteral("News"));
        name << QString::number(i);
        QString comments = QStringLiteral("Station %1 plays %2 all day.")
                               .arg(i)
                               .arg(QLatin1String(kWords[random() % wordCount]));
        if (rareEvery > 0 && i % rareEvery == rareEvery / 2) {
            comments += QStringLiteral(" Live from ") + QLatin1String(kRareKeyword) + '.';
        }
        // The index is zero-padded to six digits, so station 42 gets L000042.
        rs.SetFieldValue("StationSN", QStringLiteral("L%1").arg(i, 6, 10, QLatin1Char('0')));
        rs.SetFieldValue("CategorySN", "CAT01");
        rs.SetFieldValue("GenreID", int(random() % shape.genres) + 1);
        rs.SetFieldValue("StationTypeSN",
                         QStringLiteral("ST%1").arg(random() % shape.stationTypes));
        rs.SetFieldValue("PlayerTypeSN", random() % 4 == 0 ? "PT2" : "PT1");
        rs.SetFieldValue("LanguageID", int(random() % shape.languages) + 1);
        rs.SetFieldValue("CountryID", int(random() % shape.countries) + 1);
        rs.SetFieldValue("StationName", name.join(QLatin1Char(' ')));
        rs.SetFieldValue("WebURL", QStringLiteral("https://station%1.example/").arg(i));
        rs.SetFieldValue("StreamURL", QStringLiteral("http://stream%1.example:8000/live").arg(i));
        rs.SetFieldValue("City", QStringLiteral("City %1").arg(random() % 2000));
        rs.SetFieldValue("State", QStringLiteral("State %1").arg(random() % 60));
        rs.SetFieldValue("Bandwidth", int(32 << (random() % 4)));
        rs.SetFieldValue("QualityRank", int(random() % 5) + 1);
        rs.SetFieldValue("UserComments", comments);
        // About one station in twenty is marked deleted, and the benchmarks' isdeleted=FALSE
        // queries leave it out.
        rs.SetFieldValue("IsDeleted", random() % 20 == 0 ? 1 : 0);
    });
    db.CommitTrans();
    db.Close();
}

QString FindOrMakeLargeCatalogue(const QTemporaryDir& dir) {
    const QString given = qEnvironmentVariable("ZENTAVO_LARGE_CATALOGUE");
    // An existing named file is reused as it is, whatever its shape. Otherwise a default-shape
    // file is made inside dir and lasts only as long as that directory.
    if (!given.isEmpty() && QFileInfo::exists(given)) return given;
    const QString path = dir.filePath(QStringLiteral("large.dat"));
    std::fprintf(stderr, "Making a 100,000-station catalogue...\n");
    MakeLargeCatalogue(path);
    return path;
}
