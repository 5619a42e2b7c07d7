/*
 * Tests the channels panel (CChannelsListDlg) and its station-list builder against a temporary
 * catalogue filled with sample stations. The fixture builds the catalogue, a database manager over
 * its file and the panel, in that order, with one CPromptRecorder shared by the manager and the
 * panel. Each test adds plays and favourite links to the catalogue, then drives the panel through
 * ShowView, BuildStationList, its buttons, mouse clicks, keys and context menus. It then checks
 * three things: the codes listed, the prompt texts recorded, and what changed in the catalogue
 * file. Free helpers below the fixture open the station menu and the guide dialog. These block in
 * their own event loops, so timers act on them while they are shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_database.h"
#include "guide/guide_statement.h"
#include "guide/guide_store.h"
#include "guide/ui/guide_dlg.h"
#include "mychannels/channels_list_ctrl.h"
#include "mychannels/channels_list_dlg.h"
#include "platform/user_prompt.h"
#include "skin/skin_button.h"
#include "skin/text_label.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"

namespace {

// Evaluated once when the test program starts. History rows stamped with it fall on an earlier day
// than the view's "today" in the tests that use it.
const QDateTime kYesterday = QDateTime::currentDateTime().addDays(-1);

// The codes of the listed rows, in no particular order (the engine's order is not fixed).
std::set<QString> ListedCodes(const CChannelsListDlg& panel) {
    // A set makes the comparisons independent of the row order the database engine returns.
    std::set<QString> codes;
    // Reads the kColStationSN column of each row; that column is hidden (width 0) but still holds
    // the code.
    for (int i = 0; i < panel.List()->GetItemCount(); ++i) {
        codes.insert(panel.List()->GetItemText(i, kColStationSN));
    }
    return codes;
}

// Returns the first row holding the code, or -1 when the station is not listed; tests assert -1 to
// prove a row was removed.
int RowOf(const CChannelsListDlg& panel, const QString& code) {
    for (int i = 0; i < panel.List()->GetItemCount(); ++i) {
        if (panel.List()->GetItemText(i, kColStationSN) == code) return i;
    }
    return -1;
}

// Each test gets a fresh catalogue, database manager and panel. Members are declared so that
// m_prompt and m_catalogue exist before m_db uses them, and m_main exists before it becomes
// m_panel's parent.
class ChannelsListTest : public ::testing::Test {
protected:
    ChannelsListTest() {
        // FillSample supplies stations S1 to S5, with S4 marked deleted, as the listed sets in the
        // tests show.
        m_catalogue.FillSample();
        // No bandwidth and a country the cache does not know.
        m_catalogue.Insert("Station", {{{"StationSN", "S6"},
                                        {"StationName", "Rock & Roll FM"},
                                        {"CountryID", 42},
                                        {"Bandwidth", 0},
                                        {"IsDeleted", 0}}});
        // Reloaded after S6 is inserted, so the cached lookups reflect the catalogue as the tests
        // start. Country 42 is absent from them, so S6 shows an empty Country cell.
        m_db.LoadLookupTables();
        // Drops any prompt raised while the members were built, so each test sees only the prompts
        // its own steps cause.
        m_prompt.Clear();
    }

    // Inserts one History row; calling it twice for a station records two plays, which the views
    // must still list once.
    void Play(const char* stationSN, const QDateTime& when) {
        m_catalogue.Insert("History", {{{"StationSN", stationSN}, {"StartTime", when}}});
    }
    // Inserts one MyFavourLink row putting the station in the favourite group numbered favourSN;
    // the same station may be linked under several groups.
    void Link(int favourSN, const char* stationSN) {
        m_catalogue.Insert("MyFavourLink", {{{"FavourSN", favourSN}, {"StationSN", stationSN}}});
    }
    // True only when the recordset opens and holds a row, i.e. the station exists and is flagged
    // deleted. The code is pasted into the SQL unescaped, which holds for the plain codes the
    // tests pass.
    bool IsDeleted(const char* stationSN) {
        auto station = m_db.OpenRecordset(
            TableCode::Station,
            QStringLiteral("select * from station where stationsn='%1' and isdeleted=TRUE")
                .arg(stationSN));
        return station && !station->IsEOF();
    }
    // Sets the list's selection mark to the station's row, as the buttons and
    // RemoveSelectedStation read it; an unlisted code passes -1.
    void Select(const QString& code) { m_panel.List()->SetSelectionMark(RowOf(m_panel, code)); }
    // Gives the centre of the row's cell in column 1, in viewport coordinates, which is where the
    // QTest mouse helpers are aimed.
    QPoint RowCentre(const QString& code) {
        const int row = RowOf(m_panel, code);
        return m_panel.List()->visualRect(m_panel.List()->GetListModel()->index(row, 1)).center();
    }

    CPromptRecorder m_prompt;
    CTempCatalogue m_catalogue;
    CClientDBManager m_db{m_catalogue.Path(), CataloguePassword(), m_prompt};
    QWidget m_main;
    CChannelsListDlg m_panel{m_db, m_prompt, &m_main};
};

// Checks the static builder helpers without a catalogue. The condition keeps the first of each
// duplicate code ("S1" appears once) and doubles an embedded quote ("O'x" becomes 'O''x'). A
// bandwidth of 300 reads "300Kbps", and 0 reads as an empty string, not "0Kbps".
TEST(StationListBuilderTest, ConditionNamesEachCodeOnceAndBandwidthReadsAsKbps) {
    EXPECT_EQ(CStationListBuilder::StationCondition({"S1", "S2", "S1", "O'x"}),
              QStringLiteral(" stationsn in ('S1','S2','O''x') "));
    EXPECT_EQ(CStationListBuilder::BandwidthText(300), QStringLiteral("300Kbps"));
    EXPECT_EQ(CStationListBuilder::BandwidthText(0), QString());
}

// S4 is absent because it is flagged deleted; S6 shows that a zero bandwidth and an unknown
// country both leave their cells empty. No prompt may be raised on a normal build.
TEST_F(ChannelsListTest, AllChannelsListsEveryLiveStationWithItsColumns) {
    m_panel.ResetToAllChannels();
    EXPECT_EQ(ListedCodes(m_panel), (std::set<QString>{"S1", "S2", "S3", "S5", "S6"}));
    EXPECT_EQ(m_panel.GetListKind(), ListKind::AllChannels);
    CSkinListCtrl* list = m_panel.List();
    EXPECT_EQ(list->GetColumnWidth(kColStationSN), 0);
    EXPECT_EQ(list->GetListModel()->GetColumnHeading(kColStationName), "Station Name");
    const int s1 = RowOf(m_panel, "S1");
    EXPECT_EQ(list->GetItemText(s1, kColStationName), "France Inter");
    EXPECT_EQ(list->GetItemText(s1, kColBandwidth), "128Kbps");
    EXPECT_EQ(list->GetItemText(s1, kColCountry), "France");
    const int s6 = RowOf(m_panel, "S6");
    EXPECT_EQ(list->GetItemText(s6, kColBandwidth), "");
    EXPECT_EQ(list->GetItemText(s6, kColCountry), "");
    EXPECT_TRUE(m_prompt.Requests().empty());
}

// For each view in turn, the test checks that it is shown and current and that exactly the
// expected remove and add buttons are visible. The view number is streamed into each failure
// message.
TEST_F(ChannelsListTest, EachViewShowsItsButtonsAndOnlyTheSearchViewKeepsASearchResult) {
    struct Case {
        int view;
        bool add, removeFavourite, removeHistory;
    };
    // The order matters for the check after the loop: the search view comes last and is shown with
    // no search built yet.
    const Case cases[] = {{kViewFavourites, false, true, false},
                          {kViewHistory, true, false, true},
                          {kViewAllChannels, true, false, false},
                          {kViewSearchResult, true, false, false}};
    for (const Case& c : cases) {
        m_panel.ShowView(c.view);
        EXPECT_TRUE(m_panel.isVisible());
        EXPECT_EQ(m_panel.CurrentView(), c.view);
        EXPECT_EQ(!m_panel.Button(kCmdAddFavourite)->isHidden(), c.add) << c.view;
        EXPECT_EQ(!m_panel.Button(kCmdRemoveFavourite)->isHidden(), c.removeFavourite) << c.view;
        EXPECT_EQ(!m_panel.Button(kCmdRemoveHistory)->isHidden(), c.removeHistory) << c.view;
    }
    // After the favourites the all-channels view rebuilds; the search view shows the result
    // just built, and the all-channels view after it every station again.
    EXPECT_EQ(m_panel.GetListKind(), ListKind::AllChannels);
    // A real search is then built so the search view has a result to keep;
    // ShowView(kViewSearchResult) must reuse it, not rebuild.
    const QString search = "select * from station where stationsn='S2'";
    ASSERT_TRUE(m_panel.BuildStationList(ListKind::CustomQuery, search, "Search Result"));
    m_panel.ShowView(kViewSearchResult);
    EXPECT_EQ(ListedCodes(m_panel), std::set<QString>{"S2"});
    EXPECT_EQ(m_panel.CustomQuery(), search);
    EXPECT_EQ(m_panel.CustomLabel(), "Search Result");
    m_panel.ShowView(kViewAllChannels);
    EXPECT_EQ(ListedCodes(m_panel), (std::set<QString>{"S1", "S2", "S3", "S5", "S6"}));
    EXPECT_EQ(m_panel.GetListKind(), ListKind::AllChannels);
}

// Favourites and History list every station of theirs whatever was shown before them: a
// search result, or the list after a removal.
TEST_F(ChannelsListTest, EachViewListsAllItsStationsAfterASearchOrARemoval) {
    // S1 to S3 are each played yesterday and linked under group 5, so both the history and
    // favourites views have the same three stations.
    for (const char* code : {"S1", "S2", "S3"}) {
        Play(code, kYesterday);
        Link(5, code);
    }
    const QString search = "select * from station where stationsn='S2'";
    const struct {
        int view;
        std::set<QString> listed;
    } views[] = {{kViewFavourites, {"S1", "S2", "S3"}},
                 {kViewHistory, {"S1", "S2", "S3"}},
                 {kViewAllChannels, {"S1", "S2", "S3", "S5", "S6"}}};
    // Before each view a one-station search result is built and shown, so a view that reused the
    // current list instead of rebuilding its own would list only S2.
    for (const auto& v : views) {
        ASSERT_TRUE(m_panel.BuildStationList(ListKind::CustomQuery, search, "Search Result"));
        m_panel.ShowView(kViewSearchResult);
        m_panel.ShowView(v.view);
        EXPECT_EQ(ListedCodes(m_panel), v.listed) << v.view;
    }
    // A favourite removed: Channels after it lists every station again.
    m_panel.ShowView(kViewFavourites);
    // Removing from favourites rebuilds that list without S1; the all-channels view after it must
    // not inherit that shortened list.
    Select("S1");
    m_panel.RemoveSelectedStation();
    EXPECT_EQ(ListedCodes(m_panel), (std::set<QString>{"S2", "S3"}));
    m_panel.ShowView(kViewAllChannels);
    EXPECT_EQ(ListedCodes(m_panel), (std::set<QString>{"S1", "S2", "S3", "S5", "S6"}));
}

// A search with no match returns false, and one prompt is recorded. The five-row all-channels list
// and its kind stay unchanged, so the user keeps what they were looking at.
TEST_F(ChannelsListTest, ASearchWithoutMatchIsToldAndKeepsTheList) {
    m_panel.ResetToAllChannels();
    EXPECT_FALSE(m_panel.BuildStationList(
        ListKind::CustomQuery, "select * from station where stationsn='none'", "Search Result"));
    EXPECT_EQ(m_prompt.Texts(), QStringList{"Not found matched records, please try again!"});
    EXPECT_EQ(ListedCodes(m_panel).size(), 5u);
    EXPECT_EQ(m_panel.GetListKind(), ListKind::AllChannels);
}

TEST_F(ChannelsListTest, FavouritesListEachLinkedLiveStationOnce) {
    // View 1 is the favourites view here; with no links yet it lists nothing.
    m_panel.ShowView(1);
    EXPECT_TRUE(ListedCodes(m_panel).empty());
    Link(5, "S1");
    // S1 is linked under two groups (5 and 0) and must still be listed once; S4 is linked but
    // deleted, so it is dropped.
    Link(0, "S1");
    Link(5, "S4");  // deleted
    Link(5, "S2");
    m_panel.ShowView(1);
    EXPECT_EQ(ListedCodes(m_panel), (std::set<QString>{"S1", "S2"}));
    EXPECT_TRUE(m_prompt.Requests().empty());
}

// S2 has two plays and is listed once. S4 was played but is deleted. S3 was played only now, which
// is not before today, so it is left out.
TEST_F(ChannelsListTest, HistoryListsStationsPlayedBeforeTodayOnce) {
    Play("S2", kYesterday);
    Play("S2", kYesterday.addDays(-2));
    Play("S4", kYesterday);  // deleted
    Play("S3", QDateTime::currentDateTime());
    m_panel.ShowView(2);
    EXPECT_EQ(ListedCodes(m_panel), std::set<QString>{"S2"});
    EXPECT_EQ(m_panel.GetListKind(), ListKind::History);
    EXPECT_TRUE(m_prompt.Requests().empty());
}

// The point of this test is that building the condition for many codes must not fail. Any prompt
// text is joined into the failure message so a database error shows directly.
TEST_F(ChannelsListTest, LongHistoryAndFavouritesListsWork) {
    // More distinct stations than an "or" chain can hold, each played several times.
    constexpr int kStations = 1500;
    std::vector<CTempCatalogue::Row> stations, plays, links;
    // Each of the 1500 new stations is also linked under group 5, giving the favourites view 1500
    // rows to list.
    for (int i = 0; i < kStations; ++i) {
        const QString code = QStringLiteral("L%1").arg(i);
        stations.push_back({{"StationSN", code}, {"StationName", code}, {"IsDeleted", 0}});
        links.push_back({{"FavourSN", 5}, {"StationSN", code}});
    }
    // Plays cycle through the codes with i % 1500, one second apart. With 5000 plays, codes L0 to
    // L499 are played four times and the other 1000 three times, and each must still be listed
    // once.
    for (int i = 0; i < 5000; ++i) {
        plays.push_back({{"StationSN", QStringLiteral("L%1").arg(i % kStations)},
                         {"StartTime", kYesterday.addSecs(-i)}});
    }
    m_catalogue.Insert("Station", stations);
    m_catalogue.Insert("History", plays);
    m_catalogue.Insert("MyFavourLink", links);
    m_panel.ShowView(2);
    EXPECT_EQ(m_panel.List()->GetItemCount(), kStations);
    m_panel.ShowView(1);
    EXPECT_EQ(m_panel.List()->GetItemCount(), kStations);
    EXPECT_TRUE(m_prompt.Requests().empty()) << m_prompt.Texts().join('\n').toStdString();
}

// S2 has two plays and S1 one, so History starts with 3 rows.
TEST_F(ChannelsListTest, RemovingFromTheHistoryDeletesItsPlaysAfterAsking) {
    Play("S2", kYesterday);
    Play("S2", kYesterday.addDays(-1));
    Play("S1", kYesterday);
    m_panel.ShowView(2);
    Select("S2");
    // The first confirmation is answered No, so nothing is deleted and the count stays at 3.
    m_prompt.QueueAnswer(PromptAnswer::No);
    m_panel.Button(kCmdRemoveHistory)->click();
    EXPECT_EQ(m_catalogue.Count("History"), 3);
    // No answer is queued for the second press; the recorder's default lets the removal go ahead.
    // Both S2 plays then go, leaving the single S1 play.
    m_panel.Button(kCmdRemoveHistory)->click();
    EXPECT_EQ(m_prompt.Texts().last(),
              "Are you sure you want to remove station Radio O'Brien from history record?");
    EXPECT_EQ(m_catalogue.Count("History"), 1);
    EXPECT_EQ(ListedCodes(m_panel), std::set<QString>{"S1"});
}

// S1 is linked under groups 5 and 0. Removing it from favourites must delete both links, leaving
// only S2's, while the station row itself stays live and listed in all channels.
TEST_F(ChannelsListTest, RemovingAFavouriteDeletesItsLinksAndKeepsTheStation) {
    Link(5, "S1");
    Link(0, "S1");
    Link(5, "S2");
    m_panel.ShowView(1);
    Select("S1");
    m_panel.Button(kCmdRemoveFavourite)->click();
    EXPECT_EQ(m_prompt.Texts(), QStringList{"Are you sure you want to remove station France "
                                            "Inter from My Favorite Channels?"});
    EXPECT_EQ(ListedCodes(m_panel), std::set<QString>{"S2"});
    EXPECT_EQ(m_catalogue.Count("MyFavourLink"), 1);
    EXPECT_FALSE(IsDeleted("S1"));
    m_panel.ShowView(0);
    EXPECT_EQ(ListedCodes(m_panel).count("S1"), 1u);
}

// In the all-channels view, delete only drops the row from the displayed list. The catalogue file
// is compared byte for byte to prove nothing was written. A rebuild brings S5 back.
TEST_F(ChannelsListTest, DeletingFromAllChannelsOnlyDropsTheRow) {
    m_panel.ResetToAllChannels();
    const QByteArray before = FileBytes(m_catalogue.Path());
    Select("S5");
    m_panel.RemoveSelectedStation();
    EXPECT_EQ(m_prompt.Texts(),
              QStringList{"Are you sure you want to delete station Schön Radio?"});
    EXPECT_EQ(ListedCodes(m_panel).count("S5"), 0u);
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
    m_panel.ResetToAllChannels();
    EXPECT_EQ(ListedCodes(m_panel).count("S5"), 1u);
}

// In a search result, delete flags the station as deleted in the catalogue and drops its row.
TEST_F(ChannelsListTest, DeletingFromASearchResultMarksTheStationDeletedOnlyWhenItIsThere) {
    const QString search = "select * from station where stationsn in ('S2', 'S3')";
    ASSERT_TRUE(m_panel.BuildStationList(ListKind::CustomQuery, search, "Search Result"));
    Select("S2");
    m_panel.RemoveSelectedStation();
    EXPECT_TRUE(IsDeleted("S2"));
    EXPECT_EQ(ListedCodes(m_panel), std::set<QString>{"S3"});

    // Deleted meanwhile by someone else: told, the row stays, nothing is edited.
    m_catalogue.Execute("UPDATE Station SET IsDeleted=1 WHERE StationSN='S3'");
    const QByteArray before = FileBytes(m_catalogue.Path());
    Select("S3");
    m_prompt.Clear();
    m_panel.RemoveSelectedStation();
    EXPECT_EQ(m_prompt.Texts(), (QStringList{"Are you sure you want to delete station TÉLÉ Québec?",
                                             "Not found this station record in Database!"}));
    EXPECT_EQ(ListedCodes(m_panel), std::set<QString>{"S3"});
    EXPECT_EQ(FileBytes(m_catalogue.Path()), before);
}

// With nothing selected, each of the three buttons records exactly one prompt asking for a
// station; the recorder is cleared before each so texts do not accumulate.
TEST_F(ChannelsListTest, ButtonsWithoutASelectionAskForOne) {
    m_panel.ShowView(2);
    m_panel.ShowView(1);
    struct Case {
        int command;
        const char* text;
    };
    const Case cases[] = {
        {kCmdAddFavourite, "Please select a station to add to My Favorite!"},
        {kCmdRemoveFavourite, "Please select a station to remove from My Favorite!"},
        {kCmdRemoveHistory, "Please select a station to remove from My History!"},
    };
    for (const Case& c : cases) {
        m_prompt.Clear();
        m_panel.OnCommand(c.command);
        EXPECT_EQ(m_prompt.Texts(), QStringList{c.text});
    }
}

// The first press adds S6; the second reports it is already inside without adding again. Both
// texts keep the single "&" of the station name.
TEST_F(ChannelsListTest, AddingTheSelectedStationUsesTheDefaultGroupOrGroupZero) {
    m_panel.ResetToAllChannels();
    Select("S6");
    m_panel.Button(kCmdAddFavourite)->click();
    m_panel.Button(kCmdAddFavourite)->click();
    EXPECT_EQ(m_prompt.Texts(),
              (QStringList{"Succeed to add channel Rock & Roll FM to My Favorite!",
                           "Channel Rock & Roll FM is already inside My Favorite!"}));
    // With every MyFavour row deleted, the button still adds a link under group 0. That makes two
    // links: the first under group 5, this one under group 0.
    m_catalogue.Execute("DELETE FROM MyFavour");
    m_panel.Button(kCmdAddFavourite)->click();
    EXPECT_EQ(m_catalogue.Count("MyFavourLink"), 2);  // under group 5, then under group 0
}

// Before any click, the type label already reads "Type: " with nothing after it.
TEST_F(ChannelsListTest, PressingAStationShowsItsDetails) {
    m_panel.ResetToAllChannels();
    m_panel.show();
    EXPECT_EQ(m_panel.DetailLabel(3)->text(), "Type: ");
    QTest::mouseClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre("S1"));
    EXPECT_EQ(m_panel.GetSelectedStationSN(), "S1");
    const QStringList expected{"Language: French", "Country: France", "Category: News",
                               "Type: General", "Description: Les infos"};
    // The five detail labels, in index order, are language, country, category, type and
    // description.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m_panel.DetailLabel(i)->text(), expected[i]);
    // A station without a known language, country or genre shows none: not the ones of the
    // station clicked before.
    QTest::mouseClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre("S6"));
    const QStringList unknown{"Language:", "Country:", "Category:", "Type: Live TV",
                              "Description: "};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m_panel.DetailLabel(i)->text(), unknown[i]);
}

// S1 gets two guide entries. One began ten minutes ago and ends in 30 minutes; the next runs 45
// minutes after that (2700 seconds).
TEST_F(ChannelsListTest, AStationWithAGuideShowsWhatIsOnNowAndNext) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime start = now.addSecs(-600);
    const QDateTime change = now.addSecs(1800);
    AddGuide(m_catalogue, "S1",
             {{start, change, "Le journal", "Les infos"},
              {change, change.addSecs(2700), "La matinale", ""}});
    m_panel.ResetToAllChannels();
    m_panel.show();
    // Guide times are stored in UTC but shown as local HH:mm. The expected text joins start and
    // end with an en dash.
    const auto local = [](const QDateTime& t) { return t.toLocalTime().toString("HH:mm"); };
    QTest::mouseClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre("S1"));
    EXPECT_EQ(m_panel.GuideLabel()->text(),
              QString("Now: %1\u2013%2 Le journal\nNext: %2\u2013%3 La matinale")
                  .arg(local(start), local(change), local(change.addSecs(2700))));

    // Clicking a station without guide data must clear the label, not keep the previous station's
    // programmes.
    QTest::mouseClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre("S2"));
    EXPECT_EQ(m_panel.GuideLabel()->text(), "") << "no guide for this station";
    // S1 is selected again so that the label has text before close; the test then shows that
    // closing the panel clears it.
    QTest::mouseClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre("S1"));
    m_panel.close();
    EXPECT_EQ(m_panel.GuideLabel()->text(), "");
}

TEST_F(ChannelsListTest, EnterIsSwallowedAndEscapeOrTheCloseBoxHidesAndResets) {
    // Runs twice, hiding the panel once with Escape and once with close(), so both paths must
    // re-enable m_main and empty the details.
    for (const bool escape : {true, false}) {
        // The main window is disabled while the panel is shown, as the panel expects; hiding the
        // panel must enable it again.
        m_main.setEnabled(false);
        m_panel.ShowView(0);
        QTest::mouseClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre("S1"));
        ASSERT_EQ(m_panel.DetailLabel(0)->text(), "Language: French");
        // Return is pressed with no row selected; the panel must stay visible, so Return neither
        // plays nor closes here.
        m_panel.List()->clearSelection();
        QTest::keyClick(&m_panel, Qt::Key_Return);
        EXPECT_TRUE(m_panel.isVisible());
        if (escape)
            QTest::keyClick(&m_panel, Qt::Key_Escape);
        else
            m_panel.close();
        EXPECT_FALSE(m_panel.isVisible()) << escape;
        EXPECT_TRUE(m_main.isEnabled()) << escape;
        EXPECT_EQ(m_panel.DetailLabel(0)->text(), "Language: ") << escape;
        EXPECT_EQ(m_panel.DetailLabel(4)->text(), "Description: ") << escape;
    }
}

// The handler asserts that the panel is already hidden when it runs, so the panel must hide before
// handing the code on.
TEST_F(ChannelsListTest, DoubleClickHidesThePanelAndPlaysTheRow) {
    QStringList played;
    m_panel.SetPlayHandler([&](const QString& code) {
        EXPECT_FALSE(m_panel.isVisible());
        played << code;
    });
    m_main.setEnabled(false);
    m_panel.ShowView(0);
    m_panel.ResetToAllChannels();
    QTest::mouseDClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre("S3"));
    EXPECT_EQ(played, QStringList{"S3"});
    EXPECT_TRUE(m_main.isEnabled());
}

// S1 becomes 1000 and S2 64; S3 and S5 keep 128, and S6 has 0. Compared as text, "1000Kbps" would
// sort before "128Kbps" and "64Kbps" last. Numerically, the order is S6 (0, shown empty), 64, 128,
// 128, 1000.
TEST_F(ChannelsListTest, SortingByBandwidthComparesNumbers) {
    m_catalogue.Execute("UPDATE Station SET Bandwidth=1000 WHERE StationSN='S1'");
    m_catalogue.Execute("UPDATE Station SET Bandwidth=64 WHERE StationSN='S2'");
    m_panel.ResetToAllChannels();
    m_panel.show();
    m_panel.List()->ColumnClicked(kColBandwidth);
    QStringList order;
    for (int i = 0; i < m_panel.List()->GetItemCount(); ++i) {
        order << m_panel.List()->GetItemText(i, kColBandwidth);
    }
    EXPECT_EQ(order, (QStringList{"", "64Kbps", "128Kbps", "128Kbps", "1000Kbps"}));
}

// Right-clicks at `pos` in the list; `pick` runs on the menu that opens (if one does).
void RightClick(CChannelsListDlg& panel, const QPoint& pos, std::function<void(QMenu*)> pick) {
    // Queued before the click, because a menu opened by the click can block in its own event loop.
    // The zero-timeout timer then fires inside that loop with the menu as the active popup. When
    // no menu opens, processEvents fires it and pick receives null.
    QTimer::singleShot(0, [pick] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        pick(menu);
        // Closing the menu ends its loop so the click call returns; pick may already have closed
        // it by choosing an item.
        if (menu) menu->close();
    });
    QTest::mouseClick(panel.List()->viewport(), Qt::RightButton, {}, pos);
    QApplication::processEvents();
}

QStringList Texts(const QMenu* menu) {
    QStringList texts;
    // Separators are actions too; their empty text shows up as "" entries between groups.
    for (const QAction* action : menu->actions()) texts << action->text();
    return texts;
}

// Chooses the item of the command as a user does: highlight it, press Enter.
void Choose(QMenu* menu, int command) {
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == command) {
            menu->setActiveAction(action);
            // Enter on the active action triggers it and closes the menu, as a keyboard user
            // would.
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
    }
    // Reached only when no item carries the command.
    FAIL() << "no menu item for command " << command;
}

TEST_F(ChannelsListTest, TheStationMenuReadsAsTheListsKindAndActs) {
    // One play of S6 yesterday puts it in the history view, whose menu offers removal from
    // history.
    Play("S6", kYesterday);
    m_panel.ShowView(2);
    QStringList shown;
    RightClick(m_panel, RowCentre("S6"), [&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        shown = Texts(menu);
        Choose(menu, kMenuCmdRemove);
    });
    // QMenu reads a single "&" as a mnemonic marker, so the station name's ampersand appears
    // doubled in the action texts; the prompt text below keeps it single.
    EXPECT_EQ(shown, (QStringList{"Play Rock && Roll FM", "",
                                  "Add Rock && Roll FM to My Favorite Channels", "",
                                  "Remove Rock && Roll FM from Hisotry Channels", "", "Guide"}));
    EXPECT_EQ(m_prompt.Texts(), QStringList{"Are you sure you want to remove station Rock & "
                                            "Roll FM from history record?"});
    // Choosing the remove item deleted S6's only play after the default confirmation.
    EXPECT_EQ(m_catalogue.Count("History"), 0);

    struct Case {
        int view;
        const char* last;
    };
    const Case cases[] = {{1, "Remove Radio O'Brien from My Favorite Channels"},
                          {0, "Delete Radio O'Brien"}};
    Link(5, "S2");
    for (const Case& c : cases) {
        m_panel.ShowView(c.view);
        RightClick(m_panel, RowCentre("S2"), [&](QMenu* menu) {
            ASSERT_NE(menu, nullptr);
            shown = Texts(menu);
        });
        // In the favourites view the item third from the end is the removal from favourites; in
        // all channels it is a plain delete. Two entries follow it: a separator and Guide.
        EXPECT_EQ(shown.value(shown.size() - 3), c.last);
    }
}

// Opens the station's Guide list from its menu and acts on it while it is shown.
void OpenGuide(CChannelsListDlg& panel, QPoint row, std::function<void(CGuideDlg*)> act) {
    // Choosing Guide opens a modal dialog whose own loop blocks the menu call. A 10 ms timer,
    // started first, keeps looking for the dialog as the active modal widget and acts once it is
    // visible.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* guide = qobject_cast<CGuideDlg*>(QApplication::activeModalWidget());
        if (guide == nullptr || !guide->isVisible()) return;
        // Stopped before act so act runs once even if it spins the event loop. The stopped timer
        // is also the signal qWaitFor waits on.
        poll.stop();
        act(guide);
    });
    poll.start();
    RightClick(panel, row, [&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        Choose(menu, kMenuCmdGuide);
    });
    // Waits up to 5000 ms for the dialog to be found and acted on; act must close the dialog or
    // this call stays blocked in its loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, 5000));
}

// Five programmes are spread over five days relative to now. The test covers two past days with
// one row each, today with three rows, and three days ahead.
TEST_F(ChannelsListTest, GuideInTheStationMenuListsEveryLoadedDayWithTheCurrentOneChosen) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    AddGuide(m_catalogue, "S1",
             {{now.addDays(-2), now.addDays(-2).addSecs(600), "Before yesterday", ""},
              {now.addSecs(-7200), now.addSecs(-3600), "Early", "Before"},
              {now.addSecs(-3600), now.addSecs(1800), "Le journal", "Les infos du jour"},
              {now.addSecs(1800), now.addSecs(3600), "La matinale", ""},
              {now.addDays(3), now.addDays(3).addSecs(60), "Later this week", ""}});
    {
        // The guide lives in a separate database next to the catalogue file. The block ends this
        // connection before the panel reads the guide.
        CDaoDatabase guide;
        guide.Open(GuideFilePath(m_catalogue.Path()), false, false, QString());
        ExecuteGuideSql(guide,
                        "UPDATE Programme SET SubTitle = 'Episode one', Episode = 'S2 E1' "
                        "WHERE Title = 'La matinale'");
    }
    m_panel.ResetToAllChannels();
    m_panel.show();
    QStringList days, titles, states;
    QString description, title, current;
    OpenGuide(m_panel, RowCentre("S1"), [&](CGuideDlg* guide) {
        title = guide->windowTitle();
        for (int i = 0; i < guide->List()->topLevelItemCount(); ++i) {
            days << guide->List()->topLevelItem(i)->text(0);
            titles << guide->List()->topLevelItem(i)->text(2);
            states << guide->List()->topLevelItem(i)->text(3);
        }
        // The current item must be the programme airing now, not the first row.
        current = guide->List()->currentItem()->text(2);
        description = guide->Description()->text();
        QTest::keyClick(guide, Qt::Key_Escape);
    });
    EXPECT_EQ(title, "Programme Guide \u2013 France Inter");
    EXPECT_EQ(titles, (QStringList{"Before yesterday", "Early", "Le journal",
                                   "La matinale \u2013 Episode one (S2 E1)", "Later this week"}));
    // The day is written on the first row of each day only.
    QDate shown;
    // The start of each programme in row order, used to tell which rows begin a new local day.
    const QDateTime starts[] = {now.addDays(-2), now.addSecs(-7200), now.addSecs(-3600),
                                now.addSecs(1800), now.addDays(3)};
    // A row shows its day only when its local date differs from the row before it. Because shown
    // begins as an invalid date, the first row always shows its day.
    for (int i = 0; i < 5; ++i) {
        const QDate day = starts[i].toLocalTime().date();
        EXPECT_EQ(days.value(i).isEmpty(), day == shown) << i;
        shown = day;
    }
    EXPECT_EQ(days.value(4),
              QLocale().toString(now.addDays(3).toLocalTime().date(), QStringLiteral("ddd d MMM")));
    // The first row's text only has to end with the date, leaving room for text before it.
    EXPECT_TRUE(days.value(0).endsWith(
        QLocale().toString(now.addDays(-2).toLocalTime().date(), QStringLiteral("ddd d MMM"))));
    EXPECT_EQ(current, "Le journal");
    // "Le journal" started 3600 s ago and ends in 1800 s, so 60 of its 90 minutes have run.
    EXPECT_EQ(states.value(2), "60 of 90 min") << "how far the programme on now has run";
    EXPECT_EQ(states.value(1), "") << "no archive: a past programme is not marked";
    EXPECT_EQ(description, "Les infos du jour");
}

// A past programme the archive keeps is marked; choosing it hands it to the panel's archive
// play and closes the list. One the archive no longer keeps is not playable.
TEST_F(ChannelsListTest, GuideListPlaysAPastProgrammeFromTheStationsArchive) {
    // S1's programmes are three days old, two hours old and on now. The archive settings below
    // keep two days, so only the middle one is in reach.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime early = now.addSecs(-7200);
    AddGuide(m_catalogue, "S1",
             {{now.addDays(-3), now.addDays(-3).addSecs(600), "Too old", ""},
              {early, now.addSecs(-3600), "Early", "Before"},
              {now.addSecs(-3600), now.addSecs(1800), "Le journal", ""}});
    m_catalogue.Execute(
        "UPDATE StationGuide SET CatchupMode = 'default', "
        "CatchupSource = 'http://arc.example/fi/{utc}-{duration}.ts', CatchupDays = 2 "
        "WHERE StationSN = 'S1'");
    QStringList played;
    // Receives the station code and the chosen programme; the start is recorded in epoch seconds
    // to compare exactly.
    m_panel.SetArchivePlayHandler([&](const QString& code, const GuideProgramme& programme) {
        played << code << programme.title << QString::number(programme.start.toSecsSinceEpoch());
    });
    m_panel.ShowView(0);
    m_panel.ResetToAllChannels();
    QStringList states;
    bool playOnNow = true, playEarly = false, playOld = true, closed = false;
    OpenGuide(m_panel, RowCentre("S1"), [&](CGuideDlg* guide) {
        QTreeWidget* list = guide->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            states << list->topLevelItem(i)->text(3);
        playOnNow = guide->PlayButton()->isEnabled();
        // The three-day-old row is made current. Its Play button is disabled, and the Return that
        // follows must not play it, since played ends up with one entry.
        list->setCurrentItem(list->topLevelItem(0));
        playOld = guide->PlayButton()->isEnabled();
        QTest::keyClick(list, Qt::Key_Return);
        // The two-hour-old row is in the archive's range; Return plays it and closes the dialog.
        list->setCurrentItem(list->topLevelItem(1));
        playEarly = guide->PlayButton()->isEnabled();
        QTest::keyClick(list, Qt::Key_Return);
        closed = !guide->isVisible();
    });
    EXPECT_EQ(states.value(0), "");
    EXPECT_EQ(states.value(1), "Catch-up");
    // The programme on now is not offered for archive play either.
    EXPECT_FALSE(playOnNow);
    EXPECT_FALSE(playOld);
    EXPECT_TRUE(playEarly);
    EXPECT_TRUE(closed);
    EXPECT_EQ(played, (QStringList{"S1", "Early", QString::number(early.toSecsSinceEpoch())}));
    EXPECT_FALSE(m_panel.isVisible()) << "the panel makes way for the play";
}

TEST_F(ChannelsListTest, TheMenusPlayHidesThePanelFirstAndAddWithoutAGroupDoesNothing) {
    QStringList played;
    m_panel.SetPlayHandler([&](const QString& code) {
        // The handler requires m_main already enabled, so the panel must hide itself and re-enable
        // the window before playing.
        EXPECT_TRUE(m_main.isEnabled());
        played << code;
    });
    m_main.setEnabled(false);
    m_panel.ShowView(0);
    m_panel.ResetToAllChannels();
    // With no MyFavour rows, the menu's add does nothing and raises no prompt. The button in the
    // earlier test still added under group 0.
    m_catalogue.Execute("DELETE FROM MyFavour");
    RightClick(m_panel, RowCentre("S1"), [](QMenu* menu) { Choose(menu, kMenuCmdAddFavourite); });
    EXPECT_EQ(m_catalogue.Count("MyFavourLink"), 0);
    EXPECT_TRUE(m_prompt.Requests().empty());
    RightClick(m_panel, RowCentre("S1"), [](QMenu* menu) { Choose(menu, kMenuCmdPlay); });
    EXPECT_EQ(played, QStringList{"S1"});
    EXPECT_FALSE(m_panel.isVisible());
}

// A right-click where no row is, must open no menu and keep the current selection.
TEST_F(ChannelsListTest, ARightClickOnEmptySpaceOpensNothingAndKeepsTheSelection) {
    m_panel.ShowView(0);
    m_panel.ResetToAllChannels();
    Select("S2");
    bool opened = true;
    // Three pixels above the bottom of the viewport lies below the last of the five rows; the
    // HitTest assert confirms that the point is empty space.
    const QPoint below(20, m_panel.List()->viewport()->height() - 3);
    ASSERT_EQ(m_panel.List()->HitTest(below), -1);
    RightClick(m_panel, below, [&](QMenu* menu) { opened = menu != nullptr; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_panel.GetSelectedStationSN(), "S2");
}

// After a removal, by a button or the menu, in each kind of list: no row is selected, the
// details are empty, and the next press asks the user to choose a station.
TEST_F(ChannelsListTest, AfterARemovalNothingIsSelectedAndTheNextActionAsksForAStation) {
    // Each case removes the first listed row by a button or the menu, in one of the four kinds of
    // list.
    struct Case {
        const char* name;
        int view;    // -1: a search result
        int button;  // the view's remove button, 0 for the menu
        int next;    // the button pressed next
        const char* ask;
    };
    const Case cases[] = {
        {"history, button", kViewHistory, kCmdRemoveHistory, kCmdRemoveHistory,
         "Please select a station to remove from My History!"},
        {"history, menu", kViewHistory, 0, kCmdAddFavourite,
         "Please select a station to add to My Favorite!"},
        {"favourites, button", kViewFavourites, kCmdRemoveFavourite, kCmdRemoveFavourite,
         "Please select a station to remove from My Favorite!"},
        {"favourites, menu", kViewFavourites, 0, kCmdRemoveFavourite,
         "Please select a station to remove from My Favorite!"},
        {"all channels, menu", kViewAllChannels, 0, kCmdAddFavourite,
         "Please select a station to add to My Favorite!"},
        {"search result, menu", -1, 0, kCmdAddFavourite,
         "Please select a station to add to My Favorite!"},
    };
    const QStringList emptyDetails{
        "Language: ", "Country: ", "Category: ", "Type: ", "Description: "};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case because the cleanup at the end of the loop deletes all plays and
        // links.
        for (const char* code : {"S1", "S2", "S3"}) {
            Play(code, kYesterday);
            Link(5, code);
        }
        if (c.view < 0) {
            ASSERT_TRUE(m_panel.BuildStationList(
                ListKind::CustomQuery, "select * from station where stationsn in ('S1','S2','S3')",
                "Search Result"));
            m_panel.ShowView(kViewSearchResult);
        } else {
            m_panel.ShowView(c.view);
        }
        // The first row goes: a row follows it, which must not become selected.
        const QString code = m_panel.List()->GetItemText(0, kColStationSN);
        QTest::mouseClick(m_panel.List()->viewport(), Qt::LeftButton, {}, RowCentre(code));
        ASSERT_EQ(m_panel.GetSelectedStationSN(), code);
        // The details must hold more than the bare "Language: " before the removal, so their
        // emptying afterwards is a real change.
        ASSERT_GT(m_panel.DetailLabel(0)->text().size(), emptyDetails[0].size());
        if (c.button != 0) {
            m_panel.Button(c.button)->click();
        } else {
            RightClick(m_panel, RowCentre(code), [](QMenu* menu) { Choose(menu, kMenuCmdRemove); });
        }
        ASSERT_EQ(RowOf(m_panel, code), -1);
        // Rows remain after the removal, so the empty selection is not just an empty list.
        ASSERT_GT(m_panel.List()->GetItemCount(), 0);
        EXPECT_EQ(m_panel.GetSelectedStationSN(), QString());
        EXPECT_EQ(m_panel.List()->GetSelectionMark(), -1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(m_panel.DetailLabel(i)->text(), emptyDetails[i]);
        m_prompt.Clear();
        m_panel.Button(c.next)->click();
        EXPECT_EQ(m_prompt.Texts(), QStringList{c.ask});
        // The next case starts from the whole catalogue again.
        m_catalogue.Execute("DELETE FROM History");
        m_catalogue.Execute("DELETE FROM MyFavourLink");
        // The search-result case flags its station deleted; every station except S4 is made live
        // again for the next case.
        m_catalogue.Execute("UPDATE Station SET IsDeleted=0 WHERE StationSN<>'S4'");
        m_prompt.Clear();
    }
}

TEST_F(ChannelsListTest, ArrowHomeAndEndKeysShowTheDetailsEnterPlaysAndEscapeCloses) {
    QStringList played;
    m_panel.SetPlayHandler([&](const QString& code) { played << code; });
    m_main.setEnabled(false);
    m_panel.ShowView(kViewAllChannels);
    m_panel.ResetToAllChannels();
    // Sorting by name fixes the row order, so the key steps below land on known stations.
    m_panel.List()->ColumnClicked(kColStationName);  // France Inter, Radio O'Brien, ...
    m_panel.List()->setFocus();
    // The first Down from no selection selects the first row, S1, and fills the details as a click
    // would.
    QTest::keyClick(m_panel.List(), Qt::Key_Down);
    ASSERT_EQ(m_panel.GetSelectedStationSN(), "S1");
    EXPECT_EQ(m_panel.DetailLabel(0)->text(), "Language: French");
    QTest::keyClick(m_panel.List(), Qt::Key_Down);
    ASSERT_EQ(m_panel.GetSelectedStationSN(), "S2");
    EXPECT_EQ(m_panel.DetailLabel(0)->text(), "Language: German");
    EXPECT_EQ(m_panel.DetailLabel(4)->text(), "Description: Folk from the north");
    // Home and End go to the first and last rows, as in any list.
    QTest::keyClick(m_panel.List(), Qt::Key_End);
    EXPECT_EQ(m_panel.GetSelectedStationSN(), "S3");  // TÉLÉ Québec sorts last
    EXPECT_EQ(m_panel.DetailLabel(1)->text(), "Country: France");
    QTest::keyClick(m_panel.List(), Qt::Key_Home);
    EXPECT_EQ(m_panel.GetSelectedStationSN(), "S1");
    EXPECT_TRUE(played.isEmpty());
    // Return plays the selected row, hides the panel and re-enables the main window.
    QTest::keyClick(m_panel.List(), Qt::Key_Return);
    EXPECT_EQ(played, QStringList{"S1"});
    EXPECT_FALSE(m_panel.isVisible());
    EXPECT_TRUE(m_main.isEnabled());

    // Shown again, the list has the keys; Escape closes the panel as its close box does.
    m_main.setEnabled(false);
    // Shown again, the list still has focus, so the Escape sent to it reaches the panel. The panel
    // closes and re-enables m_main, and the details are emptied.
    m_panel.ShowView(kViewAllChannels);
    QTest::keyClick(m_panel.List(), Qt::Key_Escape);
    EXPECT_FALSE(m_panel.isVisible());
    EXPECT_TRUE(m_main.isEnabled());
    EXPECT_EQ(m_panel.DetailLabel(0)->text(), "Language: ");
    EXPECT_EQ(played, QStringList{"S1"});
}

// Bandwidth and Country are as wide as their heading and texts need (at least their usual
// widths); Station Name takes the rest of the list's width, also when the panel grows.
TEST_F(ChannelsListTest, ColumnsShowTheirTextsAndTheNameTakesTheRest) {
    // Country 42 (S6's) gets a long name, and the lookups are reloaded so the panel uses it.
    m_catalogue.Insert("Country", {{{"CountryID", 42},
                                    {"CountryName",
                                     "Saint Vincent and the "
                                     "Grenadines"}}});
    m_db.LoadLookupTables();
    m_catalogue.Execute("UPDATE Station SET Bandwidth=1234567 WHERE StationSN='S2'");
    m_panel.ShowView(kViewAllChannels);
    m_panel.ResetToAllChannels();
    CSkinListCtrl* list = m_panel.List();
    const QFontMetrics cells(list->font());
    const QFontMetrics heading(list->GetHeaderCtrl()->font());
    const struct {
        int column;
        int least;
        QString widest;
    } fitted[] = {{kColBandwidth, 72, "1234567Kbps"},
                  {kColCountry, 72, "Saint Vincent and the Grenadines"}};
    // Each fitted column must be at least 72 pixels wide and wider than its widest cell text. It
    // must also be wider than its heading plus 14 pixels, which leave room for the sort arrow.
    for (const auto& f : fitted) {
        const int width = list->GetColumnWidth(f.column);
        EXPECT_GE(width, f.least);
        EXPECT_GT(width, cells.horizontalAdvance(f.widest)) << f.column;
        const QString title = list->GetListModel()->GetColumnHeading(f.column);
        EXPECT_GT(width, heading.horizontalAdvance(title) + 14) << f.column;  // arrow room
    }
    const int others = list->GetColumnWidth(kColBandwidth) + list->GetColumnWidth(kColCountry);
    const int before = list->GetColumnWidth(kColStationName);
    // Station Name takes the viewport width left over by the other two columns, but never less
    // than 120 pixels.
    EXPECT_EQ(before, std::max(120, list->viewport()->width() - others));
    // After a resize 300 pixels wider, the name column grows, and the three columns again fill the
    // viewport exactly.
    m_panel.resize(m_panel.width() + 300, m_panel.height());
    EXPECT_GT(list->GetColumnWidth(kColStationName), before);
    EXPECT_EQ(list->GetColumnWidth(kColStationName) + others, list->viewport()->width());
}

// At start-up the all-channels rows come in after the window is enabled; whoever needs them
// first gets the whole list, never a part.
TEST_F(ChannelsListTest, AListFilledLaterIsWholeWhenThePanelOpensOrASearchFindsNothing) {
    // With ListFill::Later the rows are not built yet: the model is empty and the fill is pending
    // until something needs it.
    m_panel.ResetToAllChannels(CChannelsListDlg::ListFill::Later);
    EXPECT_TRUE(m_panel.IsListFillPending());
    EXPECT_EQ(m_panel.List()->model()->rowCount(), 0);
    // Showing the view does the pending fill at once, so the five stations are there when the
    // panel appears.
    m_panel.ShowView(kViewAllChannels);
    EXPECT_FALSE(m_panel.IsListFillPending());
    EXPECT_EQ(ListedCodes(m_panel), (std::set<QString>{"S1", "S2", "S3", "S5", "S6"}));
    EXPECT_EQ(m_panel.List()->model()->rowCount(), 5);
    EXPECT_EQ(m_panel.GetListKind(), ListKind::AllChannels);

    m_panel.HidePanel();
    // A search that finds nothing falls back to the all-channels list, so the pending fill must
    // finish first and leave all five rows.
    m_panel.ResetToAllChannels(CChannelsListDlg::ListFill::Later);
    EXPECT_FALSE(m_panel.BuildStationList(
        ListKind::CustomQuery, "select * from station where stationsn='none'", "Search Result"));
    EXPECT_EQ(ListedCodes(m_panel).size(), 5u);
    EXPECT_EQ(m_panel.GetListKind(), ListKind::AllChannels);

    // Left to itself it fills in while the event loop runs.
    m_panel.ResetToAllChannels(CChannelsListDlg::ListFill::Later);
    // Spins the event loop up to 100 times for the deferred fill; without this the fill would stay
    // pending.
    for (int i = 0; i < 100 && m_panel.IsListFillPending(); ++i) QApplication::processEvents();
    EXPECT_FALSE(m_panel.IsListFillPending());
    EXPECT_EQ(m_panel.List()->model()->rowCount(), 5);
    // The only prompt is the one from the failed search; none of the three fills raised one.
    EXPECT_EQ(m_prompt.Texts(), QStringList{"Not found matched records, please try again!"});
}

}  // namespace
