/*
 * Runs the catalogue tool's import-m3u command as a separate process on playlists written into a
 * temporary catalogue's folder. Once the tool has exited, each test opens the catalogue and reads
 * the guide tables to see what was kept. That covers tvg-id, tvg-name, tvg-shift in seconds, the
 * catch-up mode, source and days, and the header's guide addresses. Further tests import twice,
 * use a playlist without guide keys, use a very long header, and use a header with an unclosed
 * quote.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "guide/guide_keys.h"
#include "guide/guide_lookup.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"
#include "support/catalogue_fixture.h"

// `zentavo-catalogue import-m3u` keeps what the programme guide needs from a playlist.
namespace {

// Waits up to 60 seconds and collects standard error into err. The exit code is returned only for
// a normal exit. A crash gives -1, so it can never pass for success or for an expected error code.
int RunTool(const QStringList& arguments, QString* err) {
    QProcess process;
    process.start(QStringLiteral(ZENTAVO_CATALOGUE_TOOL), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The QFile is closed when it goes out of scope at return, so the content is on disk before the
// tool is started.
QString WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// The second playlist repeats a.xml.gz under url-tvg, yet each address is kept once. The header's
// comma-separated list loses its spaces. The entry with an empty tvg-id gets no StationGuide row,
// so only two pairs remain.
TEST(GuideImportM3u, KeepsEachNewStationsTvgIdAndTheHeadersGuideAddresses) {
    CTempCatalogue catalogue;
    const QString playlist =
        WriteFile(QDir(catalogue.Dir()).filePath("tv.m3u"),
                  "#EXTM3U x-tvg-url=\"http://epg.example/a.xml.gz, http://epg.example/b.xml\"\n"
                  "#EXTINF:-1 tvg-id=\"Erste.de\" tvg-country=\"DE\",Das Erste\n"
                  "http://tv.example/erste.m3u8\n"
                  "#EXTINF:-1 tvg-id=\"\",No Id\n"
                  "http://tv.example/noid.m3u8\n");
    const QString second = WriteFile(QDir(catalogue.Dir()).filePath("more.m3u"),
                                     "#EXTM3U url-tvg=\"http://epg.example/a.xml.gz\"\n"
                                     "#EXTINF:-1 tvg-id=\"Arte.fr\",Arte\n"
                                     "http://tv.example/arte.m3u8\n");
    QString err;
    ASSERT_EQ(RunTool({"import-m3u", catalogue.Path(), playlist, second}, &err), 0)
        << err.toStdString();

    CDaoDatabase db;
    db.Open(catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
    EXPECT_EQ(GuideSourceAddresses(db),
              QStringList({"http://epg.example/a.xml.gz", "http://epg.example/b.xml"}));
    CGuideStatement rows(db,
                         "SELECT s.StationName, g.GuideChannelID FROM StationGuide g "
                         "JOIN Station s ON s.StationSN = g.StationSN ORDER BY s.StationName");
    QStringList pairs;
    while (rows.Step()) pairs << rows.Text(0) + "=" + rows.Text(1);
    EXPECT_EQ(pairs, QStringList({"Arte=Arte.fr", "Das Erste=Erste.de"}));
}

// tvg-name and tvg-shift are kept with the station: the shift of the header for entries
// without their own, in hours (fractional, negative); a shift that is no such value is none.
TEST(GuideImportM3u, KeepsTvgNameAndTvgShiftOfTheEntryOrElseTheHeader) {
    // The header's 2 hours become 7200 s, and Alpha's own -1.5 hours become -5400. Gamma's
    // unreadable "soon" is expected to fall back to the header's 7200. Alpha has no tvg-id but
    // still gets a row, carrying its tvg-name.
    CTempCatalogue catalogue;
    const QString playlist = WriteFile(QDir(catalogue.Dir()).filePath("tv.m3u"),
                                       "#EXTM3U tvg-shift=\"2\"\n"
                                       "#EXTINF:-1 tvg-name=\"Alpha HD\" tvg-shift=\"-1.5\",Alpha\n"
                                       "http://tv.example/alpha.m3u8\n"
                                       "#EXTINF:-1 tvg-id=\"beta.tv\",Beta\n"
                                       "http://tv.example/beta.m3u8\n"
                                       "#EXTINF:-1 tvg-name=\"Gamma\" tvg-shift=\"soon\",Gamma\n"
                                       "http://tv.example/gamma.m3u8\n");
    QString err;
    ASSERT_EQ(RunTool({"import-m3u", catalogue.Path(), playlist}, &err), 0) << err.toStdString();
    CDaoDatabase db;
    db.Open(catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
    CGuideStatement rows(db,
                         "SELECT s.StationName, g.GuideChannelID, g.TvgName, g.ShiftSeconds "
                         "FROM StationGuide g JOIN Station s ON s.StationSN = g.StationSN "
                         "ORDER BY s.StationName");
    QStringList keys;
    while (rows.Step())
        keys << QStringLiteral("%1|%2|%3|%4")
                    .arg(rows.Text(0), rows.Text(1), rows.Text(2))
                    .arg(rows.Integer(3));
    EXPECT_EQ(keys,
              QStringList({"Alpha||Alpha HD|-5400", "Beta|beta.tv||7200", "Gamma||Gamma|7200"}));
}

// The archive each entry announces, else the header's, is kept with the station; importing
// again gives an older station the archive its entry now announces.
TEST(GuideImportM3u, KeepsTheCatchupOfTheEntryOrElseTheHeader) {
    // OLD1 exists before the import with the same name and stream address as the playlist's third
    // entry. The expected rows show several things. "APPEND" is kept as "append". Beta's 9999 days
    // is replaced by the header's 5. Entries without their own mode or days take the header's
    // shift and 5.
    CTempCatalogue catalogue;
    catalogue.Insert("Station", {{{"StationSN", "OLD1"},
                                  {"StationName", "Old One"},
                                  {"StreamURL", "http://tv.example/old.m3u8"}}});
    const QString playlist = WriteFile(
        QDir(catalogue.Dir()).filePath("tv.m3u"),
        "#EXTM3U catchup=\"shift\" catchup-days=\"5\"\n"
        "#EXTINF:-1 tvg-id=\"a.tv\" catchup=\"default\" "
        "catchup-source=\"http://arc.example/a?s={utc}&d={duration}\" catchup-days=\"2\",Alpha\n"
        "http://tv.example/alpha.m3u8\n"
        "#EXTINF:-1 catchup-days=\"9999\",Beta\n"
        "http://tv.example/beta.m3u8\n"
        "#EXTINF:-1 catchup=\"APPEND\" catchup-source=\"?t=${start}\",Old One\n"
        "http://tv.example/old.m3u8\n");
    QString err;
    ASSERT_EQ(RunTool({"import-m3u", catalogue.Path(), playlist}, &err), 0) << err.toStdString();
    CDaoDatabase db;
    db.Open(catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
    CGuideStatement rows(db,
                         "SELECT s.StationName, g.CatchupMode, g.CatchupSource, g.CatchupDays "
                         "FROM StationGuide g JOIN Station s ON s.StationSN = g.StationSN "
                         "ORDER BY s.StationName");
    QStringList kept;
    while (rows.Step())
        kept << QStringLiteral("%1|%2|%3|%4")
                    .arg(rows.Text(0), rows.Text(1), rows.Text(2))
                    .arg(rows.Integer(3));
    EXPECT_EQ(kept, QStringList({"Alpha|default|http://arc.example/a?s={utc}&d={duration}|2",
                                 "Beta|shift||5", "Old One|append|?t=${start}|5"}));

    CDaoDatabase window;
    window.Open(catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    // Worked numbers: now is 1800000000 and start is two hours earlier, 1799992800, which ${start}
    // puts into the address. The programme ended an hour before now, well inside 5 days, so it is
    // covered.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    const QDateTime start = now.addSecs(-7200);
    EXPECT_EQ(CGuideLookup(window).Catchup("OLD1").For(start, now.addSecs(-3600), now),
              "http://tv.example/old.m3u8?t=1799992800");
}

// A header naming many guide addresses (some twice) keeps each once, in their order.
TEST(GuideImportM3u, HeaderWithManyGuideAddressesKeepsEachOnce) {
    // 40000 distinct addresses are followed by the first 100 again. The expected list is exactly
    // the 40000, showing that repeats are dropped and the first order is kept.
    CTempCatalogue catalogue;
    QStringList addresses;
    for (int i = 0; i < 40000; ++i) addresses << QStringLiteral("http://e.x/%1").arg(i);
    const QByteArray list = (addresses + addresses.mid(0, 100)).join(',').toUtf8();
    const QString playlist =
        WriteFile(QDir(catalogue.Dir()).filePath("tv.m3u"), "#EXTM3U x-tvg-url=\"" + list +
                                                                "\"\n#EXTINF:-1,One\n"
                                                                "http://tv.example/one.m3u8\n");
    QString err;
    ASSERT_EQ(RunTool({"import-m3u", catalogue.Path(), playlist}, &err), 0) << err.toStdString();
    CDaoDatabase db;
    db.Open(catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
    EXPECT_EQ(GuideSourceAddresses(db), addresses);
}

// A catalogue that has the stations from before gets their tvg-ids when the playlist comes
// again; a station that already has one keeps it.
TEST(GuideImportM3u, ImportingAgainGivesKnownStationsTheirTvgId) {
    // The first import gives Old Two "two.tv". The second offers it "other.tv", but the existing
    // id stays, while Old One gains "one.tv". The station count stays at 2, so both entries join
    // the existing stations instead of adding new ones.
    CTempCatalogue catalogue;
    catalogue.Insert("Station", {{{"StationSN", "OLD1"},
                                  {"StationName", "Old One"},
                                  {"StreamURL", "http://tv.example/one.m3u8"}},
                                 {{"StationSN", "OLD2"},
                                  {"StationName", "Old Two"},
                                  {"StreamURL", "http://tv.example/two.m3u8"}}});
    const QString first = WriteFile(QDir(catalogue.Dir()).filePath("first.m3u"),
                                    "#EXTINF:-1 tvg-id=\"two.tv\",Old Two\n"
                                    "http://tv.example/two.m3u8\n");
    const QString again = WriteFile(QDir(catalogue.Dir()).filePath("again.m3u"),
                                    "#EXTINF:-1 tvg-id=\"one.tv\",Old One\n"
                                    "http://tv.example/one.m3u8\n"
                                    "#EXTINF:-1 tvg-id=\"other.tv\",Old Two\n"
                                    "http://tv.example/two.m3u8\n");
    QString err;
    ASSERT_EQ(RunTool({"import-m3u", catalogue.Path(), first}, &err), 0) << err.toStdString();
    ASSERT_EQ(RunTool({"import-m3u", catalogue.Path(), again}, &err), 0) << err.toStdString();

    CDaoDatabase db;
    db.Open(catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
    CGuideStatement rows(db, "SELECT StationSN, GuideChannelID FROM StationGuide ORDER BY 1");
    QStringList pairs;
    while (rows.Step()) pairs << rows.Text(0) + "=" + rows.Text(1);
    EXPECT_EQ(pairs, QStringList({"OLD1=one.tv", "OLD2=two.tv"}));
    EXPECT_EQ(catalogue.Count("Station"), 2);
}

// The playlist has no header addresses and its entry has no tvg-id, tvg-name, shift or catch-up.
// The station is still imported, but no guide tables are created for it.
TEST(GuideImportM3u, PlaylistWithoutGuideKeysLeavesAnOlderCatalogueWithoutGuideTables) {
    CTempCatalogue catalogue;
    const QString playlist = WriteFile(QDir(catalogue.Dir()).filePath("plain.m3u"),
                                       "#EXTM3U\n#EXTINF:-1,Plain\nhttp://tv.example/plain\n");
    QString err;
    ASSERT_EQ(RunTool({"import-m3u", catalogue.Path(), playlist}, &err), 0) << err.toStdString();
    CDaoDatabase db;
    db.Open(catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
    EXPECT_FALSE(HasGuideTables(db));
    EXPECT_EQ(catalogue.Count("Station"), 1);
}

TEST(GuideImportM3u, UnclosedQuoteInTheHeaderIsRefusedNamingTheLine) {
    CTempCatalogue catalogue;
    const QString playlist = WriteFile(QDir(catalogue.Dir()).filePath("bad.m3u"),
                                       "#EXTM3U x-tvg-url=\"http://epg.example/a.xml\n"
                                       "#EXTINF:-1,Plain\nhttp://tv.example/plain\n");
    QString err;
    EXPECT_EQ(RunTool({"import-m3u", catalogue.Path(), playlist}, &err), 1);
    EXPECT_TRUE(err.contains("bad.m3u: line 1: a quoted attribute value has no closing quote"))
        << err.toStdString();
    EXPECT_EQ(catalogue.Count("Station"), 0);
}

}  // namespace
