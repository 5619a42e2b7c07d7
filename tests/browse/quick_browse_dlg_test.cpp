/*
 * Drives the quick-browse dialog through real input against a shown main window. The fixture fills
 * a sample catalogue, adds a station whose name and comments contain markup, loads the lookup
 * tables, fills and shows the tree, and then disables the main window. Tests click, double-click,
 * type and use item menus through the browse_test helpers. Signal spies catch PlayStationRequested
 * and AddToFavouritesRequested. The tests check placement, painted tree lines, plain-text labels,
 * detail and guide text, and every way of playing, adding or closing.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "browse/browse_tree_ctrl.h"
#include "browse/browse_tree_driver.h"
#include "browse/browse_tree_model.h"
#include "browse/quick_browse_dlg.h"
#include "browse/station_details.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "platform/user_prompt.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"

namespace {

using browse_test::ChooseFromMenu;
using browse_test::Click;
using browse_test::DoubleClick;
using browse_test::ItemAt;

class QuickBrowseTest : public ::testing::Test {
protected:
    QuickBrowseTest() {
        file.FillSample();
        // S9's name and comments look like HTML, which lets the tests check that labels show them
        // literally. CountryID 7 files it under France.
        file.Insert("Station", {{{"StationSN", "S9"},
                                 {"StationName", "<b>Bold</b> & Co"},
                                 {"CountryID", 7},
                                 {"StationTypeSN", "ST0"},
                                 {"UserComments", "<i>not italic</i>"}}});
        catalogue.LoadLookupTables();
        mainWindow.setGeometry(100, 100, 600, 500);
        mainWindow.show();
        dialog.FillBrowseTree();
        dialog.ShowQuickBrowse();
        mainWindow.setEnabled(false);  // as the main window does after showing it
    }

    CBrowseTreeCtrl& Tree() { return *dialog.Tree(); }
    QModelIndex France() { return ItemAt(Tree(), {"By Country", "France"}); }
    QModelIndex FranceInter() { return ItemAt(Tree(), {"By Country", "France", "France Inter"}); }

    CTempCatalogue file;
    CPromptRecorder prompt;
    // Members are built in declaration order, so the file and prompt must come before the
    // catalogue, and the catalogue and main window before the dialog. The spies exist before the
    // constructor body runs.
    CClientDBManager catalogue{file.Path(), CataloguePassword(), prompt};
    QWidget mainWindow;
    CQuickBrowseDlg dialog{catalogue, prompt, mainWindow};
    QSignalSpy played{&dialog, &CQuickBrowseDlg::PlayStationRequested};
    QSignalSpy added{&dialog, &CQuickBrowseDlg::AddToFavouritesRequested};
};

TEST_F(QuickBrowseTest, OpensCentredOnTheMainWindowWithPlayDisabled) {
    EXPECT_EQ(dialog.windowTitle(), "Channels Quick Browse");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    const QRect main = mainWindow.frameGeometry();
    const QSize size = dialog.frameGeometry().size();
    // Integer halves centre the dialog's frame on the main window's frame. For example, a main
    // frame at left 100 and 600 wide with a 400-wide dialog gives left 100+300−200=200.
    EXPECT_EQ(dialog.frameGeometry().topLeft(),
              QPoint(main.left() + main.width() / 2 - size.width() / 2,
                     main.top() + main.height() / 2 - size.height() / 2));
    EXPECT_FALSE(dialog.PlayButton()->isEnabled());
    // Play is the default button even while disabled, and stays that way until a station is
    // selected.
    EXPECT_TRUE(dialog.PlayButton()->isDefault());
    // Nothing is selected: no station is described.
    EXPECT_EQ(dialog.DetailTexts(), CStationDetails::EmptyTexts());
}

// The share of the pixels of a vertical run that are drawn in `colour`.
double ShareOf(const QImage& image, QRgb colour, int x, int top, int bottom) {
    // Counts from top to bottom inclusive. A dotted line covers roughly half its run, hence the
    // 0.4 thresholds below.
    int hits = 0;
    for (int y = top; y <= bottom; ++y) hits += image.pixel(x, y) == colour ? 1 : 0;
    return double(hits) / (bottom - top + 1);
}

TEST_F(QuickBrowseTest, TheTreeDrawsLinesAtTheRootAndBetweenItemsWithExpandBoxes) {
    const QModelIndex byCountry = ItemAt(Tree(), {"By Country"});
    const QModelIndex byGenre = ItemAt(Tree(), {"By Genre"});
    const QModelIndex france = France();  // expands "By Country"
    const QModelIndex germany = ItemAt(Tree(), {"By Country", "Germany"});
    Tree().collapse(germany);
    const QImage image = Tree().viewport()->grab().toImage();
    const QRgb dots = Tree().palette().color(QPalette::Dark).rgb();
    const int indent = Tree().indentation();
    // The middle of each level's column, and of each row.
    const int rootX = Tree().visualRect(byCountry).left() - indent + indent / 2;
    const int countryX = rootX + indent;

    auto mid = [&](const QModelIndex& item) {
        const QRect row = Tree().visualRect(item);
        return row.top() + row.height() / 2;
    };
    // The root line runs from "By Country" past its open branch down to "By Genre"; the
    // country nodes hang on a line of their own, one level in.
    EXPECT_GT(ShareOf(image, dots, rootX, mid(byCountry) + 6, mid(byGenre) - 6), 0.4);
    EXPECT_GT(ShareOf(image, dots, countryX, mid(france) + 6, mid(germany) - 6), 0.4);
    // Expand boxes: "-" before the open branch, "+" before a closed node.
    EXPECT_EQ(image.pixel(rootX - 4, mid(byCountry) - 4), dots) << "the box's frame";
    const QRgb text = Tree().palette().color(QPalette::Text).rgb();
    EXPECT_EQ(image.pixel(rootX - 2, mid(byCountry)), text) << "the minus";
    EXPECT_NE(image.pixel(rootX, mid(byCountry) - 2), text) << "open: no vertical stroke";
    EXPECT_EQ(image.pixel(countryX, mid(germany) - 2), text) << "closed: a plus";
}

TEST_F(QuickBrowseTest, LabelsAreNotClippedAndShowTextAsWritten) {
    // Every label must be plain text so that markup shows as typed. A label that does not wrap
    // must be wide enough for its own size hint.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        if (!label->wordWrap()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        }
    }
    Click(Tree(), ItemAt(Tree(), {"By Country", "France", "<b>Bold</b> & Co"}));
    EXPECT_EQ(dialog.DetailTexts().description, "Description: <i>not italic</i>");
}

TEST_F(QuickBrowseTest, ClickingAStationShowsItsDetailsAndANodeClearsThem) {
    // Selecting a station fills all five detail lines and enables Play.
    Click(Tree(), FranceInter());
    const StationDetailTexts expected{"Language: French", "Country: France", "Category: News",
                                      "Type: General", "Description: Les infos"};
    EXPECT_EQ(dialog.DetailTexts(), expected);
    EXPECT_TRUE(dialog.PlayButton()->isEnabled());
    EXPECT_EQ(dialog.GetSelectedStationSN(), "S1");

    // Clicking a node empties the details, disables Play and leaves no selected station, all
    // without playing anything.
    Click(Tree(), France());
    EXPECT_EQ(dialog.DetailTexts(), CStationDetails::EmptyTexts());
    EXPECT_FALSE(dialog.PlayButton()->isEnabled());
    EXPECT_FALSE(dialog.GetSelectedStationSN());
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(QuickBrowseTest, AStationWithAGuideShowsWhatIsOnNowAndNextUnderItsDetails) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The programme started 60 s ago and ends in 600 s, so it is on now. Times appear in local
    // HH:mm form joined by an en dash.
    AddGuide(file, "S1", {{now.addSecs(-60), now.addSecs(600), "Le journal", ""}});
    Click(Tree(), FranceInter());
    const QString from = now.addSecs(-60).toLocalTime().toString("HH:mm");
    const QString to = now.addSecs(600).toLocalTime().toString("HH:mm");
    EXPECT_EQ(dialog.GuideLabel()->text(), QString("Now: %1\u2013%2 Le journal").arg(from, to));
    EXPECT_TRUE(dialog.GuideLabel()->isVisible());
    // The guide line sits between the bottom of the tree and the Play button.
    EXPECT_LT(dialog.GuideLabel()->geometry().bottom(), dialog.PlayButton()->y());
    EXPECT_GT(dialog.GuideLabel()->y(), Tree().geometry().bottom());
    Click(Tree(), France());
    EXPECT_EQ(dialog.GuideLabel()->text(), "");
}

TEST_F(QuickBrowseTest, DoubleClickPlaysOnceAndHides) {
    DoubleClick(Tree(), FranceInter());
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0][0].toString(), "S1");
    EXPECT_FALSE(dialog.isVisible());
    // Hiding the dialog re-enables the main window that the fixture disabled.
    EXPECT_TRUE(mainWindow.isEnabled());

    // The same item again plays nothing until another item was double-clicked.
    dialog.ShowQuickBrowse();
    DoubleClick(Tree(), FranceInter());
    EXPECT_EQ(played.size(), 1);
    DoubleClick(Tree(), ItemAt(Tree(), {"By Country", "France", "TÉLÉ Québec"}));
    ASSERT_EQ(played.size(), 2);
    EXPECT_EQ(played[1][0].toString(), "S3");
}

TEST_F(QuickBrowseTest, DoubleClickOnANodePlaysNothingAndStaysOpen) {
    Click(Tree(), FranceInter());
    // Double-clicking a branch selects it, which clears the details left by the station click.
    DoubleClick(Tree(), ItemAt(Tree(), {"By Genre"}));
    EXPECT_TRUE(played.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.DetailTexts(), CStationDetails::EmptyTexts());
}

TEST_F(QuickBrowseTest, EnterPlaysTheSelectedStationOnly) {
    Click(Tree(), France());
    // Enter on a node neither plays nor closes. Only a station selection does.
    QTest::keyClick(&Tree(), Qt::Key_Return);
    EXPECT_TRUE(played.isEmpty());
    EXPECT_TRUE(dialog.isVisible());

    Click(Tree(), FranceInter());
    QTest::keyClick(&Tree(), Qt::Key_Return);
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0][0].toString(), "S1");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(QuickBrowseTest, KeysMoveTheSelectionAndShowDetails) {
    FranceInter();  // France expanded
    Click(Tree(), France());
    Tree().setFocus();
    // Down moves from France to its first station, and a selection made with a key fills the
    // details just as a click does.
    QTest::keyClick(&Tree(), Qt::Key_Down);
    EXPECT_EQ(dialog.GetSelectedStationSN(), "S1");
    EXPECT_EQ(dialog.DetailTexts().country, "Country: France");
    EXPECT_TRUE(dialog.PlayButton()->isEnabled());
}

TEST_F(QuickBrowseTest, PlayButtonAndCancel) {
    Click(Tree(), FranceInter());
    QTest::mouseClick(dialog.PlayButton(), Qt::LeftButton);
    ASSERT_EQ(played.size(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());

    // The unary plus turns both capture-free lambdas into plain function pointers so they share
    // one element type in the list.
    for (auto close : {+[](CQuickBrowseDlg& d) {
                           QPushButton* cancel = nullptr;
                           for (auto* b : d.findChildren<QPushButton*>()) {
                               if (b->text() == "Cancel") cancel = b;
                           }
                           QTest::mouseClick(cancel, Qt::LeftButton);
                       },
                       +[](CQuickBrowseDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }}) {
        dialog.ShowQuickBrowse();
        // The main window is disabled again before each close, so each way of closing must
        // re-enable it on its own.
        mainWindow.setEnabled(false);
        close(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
    }
    // Neither Cancel nor Escape plays anything.
    EXPECT_EQ(played.size(), 1);
}

TEST_F(QuickBrowseTest, ItemMenuPlaysOrAddsTheStation) {
    // The menu offers these entries, with "-" marking each separator. Choosing Add keeps the
    // dialog open and shows the station's details.
    EXPECT_EQ(ChooseFromMenu(Tree(), FranceInter(), "Add to My Favorite"),
              (QStringList{"Play", "-", "Add to My Favorite", "-", "Guide"}));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].toString(), "S1");
    EXPECT_EQ(dialog.DetailTexts().country, "Country: France");
    EXPECT_TRUE(dialog.isVisible());

    // Deleted S4 can only be reached under By Type/Live. Playing it from the menu hides the dialog
    // just as a double-click does.
    ChooseFromMenu(Tree(), ItemAt(Tree(), {"By Type", "Live", "Old News"}), "Play");
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0][0].toString(), "S4");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(QuickBrowseTest, ItemMenuOnANodeAddsNothing) {
    // On a node, asking for Add emits nothing. An empty choice dismisses the station menu with
    // Escape.
    ChooseFromMenu(Tree(), France(), "Add to My Favorite");
    EXPECT_TRUE(added.isEmpty());
    ChooseFromMenu(Tree(), FranceInter(), "");
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(played.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
