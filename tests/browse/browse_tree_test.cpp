/*
 * Checks that the quick-browse dialog's model builds four branches from the catalogue's lookup
 * tables and reads each node's stations only when asked. The fixture opens a temporary catalogue,
 * loads its lookup tables, and has the dialog fill and show the tree. AllLines flattens the model
 * to text, fetching each node's stations as the view does. EagerLines rebuilds the same tree
 * directly from one station query per lookup entry, so the lazy and eager results can be compared
 * line for line. Other tests cover leaf numbering, refilling, a missing country table and a
 * rejected station query.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <map>
#include <memory>

#include "browse/browse_tree_ctrl.h"
#include "browse/browse_tree_driver.h"
#include "browse/browse_tree_model.h"
#include "browse/quick_browse_dlg.h"
#include "catalogue/catalogue_recordsets.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/sql_text.h"
#include "platform/user_prompt.h"
#include "support/catalogue_fixture.h"

namespace {

// A tree as text: "branch", "branch/node", "branch/node/StationSN" lines in tree order.
using TreeLines = std::vector<QString>;

// Every line of the model, reading each node's stations the way the view does.
TreeLines AllLines(CBrowseTreeModel& model) {
    TreeLines lines;
    for (int b = 0; b < model.rowCount(); ++b) {
        const QModelIndex branch = model.index(b, 0);
        const QString title = branch.data().toString();
        lines.push_back(title);
        for (int n = 0; n < model.rowCount(branch); ++n) {
            const QModelIndex node = model.index(n, 0, branch);
            // The fetch has to come before rowCount: an unread node reports zero rows even though
            // hasChildren is true, as NodesReadTheirStationsOnlyWhenExpanded shows.
            if (model.canFetchMore(node)) model.fetchMore(node);
            const QString nodePath = title + '/' + node.data().toString();
            lines.push_back(nodePath);
            for (int s = 0; s < model.rowCount(node); ++s) {
                // A row with no leaf record is written as "?", so a comparison with the eager tree
                // fails visibly instead of silently dropping that row.
                const auto leaf = model.FindLeaf(model.index(s, 0, node));
                lines.push_back(nodePath + '/' + (leaf ? model.LeafStationSN(*leaf) : "?"));
            }
        }
    }
    return lines;
}

// The tree as the browse rules define it, built eagerly: one station query per lookup entry,
// a node only for an entry whose query yields rows.
TreeLines EagerLines(CClientDBManager& catalogue) {
    TreeLines lines;
    auto add = [&](const QString& branch, const QString& name, const QString& sql) {
        auto recordset = catalogue.OpenRecordset(TableCode::Station, sql);
        auto* station = dynamic_cast<CStationRecordset*>(recordset.get());
        // An entry whose query fails or returns no rows adds no node line, which is the rule that
        // a node exists only for an entry with stations.
        if (!station || station->IsEOF()) return;
        lines.push_back(branch + '/' + name);
        for (; !station->IsEOF(); station->MoveNext()) {
            lines.push_back(branch + '/' + name + '/' + station->m_strStationSN);
        }
    };
    auto ids = [&](const char* branch, const IdNameTable* table, const QString& prefix,
                   const QString& suffix) {
        lines.push_back(branch);
        // A null table still leaves the branch title in place, so a branch line appears even when
        // its lookup table is absent.
        for (size_t i = 0; table && i < table->ids.size(); ++i) {
            add(branch, table->names[i], prefix + IntToString(table->ids[i]) + suffix);
        }
    };
    // Each id is spliced between its prefix and suffix with blanks kept. For example, country id 7
    // gives "select * from station where countryid=7  and isdeleted=FALSE".
    ids("By Country", catalogue.GetCountries(),
        "select * from station where countryid=", "  and isdeleted=FALSE");
    ids("By Genre", catalogue.GetGenres(),
        "select * from station where GenreID=", "  and isdeleted=FALSE");
    ids("By Language", catalogue.GetLanguages(),
        "select * from station where ( languageid=", " and isdeleted=FALSE )");
    lines.push_back("By Type");
    const CodeNameTable* types = catalogue.GetStationTypes();
    // Type codes are text, so each one goes through SqlText inside quotes rather than being
    // spliced in as a number.
    for (size_t i = 0; types && i < types->codes.size(); ++i) {
        add("By Type", types->names[i],
            "select * from station where ( StationTypeSN='" + SqlText(types->codes[i]) + "' )");
    }
    return lines;
}

class BrowseTreeTest : public ::testing::Test {
protected:
    // Loads the lookup tables and fills the dialog's tree.
    void Start() {
        // Order matters here: the lookup tables must be loaded before FillBrowseTree, because the
        // branches list their entries.
        m_pCatalogue = std::make_unique<CClientDBManager>(file.Path(), CataloguePassword(), prompt);
        ASSERT_TRUE(m_pCatalogue->LoadLookupTables());
        m_pDialog = std::make_unique<CQuickBrowseDlg>(*m_pCatalogue, prompt, mainWindow);
        m_pDialog->FillBrowseTree();
        m_pDialog->ShowQuickBrowse();  // the view reads a node's stations once laid out
    }
    CBrowseTreeModel& Model() { return m_pDialog->Model(); }

    // Members are destroyed in reverse order, so the dialog goes first, then the catalogue, and
    // the temporary file last.
    CTempCatalogue file;
    CPromptRecorder prompt;
    QWidget mainWindow;
    std::unique_ptr<CClientDBManager> m_pCatalogue;
    std::unique_ptr<CQuickBrowseDlg> m_pDialog;
};

// The type query has no isdeleted condition, which is why deleted S4 still appears under By
// Type/Live.
TEST_F(BrowseTreeTest, BranchesHoldEntriesWithStationsInTableOrder) {
    file.FillSample();
    Start();
    const TreeLines expected = {
        "By Country", "By Country/France", "By Country/France/S1", "By Country/France/S3",
        "By Country/Germany", "By Country/Germany/S2", "By Country/Germany/S5", "By Genre",
        "By Genre/News", "By Genre/News/S1", "By Genre/Music", "By Genre/Music/S2",
        "By Genre/Music/S3", "By Genre/Music/S5", "By Language", "By Language/French",
        "By Language/French/S1", "By Language/French/S3", "By Language/German",
        "By Language/German/S2", "By Language/German/S5",
        // The deleted station S4 is listed under its type only.
        "By Type", "By Type/Radio", "By Type/Radio/S1", "By Type/Radio/S2", "By Type/Radio/S5",
        "By Type/Live", "By Type/Live/S3", "By Type/Live/S4"};
    EXPECT_EQ(AllLines(Model()), expected);
    // A complete catalogue raises no prompt at all.
    EXPECT_TRUE(prompt.Requests().empty());
}

TEST_F(BrowseTreeTest, LeavesShowStationNames) {
    file.FillSample();
    Start();
    // Row 0 under root row 0 is By Country/France. LoadLeaves reads its stations without the view.
    const QModelIndex france = Model().index(0, 0, Model().index(0, 0));
    ASSERT_TRUE(Model().LoadLeaves(france));
    // A leaf's text is the station name, while LeafStationSN gives the station code.
    EXPECT_EQ(Model().index(0, 0, france).data().toString(), "France Inter");
    EXPECT_EQ(Model().index(1, 0, france).data().toString(), "TÉLÉ Québec");
}

TEST_F(BrowseTreeTest, EmptyCatalogueGivesTheFourBranchesOnly) {
    file.FillSample();
    // With no stations, every lookup query returns no rows, so no node is made and only the four
    // titles remain.
    file.Execute("delete from Station");
    Start();
    EXPECT_EQ(AllLines(Model()), (TreeLines{"By Country", "By Genre", "By Language", "By Type"}));
    EXPECT_EQ(Model().LeafCount(), 0u);
}

TEST_F(BrowseTreeTest, NodesReadTheirStationsOnlyWhenExpanded) {
    file.FillSample();
    Start();
    // Germany is row 1 under By Country. It claims children but holds none until it is expanded.
    const QModelIndex germany = Model().index(1, 0, Model().index(0, 0));
    EXPECT_TRUE(Model().hasChildren(germany));
    EXPECT_EQ(Model().rowCount(germany), 0);
    EXPECT_EQ(Model().LeafCount(), 0u);

    m_pDialog->Tree()->expand(germany.parent());
    m_pDialog->Tree()->expand(germany);
    EXPECT_EQ(Model().rowCount(germany), 2);
    EXPECT_EQ(Model().LeafCount(), 2u);
}

// S1 is filed under France, News, French and Radio, one leaf in each branch.
TEST_F(BrowseTreeTest, OneStationIsReachedFromFourLeaves) {
    file.FillSample();
    Start();
    // Called only for its side effect, which is reading every node so that all leaves exist.
    AllLines(Model());
    std::vector<quint32> leavesOfS1;
    for (quint32 i = 0; i < Model().LeafCount(); ++i) {
        if (Model().LeafStationSN(i) == "S1") leavesOfS1.push_back(i);
    }
    ASSERT_EQ(leavesOfS1.size(), 4u);
    for (quint32 leaf : leavesOfS1) {
        const QModelIndex item = Model().LeafItem(leaf);
        EXPECT_EQ(item.data().toString(), "France Inter");
        // FindLeaf(LeafItem(n)) returns n for each leaf, so the two calls undo each other.
        EXPECT_EQ(Model().FindLeaf(item), leaf);
    }
    // Branches and nodes are no leaves.
    EXPECT_FALSE(Model().FindLeaf(Model().index(0, 0)));
    EXPECT_FALSE(Model().FindLeaf(Model().index(0, 0, Model().index(0, 0))));
}

// This adds type codes that differ from the stations' codes only in letter case or carry a quote,
// plus a type with no stations, and a deleted S7. The lazy tree must match EagerLines on all of
// these.
TEST_F(BrowseTreeTest, LazyTreeEqualsTheEagerDefinition) {
    file.FillSample();
    // Codes compare as the engine compares them: without letter case, and with quotes.
    file.Insert("StationType", {{{"StationTypeSN", "st0"}, {"StationTypeName", "Lower"}},
                                {{"StationTypeSN", "X'Y"}, {"StationTypeName", "Quoted"}},
                                {{"StationTypeSN", "ST9"}, {"StationTypeName", "Unused"}}});
    file.Insert("Country", {{{"CountryID", 7}, {"CountryName", "France again"}}});
    file.Insert("Station", {{{"StationSN", "S6"},
                             {"StationName", "Quote TV"},
                             {"CountryID", 9},
                             {"GenreID", 2},
                             {"LanguageID", 12},
                             {"StationTypeSN", "X'Y"}},
                            {{"StationSN", "S7"},
                             {"StationName", "Gone"},
                             {"CountryID", 9},
                             {"GenreID", 1},
                             {"LanguageID", 10},
                             {"StationTypeSN", "ST0"},
                             {"IsDeleted", 1}}});
    Start();
    const TreeLines eager = EagerLines(*m_pCatalogue);
    EXPECT_EQ(AllLines(Model()), eager);
    // The quote in X'Y survives SqlText, so S6 is found under Quoted.
    EXPECT_NE(std::find(eager.begin(), eager.end(), "By Type/Quoted/S6"), eager.end());
    // The lower-case code st0 still finds S1.
    EXPECT_NE(std::find(eager.begin(), eager.end(), "By Type/Lower/S1"), eager.end());
}

TEST_F(BrowseTreeTest, MissingCountryTableIsReportedAndTheOtherBranchesStay) {
    file.FillSample();
    // LoadLookupTables is deliberately not called here.
    m_pCatalogue = std::make_unique<CClientDBManager>(file.Path(), CataloguePassword(), prompt);
    // No lookup table loaded: the country table is missing, as are the others.
    CQuickBrowseDlg dialog(*m_pCatalogue, prompt, mainWindow);
    // FillBrowseTree still reports success. It raises a single prompt for the country table and
    // keeps all four branch titles.
    EXPECT_TRUE(dialog.FillBrowseTree());
    EXPECT_EQ(prompt.Texts(), QStringList{"Failed to load country information"});
    EXPECT_EQ(AllLines(dialog.Model()),
              (TreeLines{"By Country", "By Genre", "By Language", "By Type"}));
}

TEST_F(BrowseTreeTest, RefillingStartsAfresh) {
    file.FillSample();
    Start();
    // Read every node first so that leaves exist before the refill.
    AllLines(Model());
    ASSERT_GT(Model().LeafCount(), 0u);
    // A refill discards all leaves and starts again from the four unread branches.
    m_pDialog->FillBrowseTree();
    EXPECT_EQ(Model().LeafCount(), 0u);
    EXPECT_EQ(Model().rowCount(), 4);
}

TEST_F(BrowseTreeTest, RejectedStationQuerySkipsThatEntryOnly) {
    file.FillSample();
    Start();
    CBrowseTreeCtrl& tree = *m_pDialog->Tree();
    const QModelIndex countries = Model().index(0, 0);
    tree.expand(countries);
    // The engine rejects France's query: its table is away at that moment.
    file.Execute("alter table Station rename to StationAway");
    tree.expand(browse_test::Child(Model(), countries, "France"));
    file.Execute("alter table StationAway rename to Station");
    ASSERT_EQ(prompt.Requests().size(), 1u);
    EXPECT_EQ(prompt.Requests()[0].title, "Error Notification");
    EXPECT_TRUE(prompt.Requests()[0].text.contains("station", Qt::CaseInsensitive));
    // France's node disappears after the expand call returns, not during it, so the test polls for
    // up to 5000 ms until By Country holds a single node.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Model().rowCount(countries) == 1; }, 5000));

    // Germany is still there and reads its stations.
    EXPECT_TRUE(browse_test::ItemAt(tree, {"By Country", "Germany", "Schön Radio"}).isValid());
    EXPECT_FALSE(browse_test::Child(Model(), countries, "France").isValid());
}

}  // namespace
