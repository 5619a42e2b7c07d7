#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include "skin/skin_header_ctrl.h"
#include "skin/skin_list_model.h"

// The report-style station list: rows of texts under a painted header with a sort arrow,
// sorting by any column with a typed comparison, columns that hide and show again with their
// inserted width, and an optional action on double click.
//
// Rows and columns are addressed by index from 0, in the list's current order.
class CSkinListCtrl : public QTableView {
    Q_OBJECT

public:
    explicit CSkinListCtrl(QWidget* parent = nullptr);

    // Columns. nFormat is the alignment of the heading and the cells (left, right or centred).
    int InsertColumn(int nCol, const QString& strHeading, Qt::Alignment nFormat = Qt::AlignLeft,
                     int nWidth = -1);
    bool DeleteColumn(int nCol);
    int GetColumnCount() const { return m_pModel->GetColumnCount(); }
    int GetColumnWidth(int nCol) const;
    bool SetColumnWidth(int nCol, int nWidth);
    // Gives the column the width its heading (with the sort arrow) and its widest text need,
    // never less than nMinWidth; returns the width.
    int FitColumnWidth(int nCol, int nMinWidth);
    // The column that takes the width the other columns leave in the list, never less than
    // nMinWidth, whenever the list or another column changes width (-1: none).
    void SetFillColumn(int nCol, int nMinWidth);

    // Rows.
    int InsertItem(int nItem, const QString& strText);
    // Appends many rows in one step (row texts by column); returns the first new index.
    int AppendItems(const QList<QStringList>& rows);
    // Appends one row, texts by column in UTF-8 (with redraw off the views hear of it only
    // when it is switched on again).
    int AppendItemUtf8(std::initializer_list<QByteArrayView> texts) {
        return m_pModel->AppendItemUtf8(texts);
    }
    bool DeleteItem(int nItem);
    bool DeleteAllItems();
    int GetItemCount() const { return m_pModel->GetItemCount(); }
    bool SetItemText(int nItem, int nSubItem, const QString& strText);
    QString GetItemText(int nItem, int nSubItem) const;
    bool SetItemData(int nItem, quintptr data);
    quintptr GetItemData(int nItem) const;

    // Selection: one row at most.
    int GetSelectionMark() const;            // the selected row, or -1
    bool SetSelectionMark(int nItem);        // selects the row (-1 clears) and scrolls to it
    int HitTest(const QPoint& point) const;  // the row under a viewport point, or -1
    bool EnsureVisible(int nItem);

    // Off: rows appended from now on are shown together when it is switched on again, and the
    // list does not paint in between.
    void SetRedraw(bool bRedraw);
    // Extended styles: kListExGridLines, kListExFullRowSelect, kListExHeaderDragDrop,
    // kListExUnderlineHot.
    void SetExtendedStyle(unsigned nStyle);
    unsigned GetExtendedStyle() const { return m_nExtendedStyle; }

    // Sorting by the texts of a column; type 2 integer, 3 text without regard to case,
    // 4 date and time, 5 decimal. The same column again reverses the direction; another
    // column keeps it.
    void SortByColumn(int nCol, int nType);
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }

    void SetDblClickAction(int nAction) { m_nDblClickAction = nAction; }
    int GetDblClickAction() const { return m_nDblClickAction; }

    CSkinHeaderCtrl* GetHeaderCtrl() const { return m_wndHeader; }
    CSkinListModel* GetListModel() const { return m_pModel; }

Q_SIGNALS:
    // A click on a column's heading (the owner sorts by it).
    void ColumnClicked(int nCol);
    // A double click on a row while the double-click action is kDblClickPlayStation: the
    // selected row and its first column's text, the station code.
    void PlayStationRequested(int nItem, const QString& strStationSN);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter acts on the selected row as a double click does.
    void keyPressEvent(QKeyEvent* event) override;
    // Home and End go to the first and last row, as in a list (a table's go along the row).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // The viewport's new size (the list's, less a scroll bar that came or went).
    void resizeEvent(QResizeEvent* event) override;

private:
    // The double-click action on the selected row, if any; true when it was taken.
    bool RunDblClickAction();
    void FillWidth();

    CSkinListModel* m_pModel = nullptr;
    int m_nDblClickAction = -1;
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
    CSkinHeaderCtrl* m_wndHeader = nullptr;
    unsigned m_nExtendedStyle = 0;
    bool m_bRedraw = true;
    int m_nFillColumn = -1;
    int m_nFillMinWidth = 0;
};
