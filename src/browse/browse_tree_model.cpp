/*
 * Builds the browse tree from the catalogue: AddBranch appends a branch item, reads its cached
 * lookup table through EntriesOf and keeps only the entries one existence query reports. Leaves
 * come later from fetchMore or LoadLeaves, which run the node's station query and append
 * references to one shared leaf list. Each index carries an id that encodes its level and the
 * number needed to find its parent, so index, parent, rowCount and data answer straight from
 * vectors. A node whose query fails or yields nothing is marked rejected and removed by a queued
 * call that a generation count guards against Clear.
 */
#include "browse/browse_tree_model.h"

#include <QSet>

#include <utility>

#include "browse/browse_texts.h"
#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"

namespace {

// Item ids: 0 for a branch item, 1 + branch row for a node, kFirstLeafId + node number for a
// leaf. An item's id names what its parent is, so parent() needs no search.
constexpr quintptr kBranchId = 0;
constexpr quintptr kFirstNodeId = 1;
// Example with four branches: ids 1 to 4 are the nodes of branch rows 0 to 3, and the leaves of
// node number 7 carry id 12.
constexpr quintptr kFirstLeafId = kFirstNodeId + kAllBranches.size();

struct BranchDef {
    const char* title;
    const char* entriesWithStationsSql;
    const char* stationPrefix;
    const char* stationSuffix;
    bool codeKeys;  // entries are text codes placed between quotes, not numbers
};

constexpr BranchDef kBranchDefs[] = {
    {kBranchCountry, kSqlCountriesWithStations, kSqlCountryStationsPrefix,
     kSqlCountryStationsSuffix, false},
    {kBranchGenre, kSqlGenresWithStations, kSqlGenreStationsPrefix, kSqlGenreStationsSuffix, false},
    {kBranchLanguage, kSqlLanguagesWithStations, kSqlLanguageStationsPrefix,
     kSqlLanguageStationsSuffix, false},
    {kBranchType, kSqlTypesWithStations, kSqlTypeStationsPrefix, kSqlTypeStationsSuffix, true},
};

using LookupEntry = CBrowseTreeModel::LookupEntry;

// Pairs each id, as decimal text, with the name at the same position, reading names at every index
// of ids.
std::vector<LookupEntry> IdEntries(const IdNameTable& table) {
    std::vector<LookupEntry> entries;
    entries.reserve(table.ids.size());
    for (size_t i = 0; i < table.ids.size(); ++i) {
        entries.push_back({IntToString(table.ids[i]), table.names[i]});
    }
    return entries;
}

std::vector<LookupEntry> CodeEntries(const CodeNameTable& table) {
    std::vector<LookupEntry> entries;
    entries.reserve(table.codes.size());
    for (size_t i = 0; i < table.codes.size(); ++i) {
        entries.push_back({table.codes[i], table.names[i]});
    }
    return entries;
}

}  // namespace

// The branch's cached lookup entries in table order, or nothing when the table is not loaded.
std::optional<std::vector<CBrowseTreeModel::LookupEntry>> CBrowseTreeModel::EntriesOf(
    const CClientDBManager& catalogue, BrowseBranch branch) {
    const IdNameTable* ids = nullptr;
    // Type is the only branch keyed by text codes, so it returns inside the switch; the other
    // three share the id conversion below.
    switch (branch) {
        case BrowseBranch::Country:
            ids = catalogue.GetCountries();
            break;
        case BrowseBranch::Genre:
            ids = catalogue.GetGenres();
            break;
        case BrowseBranch::Language:
            ids = catalogue.GetLanguages();
            break;
        case BrowseBranch::Type:
            if (const CodeNameTable* types = catalogue.GetStationTypes()) {
                return CodeEntries(*types);
            }
            return std::nullopt;
    }
    if (!ids) return std::nullopt;
    return IdEntries(*ids);
}

namespace {

// The keys of the entries that have stations; empty after an engine error (shown).
QSet<QString> KeysWithStations(CClientDBManager& catalogue, const BranchDef& def) {
    QSet<QString> keys;
    auto recordset = catalogue.OpenQuery(QLatin1String(def.entriesWithStationsSql));
    // When no recordset is returned, no keys come back and the branch gets no nodes.
    if (!recordset) return keys;
    try {
        for (; !recordset->IsEOF(); recordset->MoveNext()) {
            const QVariant value = recordset->GetFieldValue(0);
            // Numeric keys pass through IntToString, the same conversion IdEntries uses, so the
            // set lookups in AddNodes match the entry keys.
            keys.insert(def.codeKeys ? value.toString() : IntToString(value.toInt()));
        }
        recordset->Close();
    } catch (const CDaoException& error) {
        catalogue.ShowDatabaseError(error);
        // Keys read before the error are dropped, so a failed pass leaves the branch empty rather
        // than half filled.
        keys.clear();
    }
    return keys;
}

}  // namespace

CBrowseTreeModel::CBrowseTreeModel(CClientDBManager& catalogue, QObject* parent)
    : QAbstractItemModel(parent), m_catalogue(catalogue) {}

CBrowseTreeModel::~CBrowseTreeModel() = default;

void CBrowseTreeModel::Clear() {
    beginResetModel();
    m_branches.clear();
    m_nodes.clear();
    m_leaves.clear();
    // Bumping the generation makes any removal still queued by LoadLeaves do nothing against the
    // new tree.
    ++m_nGeneration;
    endResetModel();
}

bool CBrowseTreeModel::AddBranch(BrowseBranch kind) {
    const int row = int(m_branches.size());
    beginInsertRows({}, row, row);
    // The branch item is shown before its lookup table is checked, so a missing table leaves a
    // title with no nodes.
    m_branches.push_back({QLatin1String(kBranchDefs[int(kind)].title), {}});
    endInsertRows();
    const auto entries = EntriesOf(m_catalogue, kind);
    if (!entries) return false;
    AddNodes(row, kind, *entries);
    return true;
}

void CBrowseTreeModel::AddNodes(int branchRow, BrowseBranch kind,
                                const std::vector<LookupEntry>& entries) {
    const BranchDef& def = kBranchDefs[int(kind)];
    const QSet<QString> keys = KeysWithStations(m_catalogue, def);
    std::vector<Node> nodes;
    for (const LookupEntry& entry : entries) {
        if (!keys.contains(entry.key)) continue;
        Node node;
        node.name = entry.name;
        // Code keys are quoted through SqlText; numeric ids go in as they are, e.g. country 12
        // gives the country prefix, 12, then the suffix.
        node.stationSql = QLatin1String(def.stationPrefix) +
                          (def.codeKeys ? SqlText(entry.key) : entry.key) +
                          QLatin1String(def.stationSuffix);
        node.branch = branchRow;
        nodes.push_back(std::move(node));
    }
    // Nothing matched, so no rows are inserted: beginInsertRows needs a last row of at least the
    // first.
    if (nodes.empty()) return;
    Branch& branch = m_branches[size_t(branchRow)];
    // All nodes go in as one insertion of rows 0 to n-1; the branch has no nodes yet, since
    // AddBranch has just created it.
    beginInsertRows(index(branchRow, 0), 0, int(nodes.size()) - 1);
    for (Node& node : nodes) {
        node.row = int(branch.nodes.size());
        // A node's number is its position in m_nodes, which stays fixed because m_nodes only grows
        // until Clear.
        branch.nodes.push_back(quint32(m_nodes.size()));
        m_nodes.push_back(std::move(node));
    }
    endInsertRows();
}

bool CBrowseTreeModel::LoadLeaves(const QModelIndex& item) {
    if (LevelOf(item) != Level::Node) return false;
    // A node item's id is 1 plus its branch row, so subtracting kFirstNodeId finds the branch and
    // the item's row picks the node number.
    const quint32 number = m_branches[item.internalId() - kFirstNodeId].nodes[size_t(item.row())];
    Node& node = m_nodes[number];
    if (node.loaded) return true;
    // A rejected node is never queried again, even before its queued removal runs.
    if (node.rejected) return false;
    std::vector<Station> stations;
    if (!ReadStations(node.stationSql, stations) || stations.empty()) {
        // As if the entry had no node: nothing to show under it.
        node.rejected = true;
        // The removal waits for the event loop instead of changing rows inside this call, which
        // may come from the view's fetchMore; a Clear in between makes the generations differ and
        // skips it.
        QMetaObject::invokeMethod(
            this,
            [this, number, generation = m_nGeneration] {
                if (generation == m_nGeneration) RemoveNode(number);
            },
            Qt::QueuedConnection);
        return false;
    }
    // The node's fields and stations are filled between the begin and end calls, as the model must
    // change while the insertion is open.
    beginInsertRows(item, 0, int(stations.size()) - 1);
    node.loaded = true;
    // Leaves are appended at the end of the list: a node loaded after nodes with 5 and 3 stations
    // gets firstLeaf 8.
    node.firstLeaf = quint32(m_leaves.size());
    for (quint32 row = 0; row < stations.size(); ++row) m_leaves.push_back({number, row});
    node.stations = std::move(stations);
    endInsertRows();
    return true;
}

bool CBrowseTreeModel::ReadStations(const QString& sql, std::vector<Station>& stations) {
    // The node's station query, narrowed to the two fields a leaf shows: the same rows in the
    // same order, without converting every field of every station.
    auto station = m_catalogue.OpenQuery(kSqlLeafFields + sql + kSqlLeafFieldsEnd);
    if (!station) return false;
    try {
        for (; !station->IsEOF(); station->MoveNext()) {
            // Each row gives the name and the code, decoded from UTF-8, in the order the query
            // returns them.
            stations.push_back({QString::fromUtf8(station->GetFieldUtf8(kLeafStationName)),
                                QString::fromUtf8(station->GetFieldUtf8(kLeafStationSN))});
        }
        station->Close();
    } catch (const CDaoException& error) {
        m_catalogue.ShowDatabaseError(error);
        // Stations pushed before the error stay in the vector, but the false result makes
        // LoadLeaves drop them.
        return false;
    }
    return true;
}

void CBrowseTreeModel::RemoveNode(quint32 number) {
    const Node& node = m_nodes[number];
    Branch& branch = m_branches[size_t(node.branch)];
    const int row = node.row;
    beginRemoveRows(index(node.branch, 0), row, row);
    // Later nodes move up one row, so their stored row, which parent() uses for leaf items, is
    // renumbered.
    branch.nodes.erase(branch.nodes.begin() + row);
    for (size_t i = size_t(row); i < branch.nodes.size(); ++i)
        m_nodes[branch.nodes[i]].row = int(i);
    endRemoveRows();
}

std::optional<quint32> CBrowseTreeModel::FindLeaf(const QModelIndex& item) const {
    if (LevelOf(item) != Level::Leaf) return std::nullopt;
    // A leaf's id gives its node number; the node's firstLeaf plus the leaf's row is its place in
    // the leaf list.
    return m_nodes[item.internalId() - kFirstLeafId].firstLeaf + quint32(item.row());
}

QModelIndex CBrowseTreeModel::LeafItem(quint32 leafIndex) const {
    if (leafIndex >= m_leaves.size()) return {};
    const LeafRef& leaf = m_leaves[leafIndex];
    return createIndex(int(leaf.row), 0, kFirstLeafId + leaf.node);
}

QString CBrowseTreeModel::LeafStationSN(quint32 leafIndex) const {
    if (leafIndex >= m_leaves.size()) return {};
    const LeafRef& leaf = m_leaves[leafIndex];
    return m_nodes[leaf.node].stations[leaf.row].stationSN;
}

CBrowseTreeModel::Level CBrowseTreeModel::LevelOf(const QModelIndex& item) const {
    if (!item.isValid()) return Level::Root;
    if (item.internalId() == kBranchId) return Level::Branch;
    // Ids from 1 up to kFirstLeafId - 1 are nodes; any id at or above it is a leaf.
    return item.internalId() < kFirstLeafId ? Level::Node : Level::Leaf;
}

QModelIndex CBrowseTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return {};
    switch (LevelOf(parent)) {
        case Level::Root:
            return createIndex(row, column, kBranchId);
        case Level::Branch:
            return createIndex(row, column, kFirstNodeId + quintptr(parent.row()));
        case Level::Node:
            // A leaf's id holds its node's number, not the node's row, so it stays right after
            // RemoveNode shifts rows.
            return createIndex(
                row, column,
                kFirstLeafId +
                    m_branches[parent.internalId() - kFirstNodeId].nodes[size_t(parent.row())]);
        case Level::Leaf:
            break;
    }
    return {};
}

QModelIndex CBrowseTreeModel::parent(const QModelIndex& child) const {
    switch (LevelOf(child)) {
        case Level::Root:
        case Level::Branch:
            return {};
        case Level::Node:
            return createIndex(int(child.internalId() - kFirstNodeId), 0, kBranchId);
        case Level::Leaf: {
            const Node& node = m_nodes[child.internalId() - kFirstLeafId];
            return createIndex(node.row, 0, kFirstNodeId + quintptr(node.branch));
        }
    }
    return {};
}

int CBrowseTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    switch (LevelOf(parent)) {
        case Level::Root:
            return int(m_branches.size());
        case Level::Branch:
            return int(m_branches[size_t(parent.row())].nodes.size());
        case Level::Node:
            return int(NodeAt(parent).stations.size());
        case Level::Leaf:
            break;
    }
    return 0;
}

int CBrowseTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool CBrowseTreeModel::hasChildren(const QModelIndex& parent) const {
    // A node exists only for an entry with stations, so it has leaves before they are read.
    if (LevelOf(parent) == Level::Node) return !NodeAt(parent).rejected;
    return rowCount(parent) > 0;
}

QVariant CBrowseTreeModel::data(const QModelIndex& item, int role) const {
    if (role != Qt::DisplayRole) return {};
    switch (LevelOf(item)) {
        case Level::Root:
            break;
        case Level::Branch:
            return m_branches[size_t(item.row())].title;
        case Level::Node:
            return NodeAt(item).name;
        case Level::Leaf:
            return m_nodes[item.internalId() - kFirstLeafId].stations[size_t(item.row())].name;
    }
    return {};
}

Qt::ItemFlags CBrowseTreeModel::flags(const QModelIndex& item) const {
    if (!item.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (LevelOf(item) == Level::Leaf) flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool CBrowseTreeModel::canFetchMore(const QModelIndex& parent) const {
    if (LevelOf(parent) != Level::Node) return false;
    const Node& node = NodeAt(parent);
    // True until the first load attempt, successful or not, so each node is fetched at most once.
    return !node.loaded && !node.rejected;
}

void CBrowseTreeModel::fetchMore(const QModelIndex& parent) {
    LoadLeaves(parent);
}

const CBrowseTreeModel::Node& CBrowseTreeModel::NodeAt(const QModelIndex& item) const {
    // Valid only for a node item: the id minus kFirstNodeId is the branch row, and the item's row
    // picks the node number.
    return m_nodes[m_branches[item.internalId() - kFirstNodeId].nodes[size_t(item.row())]];
}
