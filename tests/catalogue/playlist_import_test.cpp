/*
 * Drives the playlist import end to end. Each test writes a playlist beside a temporary catalogue,
 * runs the separate catalogue tool on it as a child process, and checks the exit code, the stdout
 * summary, the stderr message, and the catalogue's rows or raw bytes afterwards. The fixture fills
 * the sample catalogue and adds station ZT0041, so new stations are numbered from ZT0042 and one
 * address is already known. Comparing the file's bytes before and after a run shows that a refused
 * or repeated import wrote nothing. The last two tests skip the fixture, and one calls
 * CPlaylistImporter directly to fill the disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/dao_recordset.h"
#include "catalogue/playlist_importer.h"
#include "support/catalogue_fixture.h"

// Imports run through the catalogue tool, as a user runs them, into a real catalogue file.
namespace {

// exitCode stays -1 unless the process ended normally, so a crash never reads as success or as the
// refusal code 1.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class PlaylistImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalogue.FillSample();
        m_catalogue.Insert("Station", {{{"StationSN", "ZT0041"},
                                        {"StationName", "Known TV"},
                                        {"StreamURL", "http://known.example/tv"}}});
    }

    // Writes the playlist into the catalogue's own directory and returns its path. The QFile
    // closes when the function returns, so the content is on disk before the tool runs. A failed
    // open is recorded, but the path is still returned.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = QDir(m_catalogue.Dir()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Waits up to 60 seconds; a timeout fails the test, but the output is still read and returned.
    ToolRun Run(const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(ZENTAVO_CATALOGUE_TOOL), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // One row per line, the fields joined by "|", in the query's order.
    QStringList Rows(const QString& sql) {
        // Each call opens its own connection with the catalogue's connect text, so the rows read
        // are the ones the tool left in the file.
        CDaoDatabase db;
        db.Open(m_catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
        CDaoRecordset recordset(&db);
        recordset.Open(sql);
        QStringList rows;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < recordset.GetFieldCount(); ++i)
                fields << recordset.GetFieldValue(i).toString();
            rows << fields.join('|');
        }
        return rows;
    }

    CTempCatalogue m_catalogue;
};

// Seven entries, one for each outcome: three new stations, one address that ZT0041 already has,
// one address repeated within the file, an rtmp address, and a final #EXTINF with no address line
// after it. Country and group values hold several values separated by ';'.
const QByteArray kTvPlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-country=\"DE\" tvg-language=\"German\" group-title=\"News;Sports\","
    "Erstes, Deutsches\n"
    "http://tv.example/de.m3u8\n"
    "#EXTINF:-1 tvg-country=\"UK;IE\" tvg-language=\"Welsh\" group-title=\"Kids\",Cymru\n"
    "rtsp://tv.example/cy\n"
    "#EXTINF:-1 tvg-country=\"SAS\" group-title=\"news\",Real Clip\n"
    "http://tv.example/clip.rm\n"
    "#EXTINF:-1,Known again\n"
    "http://known.example/tv\n"
    "#EXTINF:-1,Flash only\n"
    "rtmp://tv.example/live\n"
    "#EXTINF:-1,Twice in the file\n"
    "http://tv.example/de.m3u8\n"
    "#EXTINF:-1,No address\n";

TEST_F(PlaylistImportTest, EntriesBecomeStationsWithLookupsFoundOrCreated) {
    const QString playlist = Write("tv.m3u", kTvPlaylist);
    const ToolRun run = Run({"import-m3u", m_catalogue.Path(), playlist});
    // The counts add up to the seven entries: 3 added, 2 same-address (the known one and the
    // second de.m3u8), 1 rtmp address and 1 entry without an address.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              "stations added: 3\n"
              "already in the catalogue (same address): 2\n"
              "addresses no player plays: 1\n"
              "entries without an address: 1\n");

    // ZT0041 keeps its empty and zero fields, so a duplicate address leaves the existing station
    // as it was. DE, German and the News group resolve to the existing ids 3, 11 and 1, and the
    // lowercase news also lands on genre 1. United Kingdom, SAS, Kids and Welsh are created as the
    // next free ids, and from UK;IE only one country row appears.
    EXPECT_EQ(Rows("select StationSN, StationName, StreamURL, PlayerTypeSN, StationTypeSN, "
                   "CountryID, GenreID, LanguageID, IsDeleted from station "
                   "where StationSN like 'ZT*' order by StationSN"),
              QStringList({"ZT0041|Known TV|http://known.example/tv|||0|0|0|0",
                           "ZT0042|Erstes, Deutsches|http://tv.example/de.m3u8|PT2|ST1|3|1|11|0",
                           "ZT0043|Cymru|rtsp://tv.example/cy|PT1|ST1|10|3|12|0",
                           "ZT0044|Real Clip|http://tv.example/clip.rm|PT1|ST1|11|1|0|0"}));
    EXPECT_EQ(Rows("select CountryID, CountryName from country where CountryID >= 10"),
              QStringList({"10|United Kingdom", "11|SAS"}));
    EXPECT_EQ(Rows("select GenreID, GenreName from genre where GenreID >= 3"),
              QStringList({"3|Kids"}));
    EXPECT_EQ(Rows("select LanguageID, LanguageName from language where LanguageID >= 12"),
              QStringList({"12|Welsh"}));
}

TEST_F(PlaylistImportTest, ImportingAgainAddsNothing) {
    const QString playlist = Write("tv.m3u", kTvPlaylist);
    ASSERT_EQ(Run({"import-m3u", m_catalogue.Path(), playlist}).exitCode, 0);
    // Nine stations and five countries are what the first run left. The second run counts all five
    // addresses that reached the catalogue as same-address and leaves the file byte for byte as it
    // was.
    const QByteArray before = FileBytes(m_catalogue.Path());
    const ToolRun again = Run({"import-m3u", m_catalogue.Path(), playlist});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(
        again.out.startsWith("stations added: 0\n"
                             "already in the catalogue (same address): 5\n"));
    EXPECT_EQ(m_catalogue.Count("Station"), 9);
    EXPECT_EQ(m_catalogue.Count("Country"), 5);
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

// PLS entries are keyed by number, so File3 and File5 become two stations in that order with
// consecutive codes. File5 has no Title5, so its address doubles as the station name. With
// --dry-run the tool prints one tab-separated add line per planned station, words the total as "to
// add", and leaves the catalogue's bytes unchanged.
TEST_F(PlaylistImportTest, DryRunPrintsThePlanAndWritesNothing) {
    const QString playlist = Write("radio.pls",
                                   "[playlist]\r\nFile3=http://radio.example/a.mp3\r\n"
                                   "Title3=Radio A\r\nFile5=/media/clips/b.wma\r\n");
    const QByteArray before = FileBytes(m_catalogue.Path());
    const ToolRun run = Run({"import-pls", "--dry-run", m_catalogue.Path(), playlist});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString local = "/media/clips/b.wma";
    EXPECT_EQ(run.out,
              "add station ZT0042\tRadio A\thttp://radio.example/a.mp3\n"
              "add station ZT0043\t" +
                  local + "\t" + local +
                  "\n"
                  "stations to add: 2\n"
                  "already in the catalogue (same address): 0\n"
                  "addresses no player plays: 0\n"
                  "entries without an address: 0\n");
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

TEST_F(PlaylistImportTest, BadFileNamesFileAndLineAndChangesNothing) {
    const QString good = Write("good.m3u", "http://fine.example/a\n");
    const QString bad = Write("bad.m3u", "#EXTM3U\nhttp://fine.example/b\n#EXTINF:-1 a=\"b,c\n");
    const QByteArray before = FileBytes(m_catalogue.Path());
    const ToolRun run = Run({"import-m3u", m_catalogue.Path(), good, bad});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), bad + ": line 3: a quoted attribute value has no closing quote");
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);

    // A file that does not exist is also refused with exit 1, and the message starts with its
    // path; the rest of the text is not checked.
    const ToolRun missing = Run({"import-pls", m_catalogue.Path(), good + ".none"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(good + ".none: ")) << missing.err.toStdString();
}

TEST_F(PlaylistImportTest, OutsizedOrMistakenFilesAreRefusedWithFileAndLine) {
    // Each size sits just over its bound: 70 KiB against the 64 KiB address limit, 5 KiB against
    // the 4 KiB name and attribute limit, and 2 MiB against the 1 MiB line limit.
    const QByteArray longAddress = "http://a.example/" + QByteArray(70 * 1024, 'a');
    const QByteArray longName(5 * 1024, 'n');
    // The line named is where the oversized or wrong item sits: the #EXTINF line for a name or
    // group-title, the address line for an address, and the File line for an entry number too
    // large to read. A PLS file given to import-m3u, even with a blank line before [playlist], or
    // an M3U file given to import-pls, is recognised and the message names the command to use.
    const struct {
        const char* command;
        const char* file;
        QByteArray content;
        const char* error;
    } cases[] = {
        {"import-m3u", "address.m3u", "#EXTM3U\n#EXTINF:-1,Big\n" + longAddress + "\n",
         "line 3: the address is longer than 64 KiB"},
        {"import-m3u", "name.m3u", "#EXTINF:-1," + longName + "\nhttp://a.example/\n",
         "line 1: the station name or an attribute is longer than 4 KiB"},
        {"import-m3u", "group.m3u",
         "#EXTINF:-1 group-title=\"" + longName + "\",Name\nhttp://a.example/\n",
         "line 1: the station name or an attribute is longer than 4 KiB"},
        {"import-m3u", "line.m3u", "http://a.example/\n#" + QByteArray(2 * 1024 * 1024, 'x'),
         "line 2: the line is longer than 1 MiB"},
        {"import-pls", "address.pls", "[playlist]\nFile1=" + longAddress + "\n",
         "line 2: the address is longer than 64 KiB"},
        {"import-pls", "title.pls", "[playlist]\nFile1=http://a.example/\nTitle1=" + longName,
         "line 3: the station name or an attribute is longer than 4 KiB"},
        {"import-m3u", "radio.pls", "\n[playlist]\nFile1=http://a.example/\nTitle1=A\n",
         "line 2: this is a PLS playlist ([playlist]); import it with import-pls"},
        {"import-pls", "tv.m3u", kTvPlaylist,
         "line 1: this is an M3U playlist; import it with import-m3u"},
        {"import-pls", "number.pls",
         "[playlist]\nFile1=http://a.example/\nFile99999999999999999999=http://b.example/\n",
         "line 3: the entry number is too large"},
    };
    // One snapshot serves all the cases, since every refusal must leave the catalogue untouched.
    const QByteArray before = FileBytes(m_catalogue.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = Write(c.file, c.content);
        const ToolRun run = Run({c.command, m_catalogue.Path(), file});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.trimmed(), file + ": " + c.error);
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

// Five of the eight lines are counted as addresses no player plays: the javascript and data
// schemes, the relative path, the host name without a scheme, and ftp. The plain M3U reader keeps
// a relative path as an address, so it is the import that skips it rather than resolving it
// against a directory. The absolute path, the file URL and the https address are stored exactly as
// written.
TEST_F(PlaylistImportTest, AddressesNoPlayerPlaysAreSkippedNotMadeIntoPaths) {
    const QString playlist = Write("mixed.m3u",
                                   "javascript:alert(1)\n"
                                   "data:audio/mpeg;base64,SUQz\n"
                                   "clips/b.wma\n"
                                   "www.radio.example/live\n"
                                   "ftp://files.example/a.mp3\n"
                                   "/media/clip.wmv\n"
                                   "file:///media/other.wmv\n"
                                   "https://tv.example/live.m3u8\n");
    const ToolRun run = Run({"import-m3u", m_catalogue.Path(), playlist});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              "stations added: 3\n"
              "already in the catalogue (same address): 0\n"
              "addresses no player plays: 5\n"
              "entries without an address: 0\n");
    EXPECT_EQ(Rows("select StreamURL from station where StationSN > 'ZT0041' order by StationSN"),
              QStringList(
                  {"/media/clip.wmv", "file:///media/other.wmv", "https://tv.example/live.m3u8"}));
}

// Codes continue past the largest signed 32-bit value without wrapping. When the highest code is
// the largest signed 64-bit value, no next code exists, so the tool refuses with the catalogue
// path in the message and writes nothing.
TEST_F(PlaylistImportTest, TheNextCodeNeverOverflows) {
    const QString playlist = Write("one.m3u", "http://one.example/a\n");
    m_catalogue.Insert("Station", {{{"StationSN", "ZT2147483647"}}});
    ToolRun run = Run({"import-m3u", m_catalogue.Path(), playlist});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows("select StationSN from station where StreamURL = 'http://one.example/a'"),
              QStringList{"ZT2147483648"});

    m_catalogue.Insert("Station", {{{"StationSN", "ZT9223372036854775807"}}});
    const QString other = Write("two.m3u", "http://two.example/b\n");
    const QByteArray before = FileBytes(m_catalogue.Path());
    run = Run({"import-m3u", m_catalogue.Path(), other});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(),
              m_catalogue.Path() + ": no station code is free after ZT9223372036854775807");
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

// The engine ends the transaction itself when the disk is full; its error is the one told.
TEST(PlaylistImport, AFullDiskIsReportedAsSuchAndWritesNothing) {
    CTempCatalogue catalogue;
    catalogue.FillSample();
    const int stations = catalogue.Count("Station");
    PlaylistReadResult playlist;
    // 2000 entries with 200-character names need pages that the file cannot grow into once
    // max_page_count is capped.
    for (int i = 0; i < 2000; ++i) {
        PlaylistEntry entry;
        entry.address = QStringLiteral("http://full.example/%1").arg(i);
        entry.name = QString(200, QLatin1Char('n'));
        playlist.entries.push_back(entry);
    }
    CDaoDatabase db;
    db.Open(catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    db.Execute("PRAGMA max_page_count = 1");  // no page more than the file has now
    CPlaylistImporter importer(db);
    importer.Add(playlist);
    try {
        // Apply is expected to throw; reaching the next line means every row fitted, which defeats
        // the test.
        importer.Apply();
        ADD_FAILURE() << "the import fitted";
    } catch (const CDaoException& error) {
        EXPECT_EQ(error.Description(), "database or disk is full");
    }
    // The count is read through the fixture after Close, so it shows what the file holds: none of
    // the 2000 rows were kept.
    db.Close();
    EXPECT_EQ(catalogue.Count("Station"), stations);
}

// A catalogue without FillSample has no station types, so the import creates the one it needs
// along with the station. The mms address counts as playable here.
TEST(PlaylistImport, NewCatalogueGetsTheLiveStationType) {
    CTempCatalogue catalogue;
    const QString playlist = QDir(catalogue.Dir()).filePath("one.m3u");
    QFile file(playlist);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mms://media.example/one\n");
    file.close();
    QProcess tool;
    tool.start(QStringLiteral(ZENTAVO_CATALOGUE_TOOL), {"import-m3u", catalogue.Path(), playlist});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(catalogue.Count("StationType"), 1);
    EXPECT_EQ(catalogue.Count("Station"), 1);
}

}  // namespace
