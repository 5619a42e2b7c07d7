#pragma once

#include <QCursor>
#include <QHeaderView>
#include <QPoint>
#include <QPointer>

#include <vector>

class QWidget;

// A column's record, kept by the header for as long as the column exists.
struct ColumnInfo {
    int savedWidth = 0;  // the width the column was inserted with; given back when shown
    int canHide = 1;
    int visible = 1;
};

// Horizontal header whose columns can be hidden (width 0, moved to the end of the display
// order) and shown again with the width they were inserted with. It drags the dividers
// itself: the divider of a hidden column drags the nearest visible column to its left, so a
// hidden column is never pulled open by accident.
class CHideableHeaderCtrl : public QHeaderView {
    Q_OBJECT

public:
    explicit CHideableHeaderCtrl(QWidget* parent = nullptr);
    ~CHideableHeaderCtrl() override;

    void setModel(QAbstractItemModel* model) override;

    // Gives a newly inserted column its width and remembers it as the saved width.
    void InitColumn(int nCol, int nWidth);
    // Hides or shows a column; returns false for an unknown column.
    bool ShowColumn(int nCol, bool bShow);
    const ColumnInfo* GetColumnInfo(int nCol) const;
    bool IsColumnVisible(int nCol) const;

    // Whether a divider drag resizes the column at once (true, the default of the desktops
    // we run on) or shows a line on the list until the button is released.
    void SetDragFullWindows(bool bFull) { m_bSystemDragFullWindows = bFull; }
    bool IsDragging() const { return m_nDragColumn >= 0; }
    int GetDragColumn() const { return m_nDragColumn; }
    // Ends a drag as if the mouse capture went to another window.
    void CancelDrag();

    // The divider under viewport x: the column whose right edge it is (a zero-width column
    // when the point is on its side of a shared edge), or -1.
    int DividerAt(int x) const;
    // The column a press on nDivider's divider resizes: the column itself when it has a
    // width, else the nearest visible column to its left in display order; -1 when none.
    int DragTargetFor(int nDivider) const;

    // The cursor over viewport x: the arrow off the dividers; over a hidden column's divider
    // whose visible neighbour has no width, the one that opens it; else the divider cursor.
    enum class DividerCursor { Arrow, Divider, OpenHidden };
    DividerCursor CursorKindAt(int x) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnColumnsInserted(const QModelIndex& parent, int nFirst, int nLast);
    void OnColumnsRemoved(const QModelIndex& parent, int nFirst, int nLast);
    void OnModelReset();
    void ApplyDisplayOrder();
    int NearestVisibleLeftOf(int nCol) const;
    int ProposedWidth(const QPoint& point) const;
    void MoveDragLine(int nWidth);
    void HideDragLine();
    void UpdateCursor(int x);

    std::vector<ColumnInfo> m_columnInfo;  // by column index
    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_modelConnections;

    // Divider drag.
    int m_nDragColumn = -1;
    int m_nDragStartWidth = 0;
    QPoint m_ptDragStart;
    QPoint m_ptDragLast;
    bool m_bDragFullWindows = true;
    bool m_bSystemDragFullWindows = true;
    QWidget* m_pDragLine = nullptr;  // child of the list while a line drag runs

    QCursor m_curDivider;
    QCursor m_curDividerHidden;
};
