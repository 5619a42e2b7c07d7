#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The rows of a CSkinListCtrl: one text per cell and one number of the caller's per row,
// stored column by column (no object per cell), so that a hundred thousand rows insert, sort
// and scroll at once.
//
// Rows are addressed by their index in the list order, from 0. While a batch is open
// (BeginBatch), rows appended at the end are kept back from the attached views and shown
// together by EndBatch, in one insertion.
class CSkinListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CSkinListModel(QObject* parent = nullptr);

    // Columns.
    int InsertColumn(int nCol, const QString& strHeading, Qt::Alignment format);
    bool DeleteColumn(int nCol);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    QString GetColumnHeading(int nCol) const;
    Qt::Alignment GetColumnFormat(int nCol) const;

    // Rows. InsertItem clamps the index to [0, count] and returns where the row went.
    int InsertItem(int nItem, const QString& strText);
    // Appends whole rows (missing texts are empty, extra ones ignored); returns the index of
    // the first appended row.
    int AppendItems(const QList<QStringList>& rows);
    bool DeleteItem(int nItem);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_itemData.size()); }

    bool SetItemText(int nItem, int nSubItem, const QString& strText);
    QString GetItemText(int nItem, int nSubItem) const;
    bool SetItemData(int nItem, quintptr data);
    quintptr GetItemData(int nItem) const;

    // Reorders the rows by the texts of nCol compared as nType (2 integer, 3 text without
    // regard to case, 4 date and time, 5 decimal); rows that compare equal keep their order.
    // Selection and other persistent indexes follow their rows.
    void SortItems(int nCol, int nType, bool bAscending);

    void BeginBatch();
    void EndBatch();
    // Shows the rows kept back by an open batch to the views; the batch stays open.
    void Publish();
    bool IsBatching() const { return m_bBatching; }

    // QAbstractTableModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Column {
        QString heading;
        Qt::Alignment format;
        std::vector<QString> texts;  // one per row
    };

    bool IsPublished(int nItem) const { return nItem < m_nPublished; }

    std::vector<Column> m_columns;
    std::vector<quintptr> m_itemData;  // one per row; its size is the row count
    int m_nPublished = 0;              // rows the views know of
    bool m_bBatching = false;
};
