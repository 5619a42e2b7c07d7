/*
 * Runs the catalogue tool as a separate process, from the path the build puts in
 * ZENTAVO_CATALOGUE_TOOL, and checks its create, query, import-csv and export-csv commands by exit
 * code, standard output and standard error. The fixture creates a fresh empty catalogue in a
 * temporary folder before each test. Tests import CSV files through the tool and read the result
 * back, either with query or through CClientDBManager and CDaoDatabase. The last test builds the
 * sample catalogue from the CSV files in ZENTAVO_SAMPLE_DATA_DIR and checks what it holds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_recordset.h"
#include "platform/user_prompt.h"

namespace {

// Outcome of one tool run; exitCode stays -1 unless the process exited normally.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunTool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZENTAVO_CATALOGUE_TOOL), arguments);
    // A run that does not finish within 60 seconds fails the current test, which names the run by
    // its arguments.
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    // A crash reports -1 instead of the exit code Qt holds for it, so tests that compare with 0 or
    // 1 catch the crash.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class CatalogueToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_strDb = m_dir.filePath(QStringLiteral("tool.dat"));
        // Every test starts from a newly created catalogue, and a failed create stops the test
        // here.
        ASSERT_EQ(RunTool({"create", m_strDb}).exitCode, 0);
    }

    // Writes raw bytes with no conversion, so line ends and quotes reach the tool exactly as
    // given; it also writes files that are not CSV.
    QString WriteCsv(const QString& name, const QByteArray& content) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    ToolRun Query(const QString& sql) { return RunTool({"query", m_strDb, sql}); }

    QTemporaryDir m_dir;
    QString m_strDb;
};

TEST_F(CatalogueToolTest, QueryPrintsAHeaderAndEscapedTabSeparatedRows) {
    // The header names differ in case from the table's columns and come in another order. The
    // first row has a quoted tab, a quoted CR LF, a backslash and doubled quotes; the second has
    // an apostrophe, TRUE and an empty Bandwidth.
    const QString csv =
        WriteCsv("station.csv",
                 "stationname,STATIONSN,UserComments,isdeleted,Bandwidth\r\n"
                 "\"Tab\there\",S1,\"two\r\nlines \\ and \"\"quotes\"\"\",false,64\r\n"
                 "Radio O'Brien,S2,plain,TRUE,\r\n");
    const ToolRun import = RunTool({"import-csv", m_strDb, "Station", csv});
    ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();

    const ToolRun run =
        Query("select stationsn, StationName, usercomments, isdeleted, bandwidth from station");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Column names come out in the table's own spelling. Tab, CR, LF and backslash are written as
    // escapes and quotes as they are, booleans as 0 or 1, and the empty Bandwidth as 0.
    EXPECT_EQ(run.out,
              "StationSN\tStationName\tUserComments\tIsDeleted\tBandwidth\n"
              "S1\tTab\\there\ttwo\\r\\nlines \\\\ and \"quotes\"\t0\t64\n"
              "S2\tRadio O'Brien\tplain\t1\t0\n");

    // S1 was imported with false, so only it is live: the output is the header line plus one row.
    const ToolRun live = Query("select * from station where ( isdeleted=FALSE ) ");
    EXPECT_EQ(live.out.count('\n'), 2);  // header and S1
}

TEST_F(CatalogueToolTest, EngineErrorGoesToStandardErrorWithExitOne) {
    const ToolRun run = Query("select * from nosuch");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // The engine's own message appears alone on standard error.
    EXPECT_EQ(run.err.trimmed(), QStringLiteral("no such table: nosuch"));

    const ToolRun missing = RunTool({"query", m_dir.filePath("absent.dat"), "select 1"});
    EXPECT_EQ(missing.exitCode, 1);
    // Querying a missing file must not create it.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("absent.dat")));
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(CatalogueToolTest, QueryRunsOneReadingStatementAndNeverChangesTheFile) {
    const QByteArray before = FileBytes(m_strDb);
    // Key changes, a journal mode change, attaching or detaching files, and any second statement
    // after the first are each refused.
    const char* refused[] = {
        "PRAGMA rekey='x'",
        "pragma KEY = 'x'",
        "PRAGMA journal_mode=DELETE",
        "ATTACH DATABASE 'other.dat' AS other",
        "DETACH DATABASE other",
        "select * from station; PRAGMA rekey='x'",
        "select * from station; delete from station",
        "select 1; select 2",
    };
    for (const char* sql : refused) {
        const ToolRun run = Query(sql);
        EXPECT_EQ(run.exitCode, 1) << sql;
        EXPECT_TRUE(run.out.isEmpty()) << sql;
        EXPECT_FALSE(run.err.trimmed().isEmpty()) << sql;
    }
    // The file is byte for byte the same, and no attached file was created.
    EXPECT_EQ(FileBytes(m_strDb), before);
    EXPECT_FALSE(QFile::exists(m_dir.filePath("other.dat")));

    // A trailing semicolon with blanks still counts as one statement. The count works only if the
    // key is unchanged, and it is 0 because nothing was imported.
    const ToolRun stillKeyed = Query("select count(*) as n from station ; ");
    EXPECT_EQ(stillKeyed.exitCode, 0) << stillKeyed.err.toStdString();
    EXPECT_EQ(stillKeyed.out, "n\n0\n");
}

TEST_F(CatalogueToolTest, ZeroLengthCatalogueIsReportedAsEmptyOrDamagedAndLeftAlone) {
    const QString empty = m_dir.filePath("empty.dat");
    WriteCsv("empty.dat", "");
    const ToolRun run = RunTool({"query", empty, "select * from country"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("empty or damaged")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(empty)) << run.err.toStdString();
    // The empty file is left at zero length rather than set up as a catalogue.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(CatalogueToolTest, ImportRejectsBadInputNamingTheLineAndWritesNothing) {
    struct Case {
        const char* csv;
        const char* message;
    };
    const Case cases[] = {
        {"StationSN,Colour\nS1,red\n", "line 1: unknown field 'Colour'"},
        {"StationSN,Bandwidth\nS1,64\nS2,fast\nS3,1\n", "line 3: field Bandwidth"},
        {"StationSN,IsDeleted\nS1,0\nS2,maybe\n", "line 3: field IsDeleted"},
        {"StationSN,StationName\nS1,a\nS2\n", "line 3: 1 fields where the header has 2"},
        {"StationSN,StationName\nS1,\"multi\nline\"\nS2,\"never closed\n", "line 4:"},
        {"StationSN,StationName\nS1,a\"b\n", "line 2: a quote inside an unquoted field"},
        {"StationSN,StationName,stationsn\nS1,a,b\n", "line 1: field 'stationsn' appears twice"},
    };
    for (const auto& c : cases) {
        const QString csv = WriteCsv("bad.csv", c.csv);
        const ToolRun run = RunTool({"import-csv", m_strDb, "station", csv});
        EXPECT_EQ(run.exitCode, 1) << c.csv;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message)))
            << c.csv << " gave: " << run.err.toStdString();
        // After each rejected file, Station is still empty, so good rows placed before a bad one
        // are not written either.
        EXPECT_EQ(Query("select count(*) as n from station").out, "n\n0\n") << c.csv;
    }
    // A date that is not "YYYY-MM-DD HH:MM:SS".
    const QString history = WriteCsv("history.csv", "StationSN,StartTime\nS1,10/02/2006\n");
    const ToolRun run = RunTool({"import-csv", m_strDb, "History", history});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("line 2: field StartTime")) << run.err.toStdString();
}

TEST_F(CatalogueToolTest, ExportedCsvImportsBackToTheSameRows) {
    // Columns are given out of table order, with a comma and doubled quotes inside quoted values.
    const QString csv = WriteCsv("history.csv",
                                 "StartTime,StationSN\n2006-02-10 08:30:00,\"A,1\"\n"
                                 "2006-02-11 09:00:00,\"B \"\"x\"\"\"\n");
    ASSERT_EQ(RunTool({"import-csv", m_strDb, "History", csv}).exitCode, 0);
    const ToolRun exported = RunTool({"export-csv", m_strDb, "History"});
    ASSERT_EQ(exported.exitCode, 0);
    // Export writes every column in table order, including the IDs the import assigned (1 and 2).
    // It ends lines with CR LF and quotes only the values that contain a comma or a quote.
    EXPECT_EQ(exported.out,
              "ID,StationSN,StartTime\r\n1,\"A,1\",2006-02-10 08:30:00\r\n"
              "2,\"B \"\"x\"\"\",2006-02-11 09:00:00\r\n");

    const QString copy = m_dir.filePath("copy.dat");
    ASSERT_EQ(RunTool({"create", copy}).exitCode, 0);
    ASSERT_EQ(
        RunTool({"import-csv", copy, "History", WriteCsv("e.csv", exported.out.toUtf8())}).exitCode,
        0);
    // Importing the export into a second fresh catalogue and exporting again gives the same text,
    // ID values included.
    EXPECT_EQ(RunTool({"export-csv", copy, "History"}).out, exported.out);
    EXPECT_EQ(RunTool({"create", copy}).exitCode, 1);  // never overwrites a file
}

// A catalogue fresh from `create` is one the program starts on: its lookups load without a
// word, and it holds the default favourite group and the station types to browse by.
TEST_F(CatalogueToolTest, CreatedCatalogueLoadsAsTheProgramStartsIt) {
    CPromptRecorder prompt;
    // Opening with CataloguePassword shows that create keys the file the way the gateway expects.
    CClientDBManager manager(m_strDb, CataloguePassword(), prompt);
    ASSERT_TRUE(manager.LoadLookupTables());
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
    // A created catalogue carries an update frequency of 7 and four station types.
    EXPECT_EQ(manager.GetAutoUpdateFreq(), 7);
    ASSERT_NE(manager.GetStationTypes(), nullptr);
    EXPECT_EQ(manager.GetStationTypes()->count, 4);
    EXPECT_EQ(Query("select favoursn, favourname from myfavour").out,
              "FavourSN\tFavourName\n1\tMy Favorite Channels\n");
}

// The sample catalogue that ships with the program, built the way the build builds it.
TEST(SampleCatalogue, HoldsRealStationsAcrossCountriesGenresAndLanguages) {
    QTemporaryDir dir;
    const QString db = dir.filePath("zentavo.dat");
    ASSERT_EQ(RunTool({"create", db}).exitCode, 0);
    const QDir data(QStringLiteral(ZENTAVO_SAMPLE_DATA_DIR));
    const QStringList files = data.entryList({"*.csv"}, QDir::Files);
    // There are exactly 11 CSV files, and each is imported into the table named by its base name.
    ASSERT_EQ(files.size(), 11);  // the other tables' rows come with `create`
    for (const QString& file : files) {
        const ToolRun run =
            RunTool({"import-csv", db, QFileInfo(file).baseName(), data.filePath(file)});
        ASSERT_EQ(run.exitCode, 0) << file.toStdString() << ": " << run.err.toStdString();
    }

    CDaoDatabase catalogue;
    catalogue.Open(db, false, true, CatalogueConnectText(CataloguePassword()));
    // count reads the first field of the first row; values collects the first field of every row
    // into a set.
    auto count = [&](const QString& sql) {
        CDaoRecordset rs(&catalogue);
        rs.Open(sql);
        return rs.GetFieldValue(0).toInt();
    };
    auto values = [&](const QString& sql) {
        CDaoRecordset rs(&catalogue);
        rs.Open(sql);
        QSet<QString> set;
        for (; !rs.IsEOF(); rs.MoveNext()) set.insert(rs.GetFieldValue(0).toString());
        return set;
    };
    // Live stations are those with isdeleted FALSE. The checks below are lower bounds unless they
    // test equality.
    const QString live = QStringLiteral(" from station where isdeleted=FALSE");
    EXPECT_GE(count("select count(*)" + live), 40);
    EXPECT_GE(count("select count(distinct countryid)" + live), 8);
    EXPECT_GE(count("select count(distinct genreid)" + live), 6);
    EXPECT_GE(count("select count(distinct languageid)" + live), 5);
    EXPECT_GE(count("select count(*) from station where isdeleted=TRUE"), 2);
    const QSet<QString> types = values("select distinct stationtypesn" + live);
    for (const char* type : {"ST0", "ST2", "ST3"}) EXPECT_TRUE(types.contains(type)) << type;
    // At least one live station has a type code outside the three that have their own text.
    EXPECT_TRUE(!(types - QSet<QString>{"ST0", "ST2", "ST3"}).isEmpty());  // a live code
    EXPECT_EQ(values("select distinct playertypesn" + live), (QSet<QString>{"PT1", "PT2"}));
    // Each player type is named after the control its code plays in.
    EXPECT_EQ(values("select playertypename from playertype where playertypesn='PT2'"),
              QSet<QString>{"Windows Media Player"});
    EXPECT_EQ(values("select playertypename from playertype where playertypesn='PT1'"),
              QSet<QString>{"RealPlayer"});
    // LIKE here uses * as the wildcard, and the doubled quote is one apostrophe, so this requires
    // at least one station name that contains an apostrophe.
    EXPECT_GE(count("select count(*) from station where stationname like '*''*'"), 1);
    // Every reference resolves, every address is a stream address.
    EXPECT_EQ(count("select count(*) from station where countryid not in (select countryid from "
                    "country) or genreid not in (select genreid from genre) or languageid not in "
                    "(select languageid from language) or stationtypesn not in (select "
                    "stationtypesn from stationtype)"),
              0);
    EXPECT_EQ(count("select count(*) from station where not (streamurl like 'http://*' or "
                    "streamurl like 'https://*')"),
              0);
    // No StationSN repeats.
    EXPECT_EQ(count("select count(distinct stationsn) from station"),
              count("select count(*) from station"));
    // These rows come from create alone: one UpdateDB row, one favourite group, and no history or
    // favourite links.
    EXPECT_EQ(count("select count(*) from updatedb"), 1);
    EXPECT_EQ(count("select count(*) from myfavour"), 1);
    EXPECT_EQ(count("select count(*) from history"), 0);
    EXPECT_EQ(count("select count(*) from myfavourlink"), 0);
    // Each lookup table holds at least one row.
    for (const char* table :
         {"Country", "Genre", "Language", "StationType", "PlayerType", "Banner", "ModeType"}) {
        EXPECT_GT(count(QStringLiteral("select count(*) from [%1]").arg(table)), 0) << table;
    }
}

}  // namespace
