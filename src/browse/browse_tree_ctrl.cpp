#include "browse/browse_tree_ctrl.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

#include "browse/browse_texts.h"
#include "browse/quick_browse_dlg.h"

namespace {

// Room the view leaves around an item's text.
constexpr int kLabelMargin = 6;

}  // namespace

CBrowseTreeCtrl::CBrowseTreeCtrl(CQuickBrowseDlg& dialog, QWidget* parent)
    : QTreeView(parent), m_dialog(dialog) {
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

QModelIndex CBrowseTreeCtrl::SelectedItem() const {
    return selectionModel() ? selectionModel()->selectedIndexes().value(0) : QModelIndex();
}

void CBrowseTreeCtrl::ShowDetailsIfNew() {
    const QModelIndex selected = SelectedItem();
    if (selected == m_lastDetails) return;
    m_lastDetails = selected;
    m_dialog.ShowSelectionDetails();
}

void CBrowseTreeCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        ShowDetailsIfNew();
    } else if (event->button() == Qt::RightButton) {
        const QModelIndex item = indexAt(event->position().toPoint());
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
    const int textWidth = fontMetrics().horizontalAdvance(item.data().toString());
    return point.x() >= cell.left() && point.x() <= cell.left() + textWidth + kLabelMargin;
}

void CBrowseTreeCtrl::RunItemMenu(const QModelIndex& item, const QPoint& globalPoint) {
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    ShowDetailsIfNew();
    const QString stationSN = m_dialog.GetSelectedStationSN().value_or(QString());
    QMenu menu(this);
    QAction* play = menu.addAction(QLatin1String(kMenuPlay));
    menu.addSeparator();
    QAction* add = menu.addAction(QLatin1String(kMenuAddToFavourites));
    const QAction* chosen = menu.exec(globalPoint);
    if (chosen == play) {
        m_dialog.PlayStation(stationSN);
    } else if (chosen == add) {
        m_dialog.AddToFavourites(stationSN);
    }
}
