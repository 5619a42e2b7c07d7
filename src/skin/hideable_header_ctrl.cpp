/*
 * Keeps one ColumnInfo per model column beside a QHeaderView. A column is hidden by giving it zero
 * width and placing it after every visible column in the display order, and shown again at its
 * saved width. setModel connects the model's column insert, remove and reset signals to handlers
 * that keep that vector in step with the columns, and each handler first cancels any running
 * divider drag. Divider drags do not go through the base class: a press picks a target through
 * DividerAt and DragTargetFor, each move resizes the column at once or moves a one-pixel line on
 * the parent widget, and release applies the width. Hiding the widget or deactivating its window
 * ends the drag held in m_nDragColumn.
 */
#include "skin/hideable_header_ctrl.h"

#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

#include "skin/list_constants.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"

namespace {

// A cursor from the program's resources, or the standard split cursor when it is missing.
QCursor LoadDividerCursor(int nId) {
    // Both divider cursors go through here, so a missing resource still leaves the header with a
    // resize cursor.
    return LoadSkinCursor(nId).value_or(QCursor(Qt::SplitHCursor));
}

}  // namespace

CHideableHeaderCtrl::CHideableHeaderCtrl(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent),
      m_curDivider(LoadDividerCursor(kCurDivider)),
      m_curDividerHidden(LoadDividerCursor(kCurDividerHidden)) {
    // Zero width is how ShowColumn hides a column, so the minimum section size has to allow it.
    setMinimumSectionSize(0);
    setStretchLastSection(false);
    setSectionsClickable(true);
    setHighlightSections(false);
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent uses to switch the
    // cursor.
    setMouseTracking(true);
}

CHideableHeaderCtrl::~CHideableHeaderCtrl() {
    // The drag line is a child of the parent widget, not of this header, so it is deleted here
    // explicitly.
    HideDragLine();
}

void CHideableHeaderCtrl::setModel(QAbstractItemModel* model) {
    // Setting the same model again changes nothing and keeps the saved widths and visibility.
    if (model == this->model()) return;
    // The previous model's connections are dropped first so its signals no longer reach the
    // handlers.
    for (const QMetaObject::Connection& connection : m_modelConnections) disconnect(connection);
    m_modelConnections.clear();
    QHeaderView::setModel(model);
    m_model = model;
    // The old records are cleared so OnModelReset rebuilds one per column of the new model from
    // the header's current section sizes.
    m_columnInfo.clear();
    if (model == nullptr) return;
    m_modelConnections = {
        connect(model, &QAbstractItemModel::columnsInserted, this,
                &CHideableHeaderCtrl::OnColumnsInserted),
        connect(model, &QAbstractItemModel::columnsRemoved, this,
                &CHideableHeaderCtrl::OnColumnsRemoved),
        connect(model, &QAbstractItemModel::modelReset, this, &CHideableHeaderCtrl::OnModelReset),
    };
    // This creates records for the columns the model already has; columns added later come through
    // OnColumnsInserted.
    OnModelReset();
}

void CHideableHeaderCtrl::OnColumnsInserted(const QModelIndex& parent, int nFirst, int nLast) {
    // Only top-level columns count; inserts under a valid parent index are ignored.
    if (parent.isValid()) return;
    // A drag holds a column index that the insert could shift, so the drag is ended first.
    CancelDrag();
    std::vector<ColumnInfo> added;
    for (int nCol = nFirst; nCol <= nLast; ++nCol) {
        // New columns start visible and hideable, with the default section size as their saved
        // width until InitColumn gives them one.
        added.push_back(ColumnInfo{defaultSectionSize(), 1, 1});
    }
    // Clamping keeps the insert position inside the vector: nFirst 9 with 5 records inserts at the
    // end.
    nFirst = std::clamp(nFirst, 0, static_cast<int>(m_columnInfo.size()));
    m_columnInfo.insert(m_columnInfo.begin() + nFirst, added.begin(), added.end());
}

void CHideableHeaderCtrl::OnColumnsRemoved(const QModelIndex& parent, int nFirst, int nLast) {
    if (parent.isValid()) return;
    CancelDrag();
    const int nCount = static_cast<int>(m_columnInfo.size());
    nFirst = std::clamp(nFirst, 0, nCount);
    // The lower bound nFirst - 1 keeps the range from being reversed. nFirst 5 with 5 records
    // gives nLast 4 and erases nothing. nFirst 1 with nLast 7 erases indexes 1 to 4.
    nLast = std::clamp(nLast, nFirst - 1, nCount - 1);
    m_columnInfo.erase(m_columnInfo.begin() + nFirst, m_columnInfo.begin() + nLast + 1);
}

void CHideableHeaderCtrl::OnModelReset() {
    CancelDrag();
    // m_model is a guarded pointer, so a deleted model counts as having no columns.
    const int nColumns = m_model ? m_model->columnCount() : 0;
    const int nKnown = static_cast<int>(m_columnInfo.size());
    // Resizing keeps the records of columns that still exist, visibility included; only the new
    // tail is filled in below.
    m_columnInfo.resize(static_cast<std::size_t>(nColumns));
    for (int nCol = nKnown; nCol < nColumns; ++nCol) {
        // A new record takes the section's current width when the header already has that section,
        // else the default width.
        m_columnInfo[nCol].savedWidth = nCol < count() ? sectionSize(nCol) : defaultSectionSize();
    }
}

void CHideableHeaderCtrl::InitColumn(int nCol, int nWidth) {
    if (nCol < 0 || nCol >= static_cast<int>(m_columnInfo.size())) return;
    // Negative widths become 0, and the record is reset to visible and hideable with this width
    // saved.
    nWidth = std::max(0, nWidth);
    m_columnInfo[nCol] = ColumnInfo{nWidth, 1, 1};
    resizeSection(nCol, nWidth);
}

const ColumnInfo* CHideableHeaderCtrl::GetColumnInfo(int nCol) const {
    if (nCol < 0 || nCol >= static_cast<int>(m_columnInfo.size())) return nullptr;
    return &m_columnInfo[nCol];
}

bool CHideableHeaderCtrl::IsColumnVisible(int nCol) const {
    const ColumnInfo* pInfo = GetColumnInfo(nCol);
    return pInfo != nullptr && pInfo->visible != 0;
}

bool CHideableHeaderCtrl::ShowColumn(int nCol, bool bShow) {
    // The column must exist both in m_columnInfo and in the header, because its section is resized
    // and moved below.
    if (nCol < 0 || nCol >= static_cast<int>(m_columnInfo.size()) || nCol >= count()) {
        return false;
    }
    ColumnInfo& info = m_columnInfo[nCol];
    // Asking for the state the column already has succeeds without touching widths or order.
    if ((info.visible != 0) == bShow) return true;
    CancelDrag();
    info.visible = bShow ? 1 : 0;
    if (bShow) {
        // The column comes back at savedWidth; hiding does not record the width it had.
        resizeSection(nCol, info.savedWidth);
        const int nVisible = static_cast<int>(
            std::count_if(m_columnInfo.begin(), m_columnInfo.end(),
                          [](const ColumnInfo& column) { return column.visible != 0; }));
        // The shown column goes to the slot of its own index, but no further right than the last
        // visible slot. With display order 0,2,4,3,1 (1 and 3 hidden), showing 1 gives four
        // visible columns and position min(3,1)=1. Section 1 then moves from visual 4 to 1, giving
        // 0,1,2,4,3.
        const int nPosition = std::min(nVisible - 1, nCol);
        const int nCurrent = visualIndex(nCol);
        // The column only ever moves left; one already at or left of that slot stays put.
        if (nPosition < nCurrent) moveSection(nCurrent, nPosition);
    } else {
        // Hiding uses width 0 rather than hideSection, so the section keeps an edge that DividerAt
        // can find.
        resizeSection(nCol, 0);
    }
    // Both branches end here so that every hidden column again sits after every visible one.
    ApplyDisplayOrder();
    viewport()->update();
    if (parentWidget() != nullptr) parentWidget()->update();
    return true;
}

void CHideableHeaderCtrl::ApplyDisplayOrder() {
    // Visible columns first in their current order; hidden ones fill the order from the end.
    const int nCount = count();
    // order[k] will hold the logical column wanted at visual position k.
    std::vector<int> order(static_cast<std::size_t>(nCount), -1);
    int nFront = 0;
    int nBack = nCount - 1;
    for (int nVisual = 0; nVisual < nCount; ++nVisual) {
        const int nCol = logicalIndex(nVisual);
        if (IsColumnVisible(nCol)) {
            order[nFront++] = nCol;
        } else {
            // Hidden columns fill from the end backwards, so the first one met lands last. Visual
            // 0,1,2,3,4 with 1 and 3 hidden gives 0,2,4,3,1.
            order[nBack--] = nCol;
        }
    }
    // Positions are filled left to right. Once 0..k-1 hold their columns, the wanted column is at
    // k or to its right, so one moveSection places it.
    for (int nPosition = 0; nPosition < nCount; ++nPosition) {
        const int nFrom = visualIndex(order[nPosition]);
        if (nFrom != nPosition) moveSection(nFrom, nPosition);
    }
}

int CHideableHeaderCtrl::DividerAt(int x) const {
    // Half-width of the grab zone: the style's header grip margin, but at least 2 pixels either
    // side of an edge.
    const int nGrip = std::max(2, style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this));
    int nBest = -1;
    int nBestDistance = nGrip + 1;
    int nBestEdge = 0;
    for (int nVisual = 0; nVisual < count(); ++nVisual) {
        const int nCol = logicalIndex(nVisual);
        // Sections hidden with hideSection have no edge to grab; zero-width columns hidden by
        // ShowColumn still take part.
        if (isSectionHidden(nCol)) continue;
        const int nEdge = sectionViewportPosition(nCol) + sectionSize(nCol);
        const int nDistance = std::abs(x - nEdge);
        if (nDistance > nGrip) continue;
        // The nearest edge wins, and with equal distances to different edges the earlier one is
        // kept. Example: a visible column ends at 100 and a zero-width one after it also ends at
        // 100. x=99 picks the visible column and x=101 picks the zero-width one.
        if (nDistance < nBestDistance) {
            nBest = nCol;
            nBestDistance = nDistance;
            nBestEdge = nEdge;
        } else if (nDistance == nBestDistance && nEdge == nBestEdge && x > nEdge) {
            // Right of a shared edge: the column that comes later in display order (a hidden
            // one after its visible neighbour) owns the divider.
            nBest = nCol;
        }
    }
    return nBest;
}

int CHideableHeaderCtrl::NearestVisibleLeftOf(int nCol) const {
    // The walk goes leftwards in display order and skips columns hidden either in m_columnInfo or
    // by hideSection.
    for (int nVisual = visualIndex(nCol) - 1; nVisual >= 0; --nVisual) {
        const int nLeft = logicalIndex(nVisual);
        if (IsColumnVisible(nLeft) && !isSectionHidden(nLeft)) return nLeft;
    }
    return -1;
}

int CHideableHeaderCtrl::DragTargetFor(int nDivider) const {
    if (nDivider < 0 || nDivider >= count()) return -1;
    // Only a zero-width column passes the drag to its neighbour, so dragging its own divider never
    // pulls it open.
    if (sectionSize(nDivider) > 0) return nDivider;
    return NearestVisibleLeftOf(nDivider);
}

int CHideableHeaderCtrl::ProposedWidth(const QPoint& point) const {
    // The start width plus the horizontal travel since the press, never below 0. Start 80 with the
    // press at x 200 gives 30 at x 150 and 0 at x 100.
    return std::max(0, m_nDragStartWidth + point.x() - m_ptDragStart.x());
}

void CHideableHeaderCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !IsDragging()) {
        const QPoint point = event->position().toPoint();
        const int nTarget = DragTargetFor(DividerAt(point.x()));
        if (nTarget >= 0) {
            m_nDragColumn = nTarget;
            m_nDragStartWidth = sectionSize(nTarget);
            m_ptDragStart = point;
            m_ptDragLast = point;
            // The full-window setting is read once per drag, so calling SetDragFullWindows
            // mid-drag does not change how that drag ends.
            m_bDragFullWindows = m_bSystemDragFullWindows;
            if (!m_bDragFullWindows) MoveDragLine(m_nDragStartWidth);
            // Accepting without calling the base keeps QHeaderView from starting its own resize or
            // section move on this press.
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void CHideableHeaderCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (IsDragging()) {
        m_ptDragLast = point;
        const int nWidth = ProposedWidth(point);
        // Full-window mode resizes the section on every move; line mode leaves the section alone
        // until release.
        if (m_bDragFullWindows) {
            resizeSection(m_nDragColumn, nWidth);
        } else {
            MoveDragLine(nWidth);
        }
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
    // The cursor is recalculated only on moves without the left button held.
    if (!(event->buttons() & Qt::LeftButton)) UpdateCursor(point.x());
}

void CHideableHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (IsDragging() && event->button() == Qt::LeftButton) {
        // The column is copied so the drag state can be cleared before the final resize.
        const int nColumn = m_nDragColumn;
        const int nWidth = ProposedWidth(event->position().toPoint());
        HideDragLine();
        m_nDragColumn = -1;
        // The width comes from the release point; in line mode this is the first change to the
        // section.
        resizeSection(nColumn, nWidth);
        // The cursor is refreshed for the release point, since the pointer may have left the
        // divider.
        UpdateCursor(event->position().toPoint().x());
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void CHideableHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int nDivider = DividerAt(event->position().toPoint().x());
        if (nDivider >= 0) {
            const int nTarget = DragTargetFor(nDivider);
            // A hidden column's divider fits its visible neighbour, never the hidden column.
            if (nTarget >= 0 && sectionSize(nTarget) > 0) {
                // sectionHandleDoubleClicked is QHeaderView's own signal, sent here for the drag
                // target rather than for the divider's column.
                Q_EMIT sectionHandleDoubleClicked(nTarget);
            }
            // The click is consumed whenever there is a target, even when nothing is emitted, so
            // the base class does not act on a zero-width column's divider.
            if (nTarget >= 0) {
                event->accept();
                return;
            }
        }
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void CHideableHeaderCtrl::CancelDrag() {
    if (!IsDragging()) return;
    HideDragLine();
    const int nColumn = m_nDragColumn;
    m_nDragColumn = -1;
    // Only full-window drags changed the section, so only they are restored to the start width;
    // the count check skips a column the header no longer has.
    if (m_bDragFullWindows && nColumn < count()) resizeSection(nColumn, m_nDragStartWidth);
}

void CHideableHeaderCtrl::changeEvent(QEvent* event) {
    // The window losing activation takes the mouse away from the drag.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) CancelDrag();
    QHeaderView::changeEvent(event);
}

void CHideableHeaderCtrl::hideEvent(QHideEvent* event) {
    // A hidden header receives no release, so a running drag is ended here.
    CancelDrag();
    QHeaderView::hideEvent(event);
}

void CHideableHeaderCtrl::MoveDragLine(int nWidth) {
    QWidget* pList = parentWidget();
    if (pList == nullptr) return;
    // The line is created on first use and deleted by HideDragLine, so each line drag builds a new
    // one.
    if (m_pDragLine == nullptr) {
        // It is parented to the header's parent widget so it can span that widget's full height.
        m_pDragLine = new QWidget(pList);
        m_pDragLine->setObjectName(QStringLiteral("dividerDragLine"));
        // The line ignores the mouse, so the drag's moves still reach the header.
        m_pDragLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pDragLine->setAutoFillBackground(true);
        QPalette palette = m_pDragLine->palette();
        // The line is filled with the palette's text colour.
        palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
        m_pDragLine->setPalette(palette);
    }
    // Never left of the column's left edge.
    const int nLeft = sectionViewportPosition(m_nDragColumn);
    // The column's left edge plus the width, mapped from viewport to parent coordinates: left 120
    // with width 30 puts the line at viewport x 150.
    const int x = viewport()->mapTo(pList, QPoint(nLeft + std::max(0, nWidth), 0)).x();
    m_pDragLine->setGeometry(x, 0, 1, pList->height());
    // Raised so the parent's other children do not cover it.
    m_pDragLine->raise();
    m_pDragLine->show();
}

void CHideableHeaderCtrl::HideDragLine() {
    delete m_pDragLine;
    m_pDragLine = nullptr;
}

CHideableHeaderCtrl::DividerCursor CHideableHeaderCtrl::CursorKindAt(int x) const {
    const int nDivider = DividerAt(x);
    if (nDivider < 0) return DividerCursor::Arrow;
    const int nTarget = DragTargetFor(nDivider);
    // The open-hidden cursor shows only when both the divider's column and the column a drag would
    // resize have zero width, meaning the drag would open a zero-width column.
    if (sectionSize(nDivider) == 0 && nTarget >= 0 && sectionSize(nTarget) == 0) {
        return DividerCursor::OpenHidden;
    }
    return DividerCursor::Divider;
}

void CHideableHeaderCtrl::UpdateCursor(int x) {
    switch (CursorKindAt(x)) {
        case DividerCursor::Arrow:
            unsetCursor();
            break;
        case DividerCursor::Divider:
            setCursor(m_curDivider);
            break;
        case DividerCursor::OpenHidden:
            setCursor(m_curDividerHidden);
            break;
    }
}

QSize CHideableHeaderCtrl::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // The height is fixed at kHeaderHeight whatever the base computes; the width hint is kept.
    size.setHeight(kHeaderHeight);
    return size;
}
