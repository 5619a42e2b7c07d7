#include "skin/skin_list_model.h"

#include <algorithm>

#include "skin/skin_list_sort.h"

CSkinListModel::CSkinListModel(QObject* parent) : QAbstractTableModel(parent) {}

int CSkinListModel::InsertColumn(int nCol, const QString& strHeading, Qt::Alignment format) {
    if (nCol < 0) return -1;
    Publish();
    nCol = std::min(nCol, GetColumnCount());
    beginInsertColumns(QModelIndex(), nCol, nCol);
    Column column{strHeading, format, std::vector<QString>(m_itemData.size())};
    m_columns.insert(m_columns.begin() + nCol, std::move(column));
    endInsertColumns();
    return nCol;
}

bool CSkinListModel::DeleteColumn(int nCol) {
    if (nCol < 0 || nCol >= GetColumnCount()) return false;
    Publish();
    beginRemoveColumns(QModelIndex(), nCol, nCol);
    m_columns.erase(m_columns.begin() + nCol);
    endRemoveColumns();
    return true;
}

QString CSkinListModel::GetColumnHeading(int nCol) const {
    if (nCol < 0 || nCol >= GetColumnCount()) return QString();
    return m_columns[nCol].heading;
}

Qt::Alignment CSkinListModel::GetColumnFormat(int nCol) const {
    if (nCol < 0 || nCol >= GetColumnCount()) return Qt::AlignLeft;
    return m_columns[nCol].format;
}

int CSkinListModel::InsertItem(int nItem, const QString& strText) {
    if (nItem < 0) return -1;
    const int nCount = GetItemCount();
    nItem = std::min(nItem, nCount);
    // Inside an open batch, rows after the shown ones stay out of the views' sight.
    const bool bSilent = m_bBatching && nItem >= m_nPublished;
    if (!bSilent) {
        Publish();
        beginInsertRows(QModelIndex(), nItem, nItem);
    }
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        auto& texts = m_columns[c].texts;
        texts.insert(texts.begin() + nItem, c == 0 ? strText : QString());
    }
    m_itemData.insert(m_itemData.begin() + nItem, 0);
    if (!bSilent) {
        ++m_nPublished;
        endInsertRows();
    }
    return nItem;
}

int CSkinListModel::AppendItems(const QList<QStringList>& rows) {
    const int nFirst = GetItemCount();
    if (rows.isEmpty()) return nFirst;
    if (!m_bBatching) Publish();
    const std::size_t nNewCount = m_itemData.size() + static_cast<std::size_t>(rows.size());
    for (Column& column : m_columns) column.texts.reserve(nNewCount);
    for (const QStringList& row : rows) {
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const qsizetype nText = static_cast<qsizetype>(c);
            m_columns[c].texts.push_back(nText < row.size() ? row[nText] : QString());
        }
    }
    m_itemData.resize(nNewCount, 0);
    if (!m_bBatching) {
        // One insertion for all rows: the views lay themselves out once.
        beginInsertRows(QModelIndex(), nFirst, GetItemCount() - 1);
        m_nPublished = GetItemCount();
        endInsertRows();
    }
    return nFirst;
}

bool CSkinListModel::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= GetItemCount()) return false;
    const bool bShown = IsPublished(nItem);
    if (bShown) beginRemoveRows(QModelIndex(), nItem, nItem);
    for (Column& column : m_columns) column.texts.erase(column.texts.begin() + nItem);
    m_itemData.erase(m_itemData.begin() + nItem);
    if (bShown) {
        --m_nPublished;
        endRemoveRows();
    }
    return true;
}

void CSkinListModel::DeleteAllItems() {
    // A removal of the shown rows, not a reset: the header keeps its columns as they are.
    const bool bShown = m_nPublished > 0;
    if (bShown) beginRemoveRows(QModelIndex(), 0, m_nPublished - 1);
    for (Column& column : m_columns) {
        column.texts.clear();
        column.texts.shrink_to_fit();
    }
    m_itemData.clear();
    m_itemData.shrink_to_fit();
    m_nPublished = 0;
    if (bShown) endRemoveRows();
}

bool CSkinListModel::SetItemText(int nItem, int nSubItem, const QString& strText) {
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return false;
    }
    m_columns[nSubItem].texts[nItem] = strText;
    if (IsPublished(nItem)) {
        const QModelIndex cell = index(nItem, nSubItem);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
    }
    return true;
}

QString CSkinListModel::GetItemText(int nItem, int nSubItem) const {
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return QString();
    }
    return m_columns[nSubItem].texts[nItem];
}

bool CSkinListModel::SetItemData(int nItem, quintptr data) {
    if (nItem < 0 || nItem >= GetItemCount()) return false;
    m_itemData[nItem] = data;
    return true;
}

quintptr CSkinListModel::GetItemData(int nItem) const {
    if (nItem < 0 || nItem >= GetItemCount()) return 0;
    return m_itemData[nItem];
}

void CSkinListModel::SortItems(int nCol, int nType, bool bAscending) {
    if (nCol < 0 || nCol >= GetColumnCount()) return;
    Publish();
    const std::vector<std::uint32_t> order =
        ListSortOrder(m_columns[nCol].texts, nType, bAscending);

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (Column& column : m_columns) {
        std::vector<QString> sorted;
        sorted.reserve(order.size());
        for (const std::uint32_t nOld : order) sorted.push_back(std::move(column.texts[nOld]));
        column.texts = std::move(sorted);
    }
    std::vector<quintptr> sortedData;
    sortedData.reserve(order.size());
    for (const std::uint32_t nOld : order) sortedData.push_back(m_itemData[nOld]);
    m_itemData = std::move(sortedData);

    // The selection and the current row move with their rows.
    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        std::vector<int> newRowOf(order.size());
        for (std::size_t nNew = 0; nNew < order.size(); ++nNew) {
            newRowOf[order[nNew]] = static_cast<int>(nNew);
        }
        QModelIndexList moved;
        moved.reserve(persistent.size());
        for (const QModelIndex& old : persistent) {
            moved.append(index(newRowOf[old.row()], old.column()));
        }
        changePersistentIndexList(persistent, moved);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CSkinListModel::BeginBatch() {
    m_bBatching = true;
}

void CSkinListModel::EndBatch() {
    m_bBatching = false;
    Publish();
}

void CSkinListModel::Publish() {
    const int nCount = GetItemCount();
    if (m_nPublished >= nCount) return;
    beginInsertRows(QModelIndex(), m_nPublished, nCount - 1);
    m_nPublished = nCount;
    endInsertRows();
}

int CSkinListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nPublished;
}

int CSkinListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GetColumnCount();
}

QVariant CSkinListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_nPublished || index.column() >= GetColumnCount()) {
        return QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
            return m_columns[index.column()].texts[index.row()];
        case Qt::TextAlignmentRole:
            return (m_columns[index.column()].format | Qt::AlignVCenter).toInt();
        default:
            return QVariant();
    }
}

QVariant CSkinListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= GetColumnCount()) {
        return QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
            return m_columns[section].heading;
        case Qt::TextAlignmentRole:
            return (m_columns[section].format | Qt::AlignVCenter).toInt();
        default:
            return QVariant();
    }
}

Qt::ItemFlags CSkinListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
