/*
 * Tests the channel search dialog's SQL building, its Enter and Tab handling, and when it closes.
 * The fixture adds stations whose names hold quote and pattern characters, loads the lookup
 * tables, and then builds the dialog with List as its list builder. List records the SQL and label
 * it receives, runs the query and keeps the matching station codes. Its result tells the dialog
 * whether anything was listed. Searches run directly, through Enter and buttons, and modally
 * through RunModal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

#include "browse/search_channels_dlg.h"
#include "catalogue/catalogue_recordsets.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "platform/user_prompt.h"
#include "skin/skin_button.h"
#include "support/catalogue_fixture.h"

namespace {

class SearchChannelsTest : public ::testing::Test {
protected:
    SearchChannelsTest() {
        m_catalogue.FillSample();
        auto station = [](const char* sn, const char* name) {
            // Each new station is marked not deleted so that the searches' IsDeleted=FALSE
            // condition keeps it.
            return CTempCatalogue::Row{{"StationSN", sn}, {"StationName", name}, {"IsDeleted", 0}};
        };
        m_catalogue.Insert("Station", {station("W1", "C# Radio"), station("W2", "C1 Radio"),
                                       station("W3", "Star*Light"), station("W4", "Starlight"),
                                       station("W5", "Is it? Yes"), station("W6", "[Jazz] 24"),
                                       station("W7", "J Jazz")});
        m_db.LoadLookupTables();  // before the dialog, which lists the cached names
        m_dialog = std::make_unique<CSearchChannelsDlg>(
            m_db, m_prompt,
            [this](const QString& sql, const QString& label) { return List(sql, label); });
    }

    // The list builder of the test: runs the query on the catalogue and keeps the codes.
    bool List(const QString& sql, const QString& label) {
        m_sql = sql;
        m_label = label;
        m_found.clear();
        auto recordset = m_db.OpenRecordset(TableCode::Station, sql);
        auto* station = dynamic_cast<CStationRecordset*>(recordset.get());
        for (; station && !station->IsEOF(); station->MoveNext()) {
            m_found.insert(station->m_strStationSN);
        }
        // Returns true only when at least one station matched. The modal test shows the dialog
        // closing only in that case.
        return !m_found.empty();
    }

    CPromptRecorder m_prompt;
    CTempCatalogue m_catalogue;
    // m_catalogue is declared before m_db, which reads its path during initialisation.
    CClientDBManager m_db{m_catalogue.Path(), CataloguePassword(), m_prompt};
    std::unique_ptr<CSearchChannelsDlg> m_dialog;
    QString m_sql;
    QString m_label;
    std::set<QString> m_found;
};

TEST_F(SearchChannelsTest, SimpleSearchQueryIsWrittenWhole) {
    // An empty keyword builds no query at all.
    EXPECT_EQ(m_dialog->BuildSimpleSearchSql(), QString());
    m_dialog->KeywordEdit()->setText("news");
    EXPECT_EQ(m_dialog->BuildSimpleSearchSql(),
              "select * from station where ( stationname like '*news*'  and IsDeleted=FALSE ) or "
              "( UserComments like '*news*'  and IsDeleted=FALSE )");
    // Typed quotes and pattern characters stand for themselves.
    m_dialog->KeywordEdit()->setText("O'B*");
    // The quote is doubled and the star is bracketed so the engine reads it as a literal star;
    // then the whole keyword is wrapped in star wildcards.
    EXPECT_EQ(m_dialog->BuildSimpleSearchSql(),
              "select * from station where ( stationname like '*O''B[*]*'  and IsDeleted=FALSE ) "
              "or ( UserComments like '*O''B[*]*'  and IsDeleted=FALSE )");
}

TEST_F(SearchChannelsTest, AdvancedConditionKeepsEveryBlankOfItsPieces) {
    EXPECT_EQ(m_dialog->BuildAdvancedWhere(), QString());
    struct Case {
        const char* name;
        int quality, language, country;
        const char* where;
    };
    // Countries in table order: France (7), Germany (3), Nowhere (9); languages: French (10).
    const Case cases[] = {
        {"news", 2, 0, 1, " (  StationName like '*news*'  AND QualityRank=4  AND  CountryID=7  ) "},
        {"", 5, 0, 0, " (  QualityRank=1  ) "},
        {"", 0, 1, 0, " (  LanguageID=10  ) "},
        {"", 1, 1, 2, " (  QualityRank=5  AND  LanguageID=10  AND  CountryID=3  ) "},
    };
    for (const Case& c : cases) {
        m_dialog->NameEdit()->setText(c.name);
        m_dialog->QualityBox()->setCurrentIndex(c.quality);
        m_dialog->LanguageBox()->setCurrentIndex(c.language);
        m_dialog->CountryBox()->setCurrentIndex(c.country);
        EXPECT_EQ(m_dialog->BuildAdvancedWhere(), c.where);
    }
    EXPECT_EQ(m_dialog->QualityBox()->itemText(3), "Normal");
    EXPECT_EQ(m_dialog->CountryBox()->itemText(0), "");
}

TEST_F(SearchChannelsTest, EmptySearchesAreToldAndTheDialogStays) {
    m_dialog->show();
    // With every field empty, each button only prompts.
    m_dialog->Button(kCmdSimpleSearch)->click();
    m_dialog->Button(kCmdAdvancedSearch)->click();
    EXPECT_EQ(m_prompt.Texts(),
              (QStringList{"Please fill the keyword!", "Please fill in your selections!"}));
    // Enter in the empty keyword field runs no query, and the dialog stays open.
    QTest::keyClick(m_dialog->KeywordEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_sql.isEmpty());
}

// Enter in a field runs that field's search; Tab goes as the fields and buttons are seen;
// every field and button has a name of its own for screen readers.
TEST_F(SearchChannelsTest, EnterRunsTheFieldsSearchAndTabFollowsTheLayout) {
    m_dialog->show();
    m_dialog->KeywordEdit()->setText("radio");
    m_dialog->KeywordEdit()->setFocus();
    QTest::keyClick(m_dialog->KeywordEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_sql.contains("radio")) << m_sql.toStdString();
    // The keyword "radio" matches in either the station name or the comments.
    EXPECT_EQ(m_found, (std::set<QString>{"S2", "S5", "W1", "W2"}));
    m_sql.clear();
    // Enter in any of these three advanced fields runs the advanced search. The name "jazz"
    // matches W6 and W7.
    for (QWidget* advanced : std::initializer_list<QWidget*>{
             m_dialog->NameEdit(), m_dialog->CountryBox(), m_dialog->LanguageBox()}) {
        m_dialog->show();  // a search that listed stations closed it
        m_dialog->NameEdit()->setText("jazz");
        advanced->setFocus();
        QTest::keyClick(advanced, Qt::Key_Return);
        EXPECT_EQ(m_found, (std::set<QString>{"W6", "W7"})) << m_sql.toStdString();
        m_found.clear();
    }
    EXPECT_TRUE(m_prompt.Requests().empty());

    m_dialog->show();
    const QList<QWidget*> order{m_dialog->KeywordEdit(),
                                m_dialog->Button(kCmdSimpleSearch),
                                m_dialog->NameEdit(),
                                m_dialog->CountryBox(),
                                m_dialog->QualityBox(),
                                m_dialog->LanguageBox(),
                                m_dialog->Button(kCmdAdvancedSearch),
                                m_dialog->Button(kCmdCloseSearch)};
    // The next widget Tab stops at, as Qt goes along the focus chain.
    const auto nextTabStop = [](QWidget* from) {
        // Walks the focus chain, skipping widgets that take no Tab focus or are hidden or
        // disabled. It returns `from` if none qualifies.
        for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain())
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled())
                return next;
        return from;
    };
    for (int i = 1; i < order.size(); ++i) EXPECT_EQ(nextTabStop(order[i - 1]), order[i]) << i;
    QStringList names;
    for (QWidget* widget : order) names << widget->accessibleName();
    EXPECT_EQ(names, (QStringList{"Keyword", "Search by keyword", "Station Name", "Country",
                                  "Quality", "Language", "Advanced search", "Close"}));
}

TEST_F(SearchChannelsTest, TypedPatternCharactersAreFoundLiterally) {
    struct Case {
        const char* keyword;
        std::set<QString> found;
    };
    // Each keyword's pattern characters must match only themselves. For example, "C#" must miss
    // "C1 Radio" and "Star*" must miss "Starlight".
    const Case cases[] = {
        {"C#", {"W1"}},     {"Star*", {"W3"}}, {"it?", {"W5"}},
        {"[Jazz]", {"W6"}}, {"o'b", {"S2"}},   {"100%", {"S5"}},
    };
    for (const Case& c : cases) {
        m_dialog->KeywordEdit()->setText(c.keyword);
        EXPECT_TRUE(List(m_dialog->BuildSimpleSearchSql(), {})) << c.keyword;
        EXPECT_EQ(m_found, c.found) << c.keyword;
    }
    EXPECT_TRUE(m_prompt.Requests().empty());
}

// Runs the dialog as the program does; `steps` acts on it once it is up.
int RunModal(CSearchChannelsDlg& dialog, std::function<void()> steps) {
    // A zero-delay timer fires only once exec's event loop is running, so the steps act on the
    // dialog while it is modal.
    QTimer::singleShot(0, [&dialog, steps] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        steps();
        // If the steps listed nothing, the dialog is still up. Close then ends exec with Rejected.
        if (dialog.isVisible()) dialog.Button(kCmdCloseSearch)->click();
    });
    return dialog.exec();
}

// A keyword with no match keeps the dialog open. An advanced search for "radio" in Germany
// (CountryID 3) lists S2 and S5 and accepts the dialog.
TEST_F(SearchChannelsTest, TheDialogClosesOnlyWhenTheSearchListedStations) {
    bool stayedOpen = false;
    const int rejected = RunModal(*m_dialog, [&] {
        QTest::keyClicks(m_dialog->KeywordEdit(), "no such thing");
        m_dialog->Button(kCmdSimpleSearch)->click();
        stayedOpen = m_dialog->isVisible();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(rejected, QDialog::Rejected);

    const int accepted = RunModal(*m_dialog, [&] {
        m_dialog->KeywordEdit()->clear();
        m_dialog->NameEdit()->setText("radio");
        m_dialog->CountryBox()->setCurrentIndex(2);  // Germany
        m_dialog->Button(kCmdAdvancedSearch)->click();
    });
    EXPECT_EQ(accepted, QDialog::Accepted);
    EXPECT_EQ(m_label, "Search Result");
    // The advanced condition is wrapped in the deleted-station filter before being handed to the
    // list builder.
    EXPECT_EQ(m_sql,
              "select * from station where  (  StationName like '*radio*'  AND  "
              "CountryID=3  )   and IsDeleted=FALSE");
    EXPECT_EQ(m_found, (std::set<QString>{"S2", "S5"}));
}

}  // namespace
