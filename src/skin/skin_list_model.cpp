/*
 * Keeps a table of texts column by column, each column a CListTextColumn with cached sort ranks,
 * plus an optional number per row, and presents it to Qt views as a flat table. m_nRows counts the
 * stored rows, while m_nPublished counts the rows the views have been told of. Rows appended
 * during a batch sit past m_nPublished until Publish announces them in one insertion; EndBatch
 * calls Publish, as does each change the views must see over all rows. Every edit to a column's
 * texts drops its ranks through TextsChanged, so SortItems recomputes them only after such a
 * change or for a new type.
 */
#include "skin/skin_list_model.h"

#include <QFontMetrics>

#include <algorithm>
#include <unordered_set>

#include "skin/skin_list_sort.h"

CSkinListModel::CSkinListModel(QObject* parent) : QAbstractTableModel(parent) {}

// An index past the end appends: with 3 columns, nCol 10 becomes 3. The new column gets m_nRows
// empty texts so that every column keeps exactly one text per row.
int CSkinListModel::InsertColumn(int nCol, const QString& strHeading, Qt::Alignment format) {
    if (nCol < 0) return -1;
    Publish();
    nCol = std::min(nCol, GetColumnCount());
    beginInsertColumns(QModelIndex(), nCol, nCol);
    Column column{strHeading, format, {}, {}, 0};
    column.texts.Resize(m_nRows);
    m_columns.insert(m_columns.begin() + nCol, std::move(column));
    endInsertColumns();
    return nCol;
}

bool CSkinListModel::DeleteColumn(int nCol) {
    if (nCol < 0 || nCol >= GetColumnCount()) return false;
    // Rows kept back by a batch are announced before the column goes, as InsertColumn does before
    // one is added.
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
    // A position past the end appends: with 5 rows, 9 becomes 5.
    nItem = std::min(nItem, m_nRows);
    // Inside an open batch, rows after the shown ones stay out of the views' sight.
    const bool bSilent = m_bBatching && nItem >= m_nPublished;
    // A visible insertion first publishes any kept-back rows, so that nItem lies within the rows
    // the views know and the signal's index matches the stored row.
    if (!bSilent) {
        Publish();
        beginInsertRows(QModelIndex(), nItem, nItem);
    }
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        // Only the first column takes strText; every other column gets an empty text for the new
        // row.
        m_columns[c].texts.Insert(nItem, c == 0 ? QStringView(strText) : QStringView());
        // Every later row shifts down by one, so the column's cached ranks no longer line up with
        // the rows and are dropped.
        m_columns[c].TextsChanged();
    }
    // Row data exists only once a non-zero value was set; when present, it gains a 0 at the same
    // place to stay one entry per row.
    if (!m_itemData.empty()) m_itemData.insert(m_itemData.begin() + nItem, 0);
    ++m_nRows;
    if (!bSilent) {
        // m_nPublished grows before endInsertRows so that rowCount already reports the new row
        // when the views react.
        ++m_nPublished;
        endInsertRows();
    }
    return nItem;
}

int CSkinListModel::AppendItems(const QList<QStringList>& rows) {
    const int nFirst = m_nRows;
    if (rows.isEmpty()) return nFirst;
    // Outside a batch the views already know every row, so the single insertion below covers
    // exactly the new rows from nFirst; inside one, nothing is signalled.
    if (!m_bBatching) Publish();
    for (Column& column : m_columns) {
        column.texts.Reserve(m_nRows + static_cast<int>(rows.size()));
        column.TextsChanged();
    }
    for (const QStringList& row : rows) {
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const qsizetype nText = static_cast<qsizetype>(c);
            // Texts beyond the column count are skipped, and missing ones are empty: a row of 1
            // text in a 3-column list gets two empty cells.
            m_columns[c].texts.Append(nText < row.size() ? QStringView(row[nText]) : QStringView());
        }
    }
    m_nRows += static_cast<int>(rows.size());
    if (!m_itemData.empty()) m_itemData.resize(static_cast<std::size_t>(m_nRows), 0);
    if (!m_bBatching) {
        // One insertion for all rows: the views lay themselves out once.
        beginInsertRows(QModelIndex(), nFirst, m_nRows - 1);
        m_nPublished = m_nRows;
        endInsertRows();
    }
    return nFirst;
}

int CSkinListModel::AppendItemUtf8(std::initializer_list<QByteArrayView> texts) {
    const int nItem = m_nRows;
    if (!m_bBatching) {
        Publish();
        beginInsertRows(QModelIndex(), nItem, nItem);
    }
    auto text = texts.begin();
    for (Column& column : m_columns) {
        // Texts pair with columns in order; once the list runs out, the remaining columns get
        // empty bytes, and extra texts are never read.
        column.texts.AppendUtf8(text != texts.end() ? *text++ : QByteArrayView());
        column.TextsChanged();
    }
    if (!m_itemData.empty()) m_itemData.push_back(0);
    ++m_nRows;
    if (!m_bBatching) {
        m_nPublished = m_nRows;
        endInsertRows();
    }
    return nItem;
}

bool CSkinListModel::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= m_nRows) return false;
    // A row past m_nPublished was never announced to the views, so removing it sends no signal.
    const bool bShown = IsPublished(nItem);
    if (bShown) beginRemoveRows(QModelIndex(), nItem, nItem);
    for (Column& column : m_columns) {
        column.texts.Erase(nItem);
        // The other rows keep their order: their keys stay valid.
        if (!column.ranks.empty()) column.ranks.erase(column.ranks.begin() + nItem);
    }
    if (!m_itemData.empty()) m_itemData.erase(m_itemData.begin() + nItem);
    --m_nRows;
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
        // Clearing also resets the column's text sharing and frees its byte block.
        column.texts.Clear();
        column.TextsChanged();
    }
    m_itemData = {};
    m_nRows = 0;
    m_nPublished = 0;
    if (bShown) endRemoveRows();
}

bool CSkinListModel::SetItemText(int nItem, int nSubItem, const QString& strText) {
    if (nItem < 0 || nItem >= m_nRows || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return false;
    }
    m_columns[nSubItem].texts.Set(nItem, strText);
    // The column's ranks are dropped because one of its texts changed; a row the views don't know
    // yet gets no dataChanged.
    m_columns[nSubItem].TextsChanged();
    if (IsPublished(nItem)) {
        const QModelIndex cell = index(nItem, nSubItem);
        Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
    }
    return true;
}

QString CSkinListModel::GetItemText(int nItem, int nSubItem) const {
    if (nItem < 0 || nItem >= m_nRows || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return QString();
    }
    return m_columns[nSubItem].texts.Text(nItem);
}

bool CSkinListModel::SetItemData(int nItem, quintptr data) {
    if (nItem < 0 || nItem >= m_nRows) return false;
    if (m_itemData.empty()) {
        // Setting 0 on a list without row data changes nothing, since missing data reads as 0; the
        // vector is allocated only for a non-zero value.
        if (data == 0) return true;
        m_itemData.resize(static_cast<std::size_t>(m_nRows), 0);
    }
    m_itemData[nItem] = data;
    return true;
}

quintptr CSkinListModel::GetItemData(int nItem) const {
    if (nItem < 0 || nItem >= m_nRows || m_itemData.empty()) return 0;
    return m_itemData[nItem];
}

void CSkinListModel::SortItems(int nCol, int nType, bool bAscending) {
    if (nCol < 0 || nCol >= GetColumnCount()) return;
    // Kept-back rows are published first, so the permutation and the persistent indexes cover
    // every stored row.
    Publish();
    Column& sorted = m_columns[nCol];
    // Ranks are reused only when computed for this type and one per row; otherwise the column's
    // texts are ranked anew.
    if (sorted.nRankType != nType || sorted.ranks.size() != std::size_t(m_nRows)) {
        sorted.ranks = ListSortRanks(sorted.texts, nType);
        sorted.nRankType = nType;
    }
    // order[i] is the old row that moves to place i.
    const std::vector<std::uint32_t> order = ListOrderByRanks(sorted.ranks, bAscending);

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    Permute(order);
    // The selection and the current row move with their rows.
    const QModelIndexList persistent = persistentIndexList();
    if (!persistent.isEmpty()) {
        // newRowOf inverts order: for order {2, 0, 1}, newRowOf becomes {1, 2, 0}, so an index on
        // old row 2 moves to row 0.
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

// Applies one order to texts, ranks and row data so that all per-row vectors stay aligned. Ranks
// are gathered like the texts instead of dropped, so a later sort on the same column and type
// reuses them.
void CSkinListModel::Permute(const std::vector<std::uint32_t>& order) {
    for (Column& column : m_columns) {
        column.texts.Permute(order);
        if (column.ranks.empty()) continue;
        std::vector<std::uint32_t> ranks(order.size());
        for (std::size_t nNew = 0; nNew < order.size(); ++nNew)
            ranks[nNew] = column.ranks[order[nNew]];
        column.ranks = std::move(ranks);
    }
    if (!m_itemData.empty()) {
        std::vector<quintptr> data(order.size());
        for (std::size_t nNew = 0; nNew < order.size(); ++nNew)
            data[nNew] = m_itemData[order[nNew]];
        m_itemData = std::move(data);
    }
}

int CSkinListModel::MaxTextWidth(int nCol, const QFontMetrics& metrics) const {
    if (nCol < 0 || nCol >= GetColumnCount()) return 0;
    const CListTextColumn& texts = m_columns[nCol].texts;
    std::unordered_set<std::uint64_t> measured;
    int nWidest = 0;
    for (int nRow = 0; nRow < texts.Size(); ++nRow) {
        // Rows sharing one stored text share its id, so a column that repeats a few values over
        // many rows measures only those few.
        if (!measured.insert(texts.TextId(nRow)).second) continue;
        nWidest = std::max(nWidest, metrics.horizontalAdvance(texts.Text(nRow)));
    }
    return nWidest;
}

void CSkinListModel::BeginBatch() {
    m_bBatching = true;
}

void CSkinListModel::EndBatch() {
    // Closes the batch and shows every row appended during it in one insertion.
    m_bBatching = false;
    Publish();
}

void CSkinListModel::Publish() {
    // With 100 rows shown and 250 stored, rows 100 to 249 are announced; when the views know every
    // row, no signal is sent.
    if (m_nPublished >= m_nRows) return;
    beginInsertRows(QModelIndex(), m_nPublished, m_nRows - 1);
    m_nPublished = m_nRows;
    endInsertRows();
}

int CSkinListModel::rowCount(const QModelIndex& parent) const {
    // Views see only the published rows; rows kept back by a batch stay out of sight until
    // Publish.
    return parent.isValid() ? 0 : m_nPublished;
}

int CSkinListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GetColumnCount();
}

QVariant CSkinListModel::data(const QModelIndex& index, int role) const {
    // Checks against m_nPublished, not m_nRows, to match rowCount.
    if (!index.isValid() || index.row() >= m_nPublished || index.column() >= GetColumnCount()) {
        return QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
            return m_columns[index.column()].texts.Text(index.row());
        case Qt::TextAlignmentRole:
            // Vertical centring is added to the column's horizontal alignment.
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
