#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "skin/list_constants.h"
#include "skin/skin_list_ctrl.h"

namespace {

// A shown list with three columns (widths 100, 60, 80) and three rows.
class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_list.InsertColumn(0, QStringLiteral("Name"), Qt::AlignLeft, 100);
        m_list.InsertColumn(1, QStringLiteral("Kind"), Qt::AlignRight, 60);
        m_list.InsertColumn(2, QStringLiteral("Code"), Qt::AlignHCenter, 80);
        for (int i = 0; i < 3; ++i) {
            m_list.InsertItem(i, QStringLiteral("S%1").arg(i));
            m_list.SetItemText(i, 1, QStringLiteral("kind %1").arg(i));
        }
        m_list.resize(400, 300);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    CHideableHeaderCtrl* Header() { return m_list.GetHeaderCtrl(); }

    std::vector<int> DisplayOrder() {
        std::vector<int> order;
        for (int v = 0; v < Header()->count(); ++v) order.push_back(Header()->logicalIndex(v));
        return order;
    }

    void SendMouse(QEvent::Type type, int x, Qt::MouseButtons buttons = Qt::LeftButton) {
        const QPoint local(x, 5);
        QMouseEvent event(type, local, Header()->viewport()->mapToGlobal(local), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Header()->viewport(), &event);
    }

    void Drag(int xFrom, int xTo) {
        SendMouse(QEvent::MouseButtonPress, xFrom);
        SendMouse(QEvent::MouseMove, xTo);
        SendMouse(QEvent::MouseButtonRelease, xTo, Qt::NoButton);
    }

    CSkinListCtrl m_list;
};

TEST_F(ListCtrlTest, ShowingAColumnRestoresItsInsertedWidth) {
    Drag(160, 200);  // the right divider of "Kind" (100 + 60)
    ASSERT_EQ(m_list.GetColumnWidth(1), 100);

    ASSERT_TRUE(Header()->ShowColumn(1, false));
    EXPECT_EQ(m_list.GetColumnWidth(1), 0);
    EXPECT_FALSE(Header()->IsColumnVisible(1));
    ASSERT_TRUE(Header()->ShowColumn(1, true));
    EXPECT_EQ(m_list.GetColumnWidth(1), 60);
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{0, 1, 2}));
    // Showing a shown column changes nothing.
    m_list.SetColumnWidth(1, 90);
    ASSERT_TRUE(Header()->ShowColumn(1, true));
    EXPECT_EQ(m_list.GetColumnWidth(1), 90);
    EXPECT_FALSE(Header()->ShowColumn(7, false));
}

TEST_F(ListCtrlTest, HiddenColumnsSitAtTheEndOfTheDisplayOrder) {
    m_list.InsertColumn(3, QStringLiteral("Country"), Qt::AlignRight, 72);
    const struct {
        int column;
        bool show;
        std::vector<int> order;
    } steps[] = {
        {1, false, {0, 2, 3, 1}},
        {0, false, {2, 3, 1, 0}},  // hidden ones fill the order from the end
        {1, true, {2, 1, 3, 0}},   // shown at min(visible - 1, index)
        {3, false, {2, 1, 0, 3}},
        {0, true, {0, 2, 1, 3}},
        {3, true, {0, 2, 1, 3}},  // index 3 is already at or before position 3
    };
    for (const auto& step : steps) {
        Header()->ShowColumn(step.column, step.show);
        EXPECT_EQ(DisplayOrder(), step.order) << step.column << " " << step.show;
        bool bHiddenSeen = false;
        for (const int nCol : DisplayOrder()) {
            if (!Header()->IsColumnVisible(nCol)) {
                bHiddenSeen = true;
                EXPECT_EQ(m_list.GetColumnWidth(nCol), 0);
            } else {
                EXPECT_FALSE(bHiddenSeen) << "visible column " << nCol << " after a hidden one";
            }
        }
    }
}

TEST_F(ListCtrlTest, HiddenColumnsDividerDragsItsVisibleNeighbour) {
    Header()->ShowColumn(1, false);  // order 0, 2, 1; "Code" ends at 180 where "Kind" sits
    ASSERT_EQ(Header()->DividerAt(182), 1);
    ASSERT_EQ(Header()->DragTargetFor(1), 2);
    ASSERT_EQ(Header()->DividerAt(178), 2);

    SendMouse(QEvent::MouseButtonPress, 182);
    SendMouse(QEvent::MouseMove, 212);
    EXPECT_EQ(m_list.GetColumnWidth(2), 110);  // full-contents drag resizes at once
    SendMouse(QEvent::MouseButtonRelease, 222, Qt::NoButton);
    EXPECT_EQ(m_list.GetColumnWidth(2), 120);
    EXPECT_EQ(m_list.GetColumnWidth(1), 0);
    EXPECT_FALSE(Header()->IsDragging());

    // Never narrower than nothing.
    Drag(100, 20);
    EXPECT_EQ(m_list.GetColumnWidth(0), 20);
    Drag(20, -40);
    EXPECT_EQ(m_list.GetColumnWidth(0), 0);
}

TEST_F(ListCtrlTest, CursorShowsWhereADividerOpensAHiddenColumn) {
    using Cursor = CHideableHeaderCtrl::DividerCursor;
    m_list.InsertColumn(0, QStringLiteral("SN"), Qt::AlignLeft, 0);  // no width, not hidden
    Header()->ShowColumn(1, false);
    Header()->ShowColumn(2, false);
    Header()->ShowColumn(3, false);
    ASSERT_EQ(DisplayOrder(), (std::vector<int>{0, 2, 1, 3}));
    // Everything but the zero-width SN is hidden: their dividers sit at 0 and SN has no width.
    EXPECT_EQ(Header()->CursorKindAt(0), Cursor::Divider);
    EXPECT_EQ(Header()->CursorKindAt(1), Cursor::OpenHidden);
    EXPECT_EQ(Header()->CursorKindAt(40), Cursor::Arrow);

    Header()->ShowColumn(2, true);  // Kind, 60 wide, next to SN; the hidden ones at its right edge
    ASSERT_EQ(DisplayOrder(), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(Header()->CursorKindAt(59), Cursor::Divider);
    EXPECT_EQ(Header()->CursorKindAt(61), Cursor::Divider);  // drags Kind, opens nothing
    EXPECT_EQ(Header()->DragTargetFor(Header()->DividerAt(61)), 2);
    EXPECT_EQ(Header()->CursorKindAt(30), Cursor::Arrow);
}

TEST_F(ListCtrlTest, LineDragResizesOnRelease) {
    Header()->SetDragFullWindows(false);
    SendMouse(QEvent::MouseButtonPress, 100);
    SendMouse(QEvent::MouseMove, 140);
    EXPECT_EQ(m_list.GetColumnWidth(0), 100);
    auto* pLine = m_list.findChild<QWidget*>(QStringLiteral("dividerDragLine"));
    ASSERT_NE(pLine, nullptr);
    EXPECT_TRUE(pLine->isVisible());
    EXPECT_EQ(pLine->x(), Header()->viewport()->mapTo(&m_list, QPoint(140, 0)).x());
    // Not left of the column's own left edge.
    SendMouse(QEvent::MouseMove, -30);
    EXPECT_EQ(pLine->x(), Header()->viewport()->mapTo(&m_list, QPoint(0, 0)).x());

    SendMouse(QEvent::MouseButtonRelease, 140, Qt::NoButton);
    EXPECT_EQ(m_list.GetColumnWidth(0), 140);
    EXPECT_EQ(m_list.findChild<QWidget*>(QStringLiteral("dividerDragLine")), nullptr);
}

TEST_F(ListCtrlTest, LosingTheMouseCancelsTheDragAndRestoresTheWidth) {
    SendMouse(QEvent::MouseButtonPress, 100);
    SendMouse(QEvent::MouseMove, 170);
    ASSERT_EQ(m_list.GetColumnWidth(0), 170);
    m_list.hide();
    EXPECT_FALSE(Header()->IsDragging());
    EXPECT_EQ(m_list.GetColumnWidth(0), 100);
}

TEST_F(ListCtrlTest, DoubleClickOnHiddenDividerFitsTheNeighbourNotTheHiddenColumn) {
    Header()->ShowColumn(1, false);
    QSignalSpy fitted(Header(), &QHeaderView::sectionHandleDoubleClicked);
    SendMouse(QEvent::MouseButtonDblClick, 182);
    ASSERT_EQ(fitted.count(), 1);
    EXPECT_EQ(fitted[0][0].toInt(), 2);
    EXPECT_EQ(m_list.GetColumnWidth(1), 0);
}

TEST_F(ListCtrlTest, EmptyingTheListKeepsTheColumnsAsTheyAre) {
    Header()->ShowColumn(0, false);
    m_list.SetColumnWidth(2, 95);
    m_list.SetSelectionMark(1);
    ASSERT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(m_list.GetSelectionMark(), -1);
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(m_list.GetColumnWidth(0), 0);
    EXPECT_EQ(m_list.GetColumnWidth(2), 95);
    ASSERT_TRUE(Header()->ShowColumn(0, true));
    EXPECT_EQ(m_list.GetColumnWidth(0), 100);
}

TEST_F(ListCtrlTest, ColumnRecordsFollowInsertionAndDeletion) {
    m_list.InsertColumn(1, QStringLiteral("Extra"), Qt::AlignLeft, 33);
    ASSERT_EQ(m_list.GetColumnCount(), 4);
    EXPECT_EQ(Header()->GetColumnInfo(1)->savedWidth, 33);
    EXPECT_EQ(Header()->GetColumnInfo(2)->savedWidth, 60);
    ASSERT_TRUE(m_list.DeleteColumn(1));
    ASSERT_TRUE(m_list.DeleteColumn(0));
    EXPECT_EQ(Header()->GetColumnInfo(0)->savedWidth, 60);
    EXPECT_EQ(Header()->GetColumnInfo(1)->savedWidth, 80);
    EXPECT_EQ(Header()->GetColumnInfo(2), nullptr);
    EXPECT_EQ(m_list.GetItemText(2, 0), QStringLiteral("kind 2"));
}

TEST_F(ListCtrlTest, SortArrowOnlyWhereTheTextLeavesRoom) {
    m_list.SetColumnWidth(1, 24);  // "Kind" in bold fills 20 pixels
    const QImage unsorted = Header()->grab().toImage();

    m_list.SortByColumn(0, kSortText);
    const QImage wide = Header()->grab().toImage();
    EXPECT_NE(wide, unsorted);
    // Left-aligned: the tip at the text rectangle's right end - 6, pointing up.
    EXPECT_EQ(wide.pixelColor(Header()->sectionViewportPosition(0) + 98 - 6, 10),
              QColor(Qt::black));
    EXPECT_EQ(wide.copy(100, 0, 300, 20), unsorted.copy(100, 0, 300, 20));

    m_list.SortByColumn(1, kSortText);
    EXPECT_EQ(Header()->grab().toImage(), unsorted);
}

TEST(ListSortArrow, RoomAndShapeFollowTheAlignment) {
    const QRect textRect(2, 2, 96, 16);
    // Left-aligned text needs 10 pixels beside it, centred text 20.
    EXPECT_FALSE(CSkinHeaderCtrl::SortArrow(textRect, 86, Qt::AlignLeft, true));
    EXPECT_TRUE(CSkinHeaderCtrl::SortArrow(textRect, 85, Qt::AlignLeft, true));
    EXPECT_FALSE(CSkinHeaderCtrl::SortArrow(textRect, 76, Qt::AlignHCenter, true));
    EXPECT_TRUE(CSkinHeaderCtrl::SortArrow(textRect, 75, Qt::AlignHCenter, true));

    const QPolygon up = *CSkinHeaderCtrl::SortArrow(textRect, 10, Qt::AlignLeft, true);
    EXPECT_EQ(up, (QPolygon{{QPoint(97, 12), QPoint(87, 12), QPoint(92, 7)}}));
    const QPolygon down = *CSkinHeaderCtrl::SortArrow(textRect, 10, Qt::AlignRight, false);
    EXPECT_EQ(down, (QPolygon{{QPoint(12, 8), QPoint(4, 8), QPoint(8, 12)}}));
}

TEST_F(ListCtrlTest, DoubleClickOnARowAsksToPlayItsStation) {
    QSignalSpy play(&m_list, &CSkinListCtrl::PlayStationRequested);
    const QPoint row1 = m_list.visualRect(m_list.model()->index(1, 0)).center();

    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, Qt::NoModifier, row1);
    EXPECT_EQ(play.count(), 0);  // no action set

    m_list.SetDblClickAction(kDblClickPlayStation);
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, Qt::NoModifier, row1);
    ASSERT_EQ(play.count(), 1);
    EXPECT_EQ(play[0][0].toInt(), 1);
    EXPECT_EQ(play[0][1].toString(), QStringLiteral("S1"));

    // Below the last row nothing is selected, so nothing plays.
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 250));
    EXPECT_EQ(m_list.GetSelectionMark(), -1);
    EXPECT_EQ(play.count(), 1);
}

}  // namespace
