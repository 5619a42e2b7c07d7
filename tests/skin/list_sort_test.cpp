/*
 * Exercises the sort and row handling of CSkinListCtrl through a three-column fixture whose rows
 * carry their first position as item data, so a test can read back where each row went. Two
 * free-function tests pin down how ListTextToInteger and ListTextToDecimal read a leading number
 * from cell text. The fixture tests check several rules. Sorting the same column again flips the
 * direction, while another column keeps it. Ties keep their order, and cells, data and the
 * selection travel with their rows. Rows held back while redraw is off, appended in batches or
 * edited keep the view and the sort keys in step.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>

#include "skin/list_constants.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_list_sort.h"

namespace {

// A list with the My Channels columns; rows given as (code, name, bandwidth) with the row's
// original position as its item data.
class ListSortTest : public ::testing::Test {
protected:
    // Three columns match the (code, name, bandwidth) rows AddRows builds; tests sort column 1 or
    // 2 and read column 0 to follow the rows.
    void SetUp() override {
        m_list.InsertColumn(0, QStringLiteral("SN"), Qt::AlignLeft, 0);
        m_list.InsertColumn(1, QStringLiteral("Station Name"), Qt::AlignLeft, 120);
        m_list.InsertColumn(2, QStringLiteral("Bandwidth"), Qt::AlignLeft, 72);
    }

    // Row i gets code "S" plus i and item data i, so after a sort both the code column and
    // ItemData() show each row's former position. Rows past the end of bandwidths leave column 2
    // unset.
    void AddRows(const QStringList& names, const QStringList& bandwidths = {}) {
        for (int i = 0; i < names.size(); ++i) {
            // Appending at GetItemCount() keeps the rows in the order given, before any sort.
            const int nItem =
                m_list.InsertItem(m_list.GetItemCount(), QStringLiteral("S%1").arg(i));
            m_list.SetItemText(nItem, 1, names[i]);
            if (i < bandwidths.size()) m_list.SetItemText(nItem, 2, bandwidths[i]);
            m_list.SetItemData(nItem, static_cast<quintptr>(i));
        }
    }

    QStringList Column(int nCol) const {
        QStringList texts;
        for (int i = 0; i < m_list.GetItemCount(); ++i) texts << m_list.GetItemText(i, nCol);
        return texts;
    }

    // Item data in row order; with AddRows this is the permutation the sorts made. For example,
    // {1, 0, 2} means the second added row now leads.
    std::vector<quintptr> ItemData() const {
        std::vector<quintptr> data;
        for (int i = 0; i < m_list.GetItemCount(); ++i) data.push_back(m_list.GetItemData(i));
        return data;
    }

    CSkinListCtrl m_list;
};

// Like atol, leading whitespace (tab included) and a sign are skipped, then digits are read up to
// the first non-digit. Text with no leading digits gives 0, and values past the 64-bit range
// saturate at its max or min rather than wrap.
TEST(ListTextValues, IntegerReadsLeadingDigitsLikeAtol) {
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"300Kbps", 300},
        {"  -12 dB", -12},
        {"+7", 7},
        {"", 0},
        {"Kbps 300", 0},
        {"0042", 42},
        {"-", 0},
        {"\t 5", 5},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListTextToInteger(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

// Like atof, the leading number is read, with a leading dot or an exponent, and the rest is
// ignored. "1e-999" underflows to 0, while "1e999" overflows to infinity and is checked with isinf
// instead.
TEST(ListTextValues, DecimalReadsLeadingNumberLikeAtof) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"10", 10.0}, {"9.5", 9.5}, {" 2.5 Mbps", 2.5}, {"-1e3", -1000.0}, {".5", 0.5},
        {"abc", 0.0}, {"", 0.0},    {"1e-999", 0.0},    {"+3.25x", 3.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ListTextToDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(ListTextToDecimal(QStringLiteral("1e999"))));
}

TEST_F(ListSortTest, SameColumnTwiceReversesAndAnotherColumnKeepsDirection) {
    AddRows({"b", "C", "a"}, {"300Kbps", "72Kbps", "1000Kbps"});

    // The first sort of a fresh list is ascending and case-insensitive, so "a" < "b" < "C".
    m_list.SortByColumn(1, kSortText);
    EXPECT_EQ(Column(1), (QStringList{"a", "b", "C"}));
    EXPECT_TRUE(m_list.IsSortAscending());
    EXPECT_EQ(m_list.GetHeaderCtrl()->GetSortColumn(), 1);
    EXPECT_TRUE(m_list.GetHeaderCtrl()->IsSortAscending());

    // Sorting the same column again flips to descending, and the header control's direction
    // follows.
    m_list.SortByColumn(1, kSortText);
    EXPECT_EQ(Column(1), (QStringList{"C", "b", "a"}));
    EXPECT_FALSE(m_list.GetHeaderCtrl()->IsSortAscending());

    // Bandwidth sorts as numbers (1000 after 300), still descending.
    m_list.SortByColumn(2, kSortInteger);
    // As text, descending would put "72Kbps" first; the integer keys 1000 > 300 > 72 decide
    // instead.
    EXPECT_EQ(Column(2), (QStringList{"1000Kbps", "300Kbps", "72Kbps"}));
    EXPECT_EQ(m_list.GetSortColumn(), 2);
    EXPECT_FALSE(m_list.IsSortAscending());
    EXPECT_EQ(m_list.GetHeaderCtrl()->GetSortColumn(), 2);

    // Same column again gives ascending 72, 300, 1000, which leaves the name column reading C, b,
    // a.
    m_list.SortByColumn(2, kSortInteger);
    EXPECT_EQ(Column(2), (QStringList{"72Kbps", "300Kbps", "1000Kbps"}));
    // The other cells and the item data travel with their rows.
    EXPECT_EQ(Column(1), (QStringList{"C", "b", "a"}));
    // Codes S1, S0, S2 and data 1, 0, 2 show the rows moved whole.
    EXPECT_EQ(Column(0), (QStringList{"S1", "S0", "S2"}));
    EXPECT_EQ(ItemData(), (std::vector<quintptr>{1, 0, 2}));
}

TEST_F(ListSortTest, DecimalsCompareAsNumbersAndTextIgnoresCase) {
    AddRows({"10", "9", "9.5", "-1", "100"});
    // Decimal keys give 9 < 9.5 < 10 < 100, whereas text order would put "10" and "100" before
    // "9".
    m_list.SortByColumn(1, kSortDecimal);
    EXPECT_EQ(Column(1), (QStringList{"-1", "9", "9.5", "10", "100"}));

    // Clearing the rows leaves column 1 ascending, so sorting column 1 straight away would toggle
    // it to descending.
    m_list.DeleteAllItems();
    AddRows({"beta", "Alpha", "alpha2", "ALPHA", "Beta0"});
    m_list.SortByColumn(0, kSortText);  // another column first, so column 1 starts ascending
    m_list.SortByColumn(1, kSortText);
    ASSERT_TRUE(m_list.IsSortAscending());
    // "Alpha" and "ALPHA" are the same text: they keep their order.
    EXPECT_EQ(Column(1), (QStringList{"Alpha", "ALPHA", "alpha2", "beta", "Beta0"}));
}

// Rows 0, 2 and 3 tie in every case. Ascending gives row 4, then the tie in added order, then row
// 1. Descending only swaps rows 1 and 4, so ties are never reversed. For dates, the space and T
// forms of one time tie.
TEST_F(ListSortTest, EqualValuesKeepTheirOrderInBothDirections) {
    const struct {
        int type;
        QStringList texts;
    } cases[] = {
        {kSortDecimal, {"1.0", "2", "1", "1.00", "0.5"}},
        {kSortInteger, {"1Kbps", "2", "1", "01", "0"}},
        {kSortText, {"abc", "b", "ABC", "Abc", "a"}},
        {kSortDateTime,
         {"2026-01-02 10:00:00", "2026-03-01 00:00:00", "2026-01-02T10:00:00",
          "2026-01-02 10:00:00", "2025-12-31 23:59:59"}},
    };
    for (const auto& c : cases) {
        m_list.DeleteAllItems();
        // Back to ascending while the list is empty, then on to column 1 keeping it.
        m_list.SortByColumn(0, kSortText);
        // After an earlier case, column 1 is left descending and switching to column 0 keeps that,
        // so a second call flips it. In the first case, one call already gives ascending.
        if (!m_list.IsSortAscending()) m_list.SortByColumn(0, kSortText);
        AddRows(c.texts);
        m_list.SortByColumn(1, c.type);  // ascending
        ASSERT_TRUE(m_list.IsSortAscending());
        // Decimal example: 0.5 (row 4), then 1.0, 1, 1.00 (rows 0, 2, 3), then 2 (row 1).
        EXPECT_EQ(ItemData(), (std::vector<quintptr>{4, 0, 2, 3, 1})) << "type " << c.type;
        m_list.SortByColumn(1, c.type);  // descending
        EXPECT_EQ(ItemData(), (std::vector<quintptr>{1, 0, 2, 3, 4})) << "type " << c.type;
    }
}

TEST_F(ListSortTest, DatesSortByTimeWithTextsThatAreNoDateFirst) {
    AddRows({"2026-03-01 10:00:00", "not a date", "2025-12-31 23:59:59", "2026-03-01 09:59:59"});
    // Text that isn't a date sorts before every date when ascending. The 09:59:59 and 10:00:00
    // pair shows that the time of day counts, not just the day.
    m_list.SortByColumn(1, kSortDateTime);
    EXPECT_EQ(Column(1), (QStringList{"not a date", "2025-12-31 23:59:59", "2026-03-01 09:59:59",
                                      "2026-03-01 10:00:00"}));
}

TEST_F(ListSortTest, UnknownTypeKeepsTheRowsInPlace) {
    AddRows({"c", "a", "b"});
    // Values that are no sort type leave the rows in the order they were added.
    for (const int nType : {0, 1, 6, -3}) {
        m_list.SortByColumn(1, nType);
        EXPECT_EQ(Column(1), (QStringList{"c", "a", "b"})) << nType;
    }
}

TEST_F(ListSortTest, SelectionFollowsTheSelectedRow) {
    AddRows({"c", "a", "b"});
    ASSERT_TRUE(m_list.SetSelectionMark(0));  // "c"
    m_list.SortByColumn(1, kSortText);
    // The mark follows the row, not the position: "c" sorts last, so the mark moves from 0 to 2,
    // and column 0 there still reads S0.
    ASSERT_EQ(m_list.GetSelectionMark(), 2);
    EXPECT_EQ(m_list.GetItemText(m_list.GetSelectionMark(), 0), QStringLiteral("S0"));
}

TEST_F(ListSortTest, RowsAppendedWhileRedrawIsOffAppearInOneStep) {
    // Counting rowsInserted on the list model shows how many insertions a view saw.
    QSignalSpy inserted(m_list.GetListModel(), &QAbstractItemModel::rowsInserted);
    m_list.SetRedraw(false);
    AddRows({"x", "y", "z"});
    EXPECT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(m_list.GetItemText(2, 1), QStringLiteral("z"));
    // With redraw off, the control counts and reads the new rows, but the model shown to views
    // still has none.
    EXPECT_EQ(m_list.model()->rowCount(), 0);
    EXPECT_EQ(inserted.count(), 0);
    m_list.SetRedraw(true);
    EXPECT_EQ(m_list.model()->rowCount(), 3);
    ASSERT_EQ(inserted.count(), 1);
    // A single rowsInserted covers all three held rows: argument 1 is the first row (0) and
    // argument 2 the last (2).
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    EXPECT_EQ(m_list.model()->index(1, 1).data().toString(), QStringLiteral("y"));

    // Inserting before the shown rows while redraw is off shows the held-back rows first, so
    // the views stay in step with the rows.
    m_list.SetRedraw(false);
    AddRows({"tail"});
    EXPECT_EQ(m_list.model()->rowCount(), 3);
    m_list.InsertItem(0, QStringLiteral("head"));
    // Inserting at 0 first shows the held "tail", giving 3 + 1 rows, then adds "head", so the
    // model has 5 rows with "tail" last.
    EXPECT_EQ(m_list.model()->rowCount(), 5);
    EXPECT_EQ(m_list.model()->index(4, 1).data().toString(), QStringLiteral("tail"));
    m_list.SetRedraw(true);
    // Nothing is still held back, so turning redraw on adds no rows.
    EXPECT_EQ(m_list.model()->rowCount(), 5);
    EXPECT_EQ(m_list.GetItemText(0, 0), QStringLiteral("head"));
    EXPECT_EQ(m_list.GetItemText(4, 1), QStringLiteral("tail"));
}

TEST_F(ListSortTest, AppendItemsAddsWholeRowsInOneInsertion) {
    QSignalSpy inserted(m_list.GetListModel(), &QAbstractItemModel::rowsInserted);
    AddRows({"first"});
    const int nFirst =
        m_list.AppendItems({{"S9", "nine", "9Kbps"}, {"S8"}, {"S7", "seven", "7", "extra"}});
    // The result is the index of the first appended row, since one row was already there.
    EXPECT_EQ(nFirst, 1);
    // One insertion comes from AddRows and one covers the three appended rows together.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(Column(0), (QStringList{"S0", "S9", "S8", "S7"}));
    EXPECT_EQ(Column(1), (QStringList{"first", "nine", "", "seven"}));
    EXPECT_EQ(m_list.GetItemText(3, 3), QString());
    EXPECT_EQ(m_list.GetItemData(2), 0U);
}

TEST_F(ListSortTest, TextsKeepTheirCharactersAndRepeatedTextsStayApartWhenOneChanges) {
    const QString long_name = QStringLiteral("Deutschlandfunk Nova – Das junge Programm");
    AddRows({"Schön", "TÉLÉ Québec", "128Kbps", "128Kbps", long_name, "", "東京 FM 🎵"});
    EXPECT_EQ(Column(1), (QStringList{"Schön", "TÉLÉ Québec", "128Kbps", "128Kbps", long_name, "",
                                      "東京 FM 🎵"}));
    // The two "128Kbps" cells hold equal text, so editing row 2 must leave row 3 as it was.
    m_list.SetItemText(2, 1, QStringLiteral("64Kbps"));
    EXPECT_EQ(m_list.GetItemText(2, 1), QStringLiteral("64Kbps"));
    EXPECT_EQ(m_list.GetItemText(3, 1), QStringLiteral("128Kbps"));
    // The model's data reads back the CJK and emoji text unchanged.
    EXPECT_EQ(m_list.model()->index(6, 1).data().toString(), QStringLiteral("東京 FM 🎵"));
}

// Sorting again reuses the column's keys; they must follow every change of its texts.
TEST_F(ListSortTest, SortKeysFollowEditsInsertionsAndRemovals) {
    AddRows({"d", "b", "c", "a"});
    m_list.SortByColumn(1, kSortText);
    ASSERT_EQ(Column(1), (QStringList{"a", "b", "c", "d"}));
    m_list.SetItemText(0, 1, QStringLiteral("z"));  // "a" becomes "z"
    // After the edit and the delete the rows are z, c, d, so the next sort must use the key of
    // "z", not the one left from "a", and must drop the key of the deleted row.
    m_list.DeleteItem(1);                           // "b" goes
    m_list.SortByColumn(1, kSortText);              // descending
    EXPECT_EQ(Column(1), (QStringList{"z", "d", "c"}));
    m_list.InsertItem(1, QStringLiteral("S9"));
    m_list.SetItemText(1, 1, QStringLiteral("e"));
    // A row inserted and then given text, and a row appended in a batch, both need keys; the
    // result a, c, d, e, z shows where they went.
    m_list.AppendItems({{"S8", "a"}});
    m_list.SortByColumn(1, kSortText);  // ascending
    EXPECT_EQ(Column(1), (QStringList{"a", "c", "d", "e", "z"}));
    // Another comparison of the same column gets keys of its own.
    m_list.DeleteAllItems();
    AddRows({"10", "9", "100"});
    // As text, 10, 9 and 100 compare character by character, so descending gives "9" > "100" >
    // "10".
    m_list.SortByColumn(1, kSortText);  // descending
    EXPECT_EQ(Column(1), (QStringList{"9", "100", "10"}));
    // Same column, so the direction toggles to ascending even though the type changed; numeric
    // order gives 9, 10, 100.
    m_list.SortByColumn(1, kSortInteger);  // ascending
    EXPECT_EQ(Column(1), (QStringList{"9", "10", "100"}));
}

}  // namespace
