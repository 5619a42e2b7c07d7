/*
 * Turns the quick-browse tree's mouse and key events into calls on the owning dialog: each handler
 * lets QTreeView update the selection first, then asks the dialog for details, playback or the
 * item menu. Two persistent indexes remember the last item whose details were shown and the last
 * one played. drawBranches paints dotted connector lines and expand boxes in place of the style's
 * own.
 */
#include "browse/browse_tree_ctrl.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "browse/browse_texts.h"
#include "browse/quick_browse_dlg.h"

namespace {

// Room the view leaves around an item's text.
constexpr int kLabelMargin = 6;
// The expand box's side.
constexpr int kBoxSize = 9;

// True when the index is not the last row under its parent, so the line in that column must
// continue downward.
bool HasSiblingBelow(const QModelIndex& index) {
    return index.row() + 1 < index.model()->rowCount(index.parent());
}

}  // namespace

CBrowseTreeCtrl::CBrowseTreeCtrl(CQuickBrowseDlg& dialog, QWidget* parent)
    : QTreeView(parent), m_dialog(dialog) {
    setHeaderHidden(true);
    // Top-level branch items get a branch area too, so drawBranches runs for them.
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

QModelIndex CBrowseTreeCtrl::SelectedItem() const {
    // The first selected index, or an invalid one when nothing is selected or no selection model
    // exists.
    return selectionModel() ? selectionModel()->selectedIndexes().value(0) : QModelIndex();
}

void CBrowseTreeCtrl::ShowDetailsIfNew() {
    const QModelIndex selected = SelectedItem();
    if (selected == m_lastDetails) return;
    m_lastDetails = selected;
    m_dialog.ShowSelectionDetails();
}

void CBrowseTreeCtrl::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection read below already reflects this click.
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        ShowDetailsIfNew();
    } else if (event->button() == Qt::RightButton) {
        const QModelIndex item = indexAt(event->position().toPoint());
        // A right-click on the blank part of a row, or outside any item, opens no menu.
        if (item.isValid() && IsOnLabel(item, event->position().toPoint())) {
            RunItemMenu(item, event->globalPosition().toPoint());
        }
    }
}

void CBrowseTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex selected = SelectedItem();
    if (selected != m_lastPlayed) {
        m_lastPlayed = selected;
        m_dialog.PlaySelectedStation();
    }
    ShowDetailsIfNew();
}

void CBrowseTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // Moving through the tree with the keys shows details as a click does, so Enter can play.
    QTreeView::keyPressEvent(event);
    ShowDetailsIfNew();
}

bool CBrowseTreeCtrl::IsOnLabel(const QModelIndex& item, const QPoint& point) const {
    const QRect cell = visualRect(item);
    // Example: text 80 pixels wide in a cell starting at x=40 counts points 40 to 126 as on the
    // label.
    const int textWidth = fontMetrics().horizontalAdvance(item.data().toString());
    return point.x() >= cell.left() && point.x() <= cell.left() + textWidth + kLabelMargin;
}

void CBrowseTreeCtrl::RunItemMenu(const QModelIndex& item, const QPoint& globalPoint) {
    // The right-clicked item becomes the selection first, so the details and the station code read
    // next belong to it.
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    ShowDetailsIfNew();
    // When the dialog reports no station code, an empty one is passed to whichever action is
    // chosen.
    const QString stationSN = m_dialog.GetSelectedStationSN().value_or(QString());
    QMenu menu(this);
    QAction* play = menu.addAction(QLatin1String(kMenuPlay));
    menu.addSeparator();
    QAction* add = menu.addAction(QLatin1String(kMenuAddToFavourites));
    menu.addSeparator();
    QAction* guide = menu.addAction(QLatin1String(kMenuGuide));
    const QAction* chosen = menu.exec(globalPoint);
    if (chosen == play) {
        m_dialog.PlayStation(stationSN);
    } else if (chosen == add) {
        m_dialog.AddToFavourites(stationSN);
    } else if (chosen == guide) {
        m_dialog.ShowGuide(stationSN, item.data().toString());
    }
}

// The branch area holds one column of indentation per level: the item's own column gets the
// half lines to its siblings, the line to its text and the expand box; each ancestor's column
// gets a through line while that ancestor has siblings below it.
void CBrowseTreeCtrl::drawBranches(QPainter* painter, const QRect& rect,
                                   const QModelIndex& index) const {
    const int indent = indentation();
    const QBrush dots(palette().color(QPalette::Dark), Qt::Dense4Pattern);
    QRect column(rect.right() + 1 - indent, rect.top(), indent, rect.height());
    const int midX = column.left() + indent / 2;
    const int midY = column.top() + column.height() / 2;
    painter->fillRect(midX, midY, column.right() - midX + 1, 1, dots);
    // Only the first top-level item has no line coming down from above.
    if (index.row() > 0 || index.parent().isValid())
        painter->fillRect(midX, column.top(), 1, midY - column.top(), dots);
    if (HasSiblingBelow(index)) painter->fillRect(midX, midY, 1, column.bottom() - midY + 1, dots);
    // Each step moves one indentation column left to the ancestor's level; a leaf checks its
    // node's column, then its branch's.
    for (QModelIndex ancestor = index.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
        column.translate(-indent, 0);
        if (HasSiblingBelow(ancestor))
            painter->fillRect(column.left() + indent / 2, column.top(), 1, column.height(), dots);
    }
    // Items without children, such as leaves, get no box.
    if (!model()->hasChildren(index)) return;
    const QRect box(midX - kBoxSize / 2, midY - kBoxSize / 2, kBoxSize, kBoxSize);
    painter->fillRect(box, palette().color(QPalette::Base));
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->setPen(palette().color(QPalette::Text));
    // The minus bar is always drawn; an unexpanded item adds the vertical bar to make a plus.
    painter->drawLine(box.left() + 2, midY, box.right() - 2, midY);
    if (!isExpanded(index)) painter->drawLine(midX, box.top() + 2, midX, box.bottom() - 2);
}
