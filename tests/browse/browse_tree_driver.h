#pragma once

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "browse/browse_tree_ctrl.h"

// Drives the quick-browse tree as a user does: expanding, clicking on an item's text, and
// answering the item menu.
namespace browse_test {

// The child of `parent` whose text is `text`, or an invalid index.
inline QModelIndex Child(const QAbstractItemModel& model, const QModelIndex& parent,
                         const QString& text) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (child.data().toString() == text) return child;
    }
    return {};
}

// The item at the path (branch title, then node name, then station name), expanding the
// tree down to it as a user would.
inline QModelIndex ItemAt(CBrowseTreeCtrl& tree, const QStringList& path) {
    QModelIndex item;
    for (const QString& text : path) {
        if (item.isValid()) tree.expand(item);
        item = Child(*tree.model(), item, text);
        if (!item.isValid()) return {};
    }
    tree.scrollTo(item);
    return item;
}

// A point on the item's text, in the viewport's coordinates.
inline QPoint OnLabel(CBrowseTreeCtrl& tree, const QModelIndex& item) {
    const QRect cell = tree.visualRect(item);
    return {cell.left() + 3, cell.center().y()};
}

inline void Click(CBrowseTreeCtrl& tree, const QModelIndex& item) {
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, OnLabel(tree, item));
}

inline void DoubleClick(CBrowseTreeCtrl& tree, const QModelIndex& item) {
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, OnLabel(tree, item));
}

// Right-clicks the item and chooses the menu entry `choice` (nothing chosen when empty: the
// menu is dismissed). Returns the texts the menu offered.
inline QStringList ChooseFromMenu(CBrowseTreeCtrl& tree, const QModelIndex& item,
                                  const QString& choice) {
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
            offered << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == choice) menu->setActiveAction(action);
        }
        if (choice.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else {
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, OnLabel(tree, item));
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, OnLabel(tree, item));
    return offered;
}

}  // namespace browse_test
