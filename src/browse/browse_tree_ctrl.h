#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

class CQuickBrowseDlg;

// The quick-browse dialog's tree. A click shows the details of a newly selected item, a
// double-click plays it, and the right button opens a menu to play the item or add it to the
// favourites. It remembers the last item whose details were shown and the last one a
// double-click tried to play, so a repeated click or double-click on them does nothing. Dotted
// lines join the items, the top-level ones included, with a + or - box before each item that
// has children, whatever the desktop style draws.
class CBrowseTreeCtrl : public QTreeView {
    Q_OBJECT

public:
    CBrowseTreeCtrl(CQuickBrowseDlg& dialog, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    QModelIndex SelectedItem() const;
    void ShowDetailsIfNew();
    // True when the point is on the item's text, not on the blank rest of its row.
    bool IsOnLabel(const QModelIndex& item, const QPoint& point) const;
    void RunItemMenu(const QModelIndex& item, const QPoint& globalPoint);

    CQuickBrowseDlg& m_dialog;
    QPersistentModelIndex m_lastDetails;
    QPersistentModelIndex m_lastPlayed;
};
