#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "skin/skin_list_texts.h"

class QFontMetrics;

// The rows of a CSkinListCtrl: one text per cell and one number of the caller's per row,
// stored column by column in compact form (no object per cell), so that a million rows fill,
// sort and scroll at once. The views ask only for the cells they paint.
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
    // Appends one row, texts by column in UTF-8 (stored as they come; missing ones empty,
    // extra ones ignored); inside a batch it costs no signal.
    int AppendItemUtf8(std::initializer_list<QByteArrayView> texts);
    bool DeleteItem(int nItem);
    void DeleteAllItems();
    int GetItemCount() const { return m_nRows; }

    bool SetItemText(int nItem, int nSubItem, const QString& strText);
    QString GetItemText(int nItem, int nSubItem) const;
    bool SetItemData(int nItem, quintptr data);
    quintptr GetItemData(int nItem) const;

    // Reorders the rows by the texts of nCol compared as nType (2 integer, 3 text without
    // regard to case, 4 date and time, 5 decimal); rows that compare equal keep their order.
    // Selection and other persistent indexes follow their rows. The column's sort keys are
    // computed once and kept until its texts change, so sorting again costs one pass.
    void SortItems(int nCol, int nType, bool bAscending);

    // The widest of the column's texts in `metrics`, each distinct stored text measured once.
    int MaxTextWidth(int nCol, const QFontMetrics& metrics) const;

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
        CListTextColumn texts;             // one per row
        std::vector<std::uint32_t> ranks;  // sort keys of the texts, one per row, when valid
        int nRankType = 0;                 // the comparison they are for; 0 when not valid
        void TextsChanged() {
            ranks = {};
            nRankType = 0;
        }
    };

    bool IsPublished(int nItem) const { return nItem < m_nPublished; }
    void Permute(const std::vector<std::uint32_t>& order);

    std::vector<Column> m_columns;
    int m_nRows = 0;
    std::vector<quintptr> m_itemData;  // one per row once any is set, else empty (all 0)
    int m_nPublished = 0;              // rows the views know of
    bool m_bBatching = false;
};
