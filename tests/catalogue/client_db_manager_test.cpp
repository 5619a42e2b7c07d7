/*
 * Tests CClientDBManager, the gateway that opens the catalogue file, hands out recordsets by table
 * code and loads the lookup tables into cached arrays. Each failure in these tests is reported
 * through the injected prompt, which CPromptRecorder records, so the tests count the boxes and
 * read their texts. The cases are a missing, wrongly keyed or damaged file, opening ahead with
 * StartOpening, recordset edge cases, the order in which lookups load, and a recordset that
 * outlives its gateway.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "support/catalogue_fixture.h"
#include "platform/user_prompt.h"

namespace {

class ClientDBManagerTest : public ::testing::Test {
protected:
    // Each call builds a new gateway on the shared recorder, so the boxes from every gateway in a
    // test add up.
    std::unique_ptr<CClientDBManager> Manager(const QString& path,
                                              const QString& password = CataloguePassword()) {
        return std::make_unique<CClientDBManager>(path, password, m_prompt);
    }

    // Every box shown must be an "Error Notification" stop box with an OK button.
    void ExpectOnlyErrorBoxes() {
        for (const PromptRequest& request : m_prompt.Requests()) {
            EXPECT_EQ(request.title, QStringLiteral("Error Notification"));
            EXPECT_EQ(request.icon, PromptIcon::Stop);
            EXPECT_EQ(request.buttons, PromptButtons::Ok);
        }
    }

    CPromptRecorder m_prompt;
    CTempCatalogue m_catalogue;
};

TEST_F(ClientDBManagerTest, MissingFileShowsTheErrorEachTimeAndIsNeverCreated) {
    const QString path = m_catalogue.Dir() + QStringLiteral("/absent.dat");
    auto db = Manager(path);
    // Each call tries to open the file again and shows its own box, three in all below.
    EXPECT_EQ(db->OpenRecordset(TableCode::Station, QStringLiteral("select * from station")),
              nullptr);
    // An unknown code still opens the file first, so the error shows again.
    EXPECT_EQ(db->OpenRecordset(static_cast<TableCode>(6), QStringLiteral("select * from x")),
              nullptr);
    EXPECT_FALSE(db->LoadLookupTables());
    ASSERT_EQ(m_prompt.Requests().size(), 3u);
    ExpectOnlyErrorBoxes();
    // The first box carries the engine's message and the path.
    EXPECT_TRUE(m_prompt.Texts()[0].contains(QStringLiteral("unable to open database file")))
        << m_prompt.Texts()[0].toStdString();
    EXPECT_TRUE(m_prompt.Texts()[0].contains(path));
    // Trying to open never created the file, and no lookup table was loaded.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(db->GetCountries(), nullptr);
}

TEST_F(ClientDBManagerTest, WrongPasswordOrDamagedFileLeavesTheFileUntouched) {
    m_catalogue.FillSample();
    // Snapshot of the file, used to prove that the failed opens wrote nothing.
    const QByteArray before = FileBytes(m_catalogue.Path());
    {
        auto db = Manager(m_catalogue.Path(), QStringLiteral("not the password"));
        EXPECT_FALSE(db->LoadLookupTables());
        EXPECT_EQ(db->OpenRecordset(TableCode::History, QStringLiteral("select * from history")),
                  nullptr);
    }
    // Each failing call made with the wrong key shows one box.
    ASSERT_EQ(m_prompt.Requests().size(), 2u);
    ExpectOnlyErrorBoxes();
    EXPECT_TRUE(
        m_prompt.Texts()[0].contains(QStringLiteral("file is encrypted or is not a database")))
        << m_prompt.Texts()[0].toStdString();
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);

    // A damaged file: random bytes in place of the catalogue.
    const QString damaged = m_catalogue.Dir() + QStringLiteral("/damaged.dat");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds 8192 copies of one byte, which the gateway cannot open.
    file.write(QByteArray(8192, '\x5a'));
    file.close();
    m_prompt.Clear();
    EXPECT_FALSE(Manager(damaged)->LoadLookupTables());
    EXPECT_EQ(m_prompt.Requests().size(), 1u);
    // The failed open left the file unchanged.
    EXPECT_EQ(FileBytes(damaged), QByteArray(8192, '\x5a'));
}

// Opened on a thread of its own (as the program does while its start-up timer runs), the file
// is used as if opened at its first use, and a failure is told then, once, and not before.
TEST_F(ClientDBManagerTest, AFileOpenedAheadIsUsedAtItsFirstUseAndItsFailureToldThen) {
    m_catalogue.FillSample();
    auto db = Manager(m_catalogue.Path());
    db->StartOpening();
    db->StartOpening();  // a second call changes nothing
    // The first use picks up the file opened ahead: no box is shown, the countries load, and the
    // database's name is the catalogue path.
    ASSERT_TRUE(db->LoadLookupTables());
    EXPECT_TRUE(m_prompt.Requests().empty());
    ASSERT_NE(db->GetCountries(), nullptr);
    EXPECT_EQ(db->GetCountries()->count, 3);
    EXPECT_EQ(db->Database().GetName(), m_catalogue.Path());

    auto wrong = Manager(m_catalogue.Path(), QStringLiteral("not the password"));
    wrong->StartOpening();
    QThread::msleep(300);  // the failing open has ended by now, on its own thread
    // The failure is held, not shown, until the file is first used.
    EXPECT_TRUE(m_prompt.Requests().empty());
    EXPECT_FALSE(wrong->LoadLookupTables());
    ASSERT_EQ(m_prompt.Requests().size(), 1u);
    ExpectOnlyErrorBoxes();
    EXPECT_TRUE(
        m_prompt.Texts()[0].contains(QStringLiteral("file is encrypted or is not a database")))
        << m_prompt.Texts()[0].toStdString();
    // OpenFailed reports the held failure; OpenDatabase then tries again and shows a second box.
    EXPECT_TRUE(wrong->OpenFailed());
    // The next use tries again itself, and tells again.
    EXPECT_FALSE(wrong->OpenDatabase());
    EXPECT_EQ(m_prompt.Requests().size(), 2u);

    // A gateway that never used the file it opened ahead closes it quietly.
    Manager(m_catalogue.Path())->StartOpening();
    EXPECT_EQ(m_prompt.Requests().size(), 2u);
}

TEST_F(ClientDBManagerTest, OpenRecordsetEdgeCases) {
    m_catalogue.FillSample();
    auto db = Manager(m_catalogue.Path());
    // Unknown codes and an empty text give nothing, without a box.
    for (int code : {0, 6, 9, 18}) {
        EXPECT_EQ(db->OpenRecordset(static_cast<TableCode>(code),
                                    QStringLiteral("select * from station")),
                  nullptr);
    }
    EXPECT_EQ(db->OpenRecordset(TableCode::Station, QString()), nullptr);
    EXPECT_TRUE(m_prompt.Requests().empty());

    // Every known code makes its class.
    EXPECT_NE(dynamic_cast<CCategoryRecordset*>(
                  db->OpenRecordset(TableCode::Category, "select * from category").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CDescriptionRecordset*>(
                  db->OpenRecordset(TableCode::Description, "select * from description").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CScheduleTaskRecordset*>(
                  db->OpenRecordset(TableCode::ScheduleTask, "select * from scheduletask").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CTableVersionsRecordset*>(
                  db->OpenRecordset(TableCode::TableVersions, "select * from tableversions").get()),
              nullptr);
    auto favour = db->OpenRecordset(TableCode::MyFavour, QStringLiteral("select * from myfavour"));
    ASSERT_NE(dynamic_cast<CMyFavourRecordset*>(favour.get()), nullptr);
    // m_nFavourSN is filled from the opened row; the test expects 5.
    EXPECT_EQ(static_cast<CMyFavourRecordset*>(favour.get())->m_nFavourSN, 5);

    // Nothing matches: an open recordset at end of file.
    auto none = db->OpenRecordset(TableCode::Station,
                                  QStringLiteral("select * from station where stationsn='zz'"));
    // A query that matches nothing still returns an open recordset, positioned at end of file.
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsOpen());
    EXPECT_TRUE(none->IsEOF());

    // SQL the engine rejects: the engine's text in the box, and the file stays open.
    EXPECT_EQ(db->OpenRecordset(TableCode::Station, QStringLiteral("select * from stations")),
              nullptr);
    EXPECT_EQ(db->OpenRecordset(TableCode::Station, QStringLiteral("select * from station where")),
              nullptr);
    // An action query is refused before it runs.
    EXPECT_EQ(db->OpenRecordset(TableCode::History, QStringLiteral("delete from station")),
              nullptr);
    // The refused delete removed none of the five sample stations.
    EXPECT_EQ(m_catalogue.Count("Station"), 5);
    // There are three boxes: two with the engine's rejection texts and one for the refused action
    // query.
    ASSERT_EQ(m_prompt.Texts().size(), 3);
    EXPECT_EQ(m_prompt.Texts()[0], QStringLiteral("no such table: stations"));
    ExpectOnlyErrorBoxes();
    // After those errors the same gateway still serves queries.
    auto station = db->OpenRecordset(TableCode::Station,
                                     QStringLiteral("select * from station where stationsn='S1'"));
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetFieldValue(QStringLiteral("StationName")).toString(),
              QStringLiteral("France Inter"));
}

TEST_F(ClientDBManagerTest, LookupTablesLoadInTableOrder) {
    m_catalogue.FillSample();
    auto db = Manager(m_catalogue.Path());
    ASSERT_TRUE(db->LoadLookupTables());
    EXPECT_TRUE(m_prompt.Requests().empty());

    const IdNameTable* countries = db->GetCountries();
    ASSERT_NE(countries, nullptr);
    EXPECT_EQ(countries->count, 3);
    // The arrays keep the rows in table order, not sorted by id or by name.
    EXPECT_EQ(countries->ids, (std::vector<qint32>{7, 3, 9}));
    EXPECT_EQ(countries->names, (std::vector<QString>{"France", "Germany", "Nowhere"}));
    ASSERT_NE(db->GetGenres(), nullptr);
    EXPECT_EQ(db->GetGenres()->names, (std::vector<QString>{"News", "Music"}));
    ASSERT_NE(db->GetLanguages(), nullptr);
    EXPECT_EQ(db->GetLanguages()->ids, (std::vector<qint32>{10, 11}));
    ASSERT_NE(db->GetStationTypes(), nullptr);
    EXPECT_EQ(db->GetStationTypes()->codes, (std::vector<QString>{"ST0", "ST1"}));
    EXPECT_EQ(db->GetStationTypes()->names, (std::vector<QString>{"Radio", "Live"}));
    ASSERT_NE(db->GetPlayerTypes(), nullptr);
    EXPECT_EQ(db->GetPlayerTypes()->count, 2);
    const BannerTable* banners = db->GetBanners();
    ASSERT_NE(banners, nullptr);
    EXPECT_EQ(banners->count, 1);
    EXPECT_EQ(banners->targetCodes[0], QStringLiteral("B1"));
    EXPECT_EQ(banners->zoneIds[0], 4);
    EXPECT_EQ(banners->urls[0], QStringLiteral("https://a.example/"));
    EXPECT_EQ(banners->frequencies[0], 2);
    EXPECT_EQ(banners->refreshes[0], -5);  // 16-bit, widened with its sign
    ASSERT_NE(db->GetModeTypes(), nullptr);
    EXPECT_EQ(db->GetModeTypes()->descriptions[0], QStringLiteral("plain"));
    // The update frequency comes from the single UpdateDB row.
    EXPECT_EQ(db->GetAutoUpdateFreq(), 14);
}

TEST_F(ClientDBManagerTest, UpdateDbMustHoldExactlyOneRow) {
    m_catalogue.FillSample();
    // A second UpdateDB row makes two rows, which the load rejects.
    m_catalogue.Insert("UpdateDB", {{{"AutoUpdateFreq", 30}}});
    auto db = Manager(m_catalogue.Path());
    EXPECT_FALSE(db->LoadLookupTables());
    // Country and Genre came before it and stay; the rest was never reached.
    EXPECT_NE(db->GetCountries(), nullptr);
    EXPECT_NE(db->GetGenres(), nullptr);
    EXPECT_EQ(db->GetBanners(), nullptr);
    EXPECT_EQ(db->GetLanguages(), nullptr);
    EXPECT_EQ(db->GetModeTypes(), nullptr);
    EXPECT_EQ(db->GetPlayerTypes(), nullptr);
    EXPECT_EQ(db->GetStationTypes(), nullptr);
    // With UpdateDB rejected, the frequency stays 0.
    EXPECT_EQ(db->GetAutoUpdateFreq(), 0);

    // With no row at all the load also fails, and the box names the count and the file path.
    m_catalogue.Execute(QStringLiteral("delete from UpdateDB"));
    EXPECT_FALSE(Manager(m_catalogue.Path())->LoadLookupTables());
    // Each failed load says why, once: nothing else of the catalogue is shown without it.
    ASSERT_EQ(m_prompt.Texts().size(), 2);
    EXPECT_TRUE(m_prompt.Texts()[0].contains("must be one row, not 2")) << m_prompt.Texts()[0].toStdString();
    EXPECT_TRUE(m_prompt.Texts()[1].contains("must be one row, not 0"));
    EXPECT_TRUE(m_prompt.Texts()[1].contains(m_catalogue.Path()));
}

TEST_F(ClientDBManagerTest, EmptyLookupTableLoadsEmptyAndMissingTableFails) {
    m_catalogue.FillSample();
    m_catalogue.Execute(QStringLiteral("delete from Banner"));
    {
        auto db = Manager(m_catalogue.Path());
        // An empty Banner table loads as an empty table, not as null.
        ASSERT_TRUE(db->LoadLookupTables());
        ASSERT_NE(db->GetBanners(), nullptr);
        EXPECT_EQ(db->GetBanners()->count, 0);
        EXPECT_TRUE(db->GetBanners()->urls.empty());
    }
    m_catalogue.Execute(QStringLiteral("drop table Language"));
    auto db = Manager(m_catalogue.Path());
    EXPECT_FALSE(db->LoadLookupTables());
    ASSERT_EQ(m_prompt.Texts().size(), 1);
    // The box holds the engine's message alone.
    EXPECT_EQ(m_prompt.Texts()[0], QStringLiteral("no such table: Language"));
    EXPECT_NE(db->GetBanners(), nullptr);  // loaded before Language
    EXPECT_EQ(db->GetLanguages(), nullptr);
    EXPECT_EQ(db->GetStationTypes(), nullptr);
}

TEST_F(ClientDBManagerTest, RecordsetOutlivingTheGatewayFailsCleanly) {
    m_catalogue.FillSample();
    auto db = Manager(m_catalogue.Path());
    auto recordset = db->OpenRecordset(TableCode::Station, QStringLiteral("select * from station"));
    ASSERT_NE(recordset, nullptr);
    // Once the gateway is destroyed the recordset reports closed, and moving or editing throws
    // CDaoException.
    db.reset();
    EXPECT_FALSE(recordset->IsOpen());
    EXPECT_THROW(recordset->MoveNext(), CDaoException);
    EXPECT_THROW(recordset->Edit(), CDaoException);
}

TEST(IntToString, DecimalLikePercentD) {
    // IntToString must match printf's %d at both ends of the 32-bit range. The minimum is written
    // as an expression because 2147483648 on its own is not an int literal.
    const std::pair<qint32, const char*> cases[] = {{0, "0"},
                                                    {7, "7"},
                                                    {-1, "-1"},
                                                    {2147483647, "2147483647"},
                                                    {-2147483647 - 1, "-2147483648"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(IntToString(n), QString::fromLatin1(text));
}

}  // namespace
