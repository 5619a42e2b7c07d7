/*
 * Tests the recordset layer against a filled sample catalogue. CDaoDatabase opens the file with
 * the catalogue's connect text, CStationRecordset and CHistoryRecordset expose each row's columns
 * as members such as m_strStationSN, and a plain CDaoRecordset reads fields by name or index. The
 * queries are the program's own Jet-style texts, so the cases also check that literals,
 * case-insensitive comparison and LIKE behave as the program expects. A set is opened and then
 * moved with MoveNext, MoveFirst and MoveLast, and AddNew or Edit is followed by Update. Views and
 * grouped selects read but refuse changes, and the last test checks ParseStoredDate.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/engine_values.h"
#include "catalogue/sql_text.h"
#include "support/catalogue_fixture.h"

namespace {

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalogue.FillSample();
        m_db.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
    }

    // The StationSN of every row, in order.
    QStringList Codes(const QString& sql) {
        CStationRecordset rs(&m_db);
        rs.Open(sql);
        QStringList codes;
        // The loop body never runs when the query matches nothing, which gives an empty list.
        for (; !rs.IsEOF(); rs.MoveNext()) codes << rs.m_strStationSN;
        return codes;
    }

    CTempCatalogue m_catalogue;
    CDaoDatabase m_db;
};

TEST_F(RecordsetTest, TheProgramsQueryTextsSelectTheRightStations) {
    struct Case {
        QString sql;
        QStringList codes;
    };
    const QString keyword = QStringLiteral("o'brien");
    // S4 is the one deleted station: it is missing wherever isdeleted=FALSE is part of the query
    // and present only in the type query. Country 3 holds S2 and S5, and the quoted keyword finds
    // S2, whose name holds the same apostrophe. The LIKE cases show that % and _ compare literally
    // against S5's comments.
    const Case cases[] = {
        {"select * from station where ( isdeleted=FALSE ) ", {"S1", "S2", "S3", "S5"}},
        {"select * from station where countryid=3  and isdeleted=FALSE", {"S2", "S5"}},
        {"select * from station where GenreID=1  and isdeleted=FALSE", {"S1"}},
        {"select * from station where ( languageid=11 and isdeleted=FALSE )", {"S2", "S5"}},
        // The type branch keeps deleted stations; codes compare without regard to case.
        {"select * from station where ( StationTypeSN='st1' )", {"S3", "S4"}},
        {"select * from station where stationsn='s2'", {"S2"}},
        {"SELECT * FROM STATION WHERE STATIONSN='S2' AND ISDELETED=FALSE", {"S2"}},
        {"select * from [Station] where [StationSN]='S2'", {"S2"}},
        // Simple search with a keyword holding a quote, through the quoting helper.
        {"select * from station where ( stationname like '*" + SqlText(keyword) +
             "*'  and IsDeleted=FALSE ) or ( UserComments like '*" + SqlText(keyword) +
             "*'  and IsDeleted=FALSE )",
         {"S2"}},
        // Like folds every letter, and % stands for itself.
        {"select * from station where ( stationname like '*télé*'  and IsDeleted=FALSE ) ", {"S3"}},
        {"select * from station where stationname like 'SCHÖN*'", {"S5"}},
        {"select * from station where UserComments like '*100%*'", {"S5"}},
        {"select * from station where UserComments like '*0%*' and UserComments like '*k_m*'",
         {"S5"}},
        // The advanced search's piled-up blanks.
        {"select * from station where  (  StationName like '*radio*'  AND QualityRank=4  AND  "
         "CountryID=3  )   and IsDeleted=FALSE",
         {"S2", "S5"}},
        {"select * from station where countryid=99  and isdeleted=FALSE", {}},
    };
    // Lists are compared in order, so each case also fixes the engine's row order for these
    // queries.
    for (const Case& c : cases) EXPECT_EQ(Codes(c.sql), c.codes) << c.sql.toStdString();
}

TEST_F(RecordsetTest, HistoryBeforeTodayUsesTheDateLiteral) {
    m_catalogue.Insert("History", {{{"StationSN", "S1"}, {"StartTime", "2006-02-09 23:59:59"}},
                                   {{"StationSN", "S2"}, {"StartTime", "2006-02-10 00:00:00"}},
                                   {{"StationSN", "S3"}, {"StartTime", "2005-12-31 08:00:00"}}});
    // In the format only the date letters are replaced; the zeros, '<' and '#' are written as they
    // stand, so the 15:30 time is dropped and the condition compares against midnight. Under the
    // strict '<', S2's row at exactly midnight is excluded and S1's row one second earlier is
    // kept.
    const QString day = QDateTime(QDate(2006, 2, 10), QTime(15, 30))
                            .toString(QStringLiteral("<#yyyy-MM-dd 00:00:00#"));
    CHistoryRecordset rs(&m_db);
    // The concatenation leaves two blanks before where, the same history text the translation test
    // uses.
    rs.Open("select * from history " + QStringLiteral(" where starttime") + day);
    QStringList codes;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        codes << rs.m_strStationSN;
        EXPECT_TRUE(rs.m_dtStartTime.isValid());
    }
    codes.sort();  // the engine's order: no query of the program asks for one
    EXPECT_EQ(codes, (QStringList{"S1", "S3"}));
}

// Field names are found in any case, and each value keeps its column's integer width: ZoneID comes
// back as a 32-bit integer and refresh as a 16-bit one, negative here. An unknown name throws
// CDaoException instead of giving an empty value.
TEST_F(RecordsetTest, FieldValuesAreTypedPerField) {
    CDaoRecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT * FROM [Banner]"));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldValue("ZoneID").metaType(), QMetaType::fromType<qint32>());
    EXPECT_EQ(rs.GetFieldValue("refresh").metaType(), QMetaType::fromType<qint16>());
    EXPECT_EQ(rs.GetFieldValue("refresh").toInt(), -5);
    EXPECT_EQ(rs.GetFieldValue("BANNERNAME").metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(rs.GetFieldValue("BannerName").toString(), QStringLiteral("First"));
    EXPECT_THROW(rs.GetFieldValue("NoSuchField"), CDaoException);
}

// GetRecordCount is checked only after MoveLast has visited every row. MoveFirst returns to S1,
// and the bound members follow the current row.
TEST_F(RecordsetTest, RecordCountIsExactAfterMoveLastAndMoveFirstGoesBack) {
    CStationRecordset rs(&m_db);
    rs.Open(QStringLiteral("select * from station"));
    EXPECT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_strStationSN, QStringLiteral("S1"));
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 5);
    EXPECT_EQ(rs.m_strStationSN, QStringLiteral("S5"));
    rs.MoveFirst();
    EXPECT_EQ(rs.m_strStationSN, QStringLiteral("S1"));
    rs.MoveNext();
    EXPECT_EQ(rs.m_strStationSN, QStringLiteral("S2"));
    EXPECT_EQ(rs.m_nCountryID, 3);
    EXPECT_EQ(rs.m_strStationName, QStringLiteral("Radio O'Brien"));

    // A read-only set (no single table) moves back by running the query again.
    CDaoRecordset counts(&m_db);
    // Grouping the sample by country gives two rows: the last for country 7 and the first holding
    // three stations. Edit throws because the set has no single table to write to.
    counts.Open(QStringLiteral("select countryid, count(*) as n from station group by countryid"));
    counts.MoveLast();
    EXPECT_EQ(counts.GetRecordCount(), 2);
    EXPECT_EQ(counts.GetFieldValue("countryid").toInt(), 7);
    counts.MoveFirst();
    EXPECT_EQ(counts.GetFieldValue("n").toInt(), 3);
    EXPECT_THROW(counts.Edit(), CDaoException);

    // No rows: at end of file at once, count 0 after MoveLast.
    CStationRecordset none(&m_db);
    none.Open(QStringLiteral("select * from station where stationsn='nothing'"));
    EXPECT_TRUE(none.IsEOF());
    none.MoveLast();
    EXPECT_EQ(none.GetRecordCount(), 0);
    EXPECT_TRUE(none.IsEOF());
    none.MoveNext();  // stays at end of file
    EXPECT_TRUE(none.IsEOF());
}

TEST_F(RecordsetTest, ViewsAreReadOnly) {
    // A view has no row ids: readable, not updatable.
    m_catalogue.Execute(
        QStringLiteral("create view live as select * from station where isdeleted=0"));
    CStationRecordset view(&m_db);
    view.Open(QStringLiteral("select * from live where countryid=3"));
    EXPECT_EQ(view.m_strStationSN, QStringLiteral("S2"));
    EXPECT_FALSE(view.CanUpdate());
    EXPECT_THROW(view.Delete(), CDaoException);
}

TEST_F(RecordsetTest, AddNewAppendsWithAnAutoNumberedId) {
    const QDateTime start(QDate(2026, 12, 1), QTime(20, 15, 42));
    {
        CHistoryRecordset rs(&m_db);
        rs.Open(QStringLiteral("select  *  from history"));
        // The sample's history starts empty. The doubled blanks still make a single-table select,
        // so the set is updatable. Each AddNew, assignment and Update appends one row, the ids
        // come back 1 and 2 in insert order, and the start time round-trips to the second.
        EXPECT_TRUE(rs.IsEOF());
        for (const char* code : {"S1", "S2"}) {
            rs.AddNew();
            rs.m_strStationSN = QString::fromLatin1(code);
            rs.m_dtStartTime = start;
            rs.Update();
        }
    }
    CHistoryRecordset check(&m_db);
    check.Open(QStringLiteral("select * from history"));
    ASSERT_FALSE(check.IsEOF());
    EXPECT_EQ(check.m_nID, 1);
    EXPECT_EQ(check.m_strStationSN, QStringLiteral("S1"));
    EXPECT_EQ(check.m_dtStartTime, start);
    check.MoveNext();
    EXPECT_EQ(check.m_nID, 2);

    // A MyFavourLink row is added the same way with no id set, and the fixture's count shows it
    // landed.
    CMyFavourLinkRecordset links(&m_db);
    links.Open(QStringLiteral("select  * from MyFavourLink"));
    links.AddNew();
    links.m_nFavourSN = 5;
    links.m_strStationSN = QStringLiteral("S3");
    links.Update();
    EXPECT_EQ(m_catalogue.Count("MyFavourLink"), 1);
}

// Only m_nIsDeleted changes between Edit and Update, and the member keeps its new value
// afterwards. The second query then finds S2 with its apostrophe name and country 3 intact, so
// Update left the other columns as they were.
TEST_F(RecordsetTest, EditWritesOnlyTheChangedFlag) {
    {
        CStationRecordset rs(&m_db);
        rs.Open(QStringLiteral("select * from station where StationSN='S2' and IsDeleted=FALSE"));
        ASSERT_FALSE(rs.IsEOF());
        rs.Edit();
        rs.m_nIsDeleted = 1;
        rs.Update();
        EXPECT_EQ(rs.m_nIsDeleted, 1);
    }
    EXPECT_EQ(Codes(QStringLiteral("select * from station where ( isdeleted=FALSE ) ")),
              (QStringList{"S1", "S3", "S5"}));
    EXPECT_EQ(Codes(QStringLiteral("select * from station where stationsn='S2' and "
                                   "stationname='Radio O''Brien' and countryid=3")),
              (QStringList{"S2"}));
}

// Three of the four history rows belong to S1. Deleting the current row and then calling MoveNext
// must reach the next S1 row without skipping one, so all three go and only S2's row remains.
TEST_F(RecordsetTest, DeletingEveryRowWhileMovingThroughTheSet) {
    m_catalogue.Insert("History", {{{"StationSN", "S1"}, {"StartTime", "2006-01-01 10:00:00"}},
                                   {{"StationSN", "S2"}, {"StartTime", "2006-01-02 10:00:00"}},
                                   {{"StationSN", "S1"}, {"StartTime", "2006-01-03 10:00:00"}},
                                   {{"StationSN", "S1"}, {"StartTime", "2006-01-04 10:00:00"}}});
    CHistoryRecordset rs(&m_db);
    rs.Open(QStringLiteral("select * from history where stationsn='S1'"));
    int deleted = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        rs.Delete();
        ++deleted;
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(m_catalogue.Count("History"), 1);
    EXPECT_THROW(rs.Delete(), CDaoException);  // no current row at end of file
}

// Closing the database also closes the recordsets opened on it: the set reports closed and at end
// of file, and moving it throws.
TEST_F(RecordsetTest, ClosingTheDatabaseInvalidatesItsRecordsets) {
    CStationRecordset rs(&m_db);
    rs.Open(QStringLiteral("select * from station"));
    m_db.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.MoveNext(), CDaoException);
}

// A blank or a T may separate the date from the time, and a date alone means midnight. An
// impossible day, an hour of 25, a time with an extra digit, empty text and a word each give an
// invalid QDateTime rather than throwing.
TEST(StoredDates, EveryStoredFormReadsAsLocalDateAndTime) {
    const QDateTime evening(QDate(2006, 2, 10), QTime(21, 5, 9));
    EXPECT_EQ(ParseStoredDate("2006-02-10 21:05:09"), evening);
    EXPECT_EQ(ParseStoredDate("2006-02-10T21:05:09"), evening);
    EXPECT_EQ(ParseStoredDate("2006-02-10"), QDateTime(QDate(2006, 2, 10), QTime(0, 0)));
    for (const char* broken :
         {"2006-02-30 10:00:00", "2006-02-10 25:00:00", "2006-02-10 1:00:000", "", "yesterday"}) {
        EXPECT_FALSE(ParseStoredDate(broken).isValid()) << broken;
    }
}

}  // namespace
