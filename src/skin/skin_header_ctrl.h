#pragma once

#include <QPixmap>
#include <QPolygon>

#include <optional>

#include "skin/hideable_header_ctrl.h"

// The list header painted from the skin's header pieces, with a black triangle in the sorted
// column. Without the pieces it paints a plain header in the same colours.
class CSkinHeaderCtrl : public CHideableHeaderCtrl {
    Q_OBJECT

public:
    explicit CSkinHeaderCtrl(QWidget* parent = nullptr);

    // The sorted column (-1 for none) and its direction, shown at the next painting.
    void SetSortIndicator(int nCol, bool bAscending);
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }
    bool HasSkinBitmaps() const {
        return !m_bmpLeft.isNull() && !m_bmpRight.isNull() && !m_bmpFill.isNull();
    }

    // The width a column needs to show its whole heading and the sort triangle beside it.
    int HeadingWidth(int nCol) const;

    // The sort triangle for a text rectangle holding text nTextWidth pixels wide, or nothing
    // when the text leaves no room for it.
    static std::optional<QPolygon> SortArrow(const QRect& textRect, int nTextWidth,
                                             Qt::Alignment alignment, bool bAscending);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintItem(QPainter& painter, int nCol) const;

    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    QPixmap m_bmpLeft;   // 2 x 20, at each item's left edge
    QPixmap m_bmpRight;  // 2 x 20, at each item's right edge
    QPixmap m_bmpFill;   // 1 x 20, stretched behind everything
};
