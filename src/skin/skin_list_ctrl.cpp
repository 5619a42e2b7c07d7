/*
 * Wraps a QTableView as a report list. The model holds rows, columns, texts and item data, and
 * most row calls forward straight to it. This class keeps the sort column and direction, the fill
 * column and the redraw state. Inserting, deleting and sorting columns shift or set m_nSortColumn
 * and push it to the header, so the arrow stays on its column. Widths go through the header:
 * FitColumnWidth measures the heading and texts, and FillWidth gives the fill column what the
 * others leave whenever the view or another column resizes. Selection is one whole row, and Enter
 * or a left double click can emit PlayStationRequested for it.
 */
#include "skin/skin_list_ctrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

#include "skin/list_constants.h"

CSkinListCtrl::CSkinListCtrl(QWidget* parent)
    : QTableView(parent),
      m_pModel(new CSkinListModel(this)),
      m_wndHeader(new CSkinHeaderCtrl(this)) {
    // The header is installed before the model is set, so setModel hands the model to this header.
    setHorizontalHeader(m_wndHeader);
    setModel(m_pModel);
    connect(m_wndHeader, &QHeaderView::sectionClicked, this, &CSkinListCtrl::ColumnClicked);
    connect(m_wndHeader, &QHeaderView::sectionResized, this, [this](int nCol) {
        // Skipping the fill column means FillWidth's own resize does not call it again, and a user
        // dragging the fill column is not undone at once.
        if (nCol != m_nFillColumn) FillWidth();
    });

    // Every row is as high as the next: the view never measures a hundred thousand rows.
    QHeaderView* pRows = verticalHeader();
    pRows->hide();
    pRows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 4 pixels, for example 17 + 4 = 21.
    pRows->setDefaultSectionSize(fontMetrics().height() + 4);
    pRows->setMinimumSectionSize(1);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setSortingEnabled(false);  // rows are sorted by SortByColumn only
}

int CSkinListCtrl::InsertColumn(int nCol, const QString& strHeading, Qt::Alignment nFormat,
                                int nWidth) {
    const int nInserted = m_pModel->InsertColumn(nCol, strHeading, nFormat);
    // A failed insert leaves widths and the sort column as they were.
    if (nInserted < 0) return -1;
    if (nWidth < 0) nWidth = m_wndHeader->defaultSectionSize();
    m_wndHeader->InitColumn(nInserted, nWidth);
    // A sort column at or after the insert point moves right with its data: sorting on column 2
    // and inserting at 1 moves the sort to 3.
    if (m_nSortColumn >= nInserted) {
        ++m_nSortColumn;
        m_wndHeader->SetSortIndicator(m_nSortColumn, m_bSortAscending);
    }
    return nInserted;
}

bool CSkinListCtrl::DeleteColumn(int nCol) {
    if (!m_pModel->DeleteColumn(nCol)) return false;
    // Deleting the sorted column drops the arrow, and a sorted column after it shifts left; the
    // indicator is refreshed either way.
    if (m_nSortColumn == nCol) {
        m_nSortColumn = -1;
    } else if (m_nSortColumn > nCol) {
        --m_nSortColumn;
    }
    m_wndHeader->SetSortIndicator(m_nSortColumn, m_bSortAscending);
    return true;
}

int CSkinListCtrl::GetColumnWidth(int nCol) const {
    if (nCol < 0 || nCol >= GetColumnCount()) return 0;
    return m_wndHeader->sectionSize(nCol);
}

bool CSkinListCtrl::SetColumnWidth(int nCol, int nWidth) {
    if (nCol < 0 || nCol >= GetColumnCount() || nWidth < 0) return false;
    m_wndHeader->resizeSection(nCol, nWidth);
    return true;
}

int CSkinListCtrl::FitColumnWidth(int nCol, int nMinWidth) {
    if (nCol < 0 || nCol >= GetColumnCount()) return 0;
    // A cell's text is inset by the focus frame's margin and one pixel on each side, and the
    // grid line takes one more.
    const int nCellMargins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    // The widest of the minimum, the heading with arrow room and the widest text plus margins:
    // with a focus margin of 3 the margins are 2 * (3 + 1) + 1 = 9, so min 60, heading 79 and text
    // 90 give 99.
    const int nWidth = std::max({nMinWidth, m_wndHeader->HeadingWidth(nCol),
                                 m_pModel->MaxTextWidth(nCol, fontMetrics()) + nCellMargins});
    m_wndHeader->resizeSection(nCol, nWidth);
    return nWidth;
}

void CSkinListCtrl::SetFillColumn(int nCol, int nMinWidth) {
    m_nFillColumn = nCol;
    m_nFillMinWidth = nMinWidth;
    FillWidth();
}

void CSkinListCtrl::FillWidth() {
    // A fill column out of range, including -1, does nothing.
    if (m_nFillColumn < 0 || m_nFillColumn >= GetColumnCount()) return;
    int nOthers = 0;
    for (int nCol = 0; nCol < GetColumnCount(); ++nCol) {
        if (nCol != m_nFillColumn) nOthers += m_wndHeader->sectionSize(nCol);
    }
    // A 500-pixel viewport with other columns of 120 and 180 gives the fill column 200, unless the
    // minimum is larger.
    const int nWidth = std::max(m_nFillMinWidth, viewport()->width() - nOthers);
    // Only a real change resizes, so repeated calls emit no sectionResized.
    if (m_wndHeader->sectionSize(m_nFillColumn) != nWidth) {
        m_wndHeader->resizeSection(m_nFillColumn, nWidth);
    }
}

void CSkinListCtrl::resizeEvent(QResizeEvent* event) {
    // The base class runs first so the viewport already has its new width when FillWidth reads it.
    QTableView::resizeEvent(event);
    FillWidth();
}

int CSkinListCtrl::InsertItem(int nItem, const QString& strText) {
    return m_pModel->InsertItem(nItem, strText);
}

int CSkinListCtrl::AppendItems(const QList<QStringList>& rows) {
    return m_pModel->AppendItems(rows);
}

bool CSkinListCtrl::DeleteItem(int nItem) {
    return m_pModel->DeleteItem(nItem);
}

bool CSkinListCtrl::DeleteAllItems() {
    m_pModel->DeleteAllItems();
    return true;
}

bool CSkinListCtrl::SetItemText(int nItem, int nSubItem, const QString& strText) {
    return m_pModel->SetItemText(nItem, nSubItem, strText);
}

QString CSkinListCtrl::GetItemText(int nItem, int nSubItem) const {
    return m_pModel->GetItemText(nItem, nSubItem);
}

bool CSkinListCtrl::SetItemData(int nItem, quintptr data) {
    return m_pModel->SetItemData(nItem, data);
}

quintptr CSkinListCtrl::GetItemData(int nItem) const {
    return m_pModel->GetItemData(nItem);
}

int CSkinListCtrl::GetSelectionMark() const {
    const QItemSelection selection = selectionModel()->selection();
    // With single selection, the first range's top is the selected row.
    return selection.isEmpty() ? -1 : selection.first().top();
}

bool CSkinListCtrl::SetSelectionMark(int nItem) {
    if (nItem < 0) {
        // No current row either: nothing for the keys to move from, nothing selected again.
        selectionModel()->clear();
        return true;
    }
    m_pModel->Publish();
    if (nItem >= m_pModel->rowCount()) return false;
    const QModelIndex cell = m_pModel->index(nItem, 0);
    // ClearAndSelect with Rows selects the whole row and makes it current, so arrow keys move on
    // from it.
    selectionModel()->setCurrentIndex(
        cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(cell);
    return true;
}

int CSkinListCtrl::HitTest(const QPoint& point) const {
    const QModelIndex cell = indexAt(point);
    return cell.isValid() ? cell.row() : -1;
}

bool CSkinListCtrl::EnsureVisible(int nItem) {
    if (nItem < 0 || nItem >= m_pModel->rowCount()) return false;
    scrollTo(m_pModel->index(nItem, 0));
    return true;
}

void CSkinListCtrl::SetRedraw(bool bRedraw) {
    // Repeated calls with the same state return early, so BeginBatch and EndBatch stay paired.
    if (bRedraw == m_bRedraw) return;
    m_bRedraw = bRedraw;
    if (bRedraw) {
        // The batch ends while updates are still off, then the viewport is repainted once with
        // every held row.
        m_pModel->EndBatch();
        setUpdatesEnabled(true);
        viewport()->update();
    } else {
        // Updates go off before the batch begins, the reverse of the order used when switching
        // back on.
        setUpdatesEnabled(false);
        m_pModel->BeginBatch();
    }
}

void CSkinListCtrl::SetExtendedStyle(unsigned nStyle) {
    m_nExtendedStyle = nStyle;
    setShowGrid((nStyle & kListExGridLines) != 0);
    // Header dragging is allowed only with kListExHeaderDragDrop.
    m_wndHeader->setSectionsMovable((nStyle & kListExHeaderDragDrop) != 0);
    // Rows are always selected whole, and the hot row is not underlined (as with the classic
    // list, which underlines only with one-click activation): those two flags are only kept.
}

void CSkinListCtrl::SortByColumn(int nCol, int nType) {
    if (nCol < 0 || nCol >= GetColumnCount()) return;
    // The same column flips direction: ascending on 1, then 1 again gives descending, then 3 gives
    // descending on 3.
    if (nCol == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_nSortColumn = nCol;
    }
    m_pModel->SortItems(nCol, nType, m_bSortAscending);
    m_wndHeader->SetSortIndicator(m_nSortColumn, m_bSortAscending);
    // Scrolls to wherever the current index is after the sort.
    const QModelIndex current = currentIndex();
    if (current.isValid()) scrollTo(current);
}

void CSkinListCtrl::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    // A left press on empty space leaves no row selected, as in the classic list.
    if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
        clearSelection();
    }
}

void CSkinListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // The press before a double click has already selected the row, so the action reads it through
    // GetSelectionMark.
    if (event->button() == Qt::LeftButton) RunDblClickAction();
}

void CSkinListCtrl::keyPressEvent(QKeyEvent* event) {
    const bool bEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier and so goes to the base class, as does any Enter that no
    // action takes.
    if (bEnter && event->modifiers() == Qt::NoModifier && RunDblClickAction()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex CSkinListCtrl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd) {
        // Home and End keep the current column (0 when there is none) and jump to the first or
        // last row; an empty model gives an invalid index, so there is no move.
        const int rows = model() != nullptr ? model()->rowCount() : 0;
        if (rows == 0) return {};
        const int column = std::max(currentIndex().column(), 0);
        return model()->index(action == MoveHome ? 0 : rows - 1, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

bool CSkinListCtrl::RunDblClickAction() {
    // Any other action, including the default -1, returns false and leaves Enter and double click
    // to the base class.
    if (m_nDblClickAction != kDblClickPlayStation) return false;
    const int nItem = GetSelectionMark();
    if (nItem < 0) return false;
    Q_EMIT PlayStationRequested(nItem, GetItemText(nItem, 0));
    return true;
}
