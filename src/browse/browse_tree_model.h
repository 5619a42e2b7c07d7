#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class CClientDBManager;

// The four top-level branches of the browse tree, in their order.
enum class BrowseBranch : int { Country = 0, Genre = 1, Language = 2, Type = 3 };
inline constexpr std::array<BrowseBranch, 4> kAllBranches{
    BrowseBranch::Country, BrowseBranch::Genre, BrowseBranch::Language, BrowseBranch::Type};

// Every station of the catalogue by country, genre, language and type: four branch items, under
// each one node per lookup entry (in the cached table's order) that has matching stations, and
// under a node one leaf per station in the order its query yields them. "By Type" lists
// soft-deleted stations too; the other branches do not.
//
// Which nodes exist is decided by one query per branch; a node's stations are read with the
// node's own station query the first time they are needed (the view expands the node, or
// LoadLeaves is called). Leaves are numbered in the order they are read, across all branches.
// When the engine rejects a node's station query, the engine's box has been shown and the node
// is taken out of the tree (at the next turn of the event loop).
class CBrowseTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // A cached lookup table's entry as a branch uses it.
    struct LookupEntry {
        QString key;  // decimal id or code, as the station query compares it
        QString name;
    };

    explicit CBrowseTreeModel(CClientDBManager& catalogue, QObject* parent = nullptr);
    ~CBrowseTreeModel() override;

    // Empties the tree and forgets every leaf.
    void Clear();
    // Appends the branch item and the nodes of the entries that have stations. False when the
    // branch's lookup table is not loaded (the branch item stays, with no nodes).
    bool AddBranch(BrowseBranch branch);

    // Reads the node's stations unless already read; false when its query was rejected.
    bool LoadLeaves(const QModelIndex& node);

    // The leaf index of an item, or nothing for a branch, a node or no item.
    std::optional<quint32> FindLeaf(const QModelIndex& item) const;
    QModelIndex LeafItem(quint32 leafIndex) const;
    QString LeafStationSN(quint32 leafIndex) const;
    quint32 LeafCount() const { return quint32(m_leaves.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& item) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Station {
        QString name;
        QString stationSN;
    };
    struct Node {
        QString name;
        QString stationSql;  // the query that yields the node's stations
        int branch = 0;
        int row = 0;  // its row under the branch
        bool loaded = false;
        bool rejected = false;
        quint32 firstLeaf = 0;  // leaf index of its first station, once loaded
        std::vector<Station> stations;
    };
    struct Branch {
        QString title;
        std::vector<quint32> nodes;  // node numbers, one per row
    };
    struct LeafRef {
        quint32 node;
        quint32 row;
    };
    enum class Level { Root, Branch, Node, Leaf };

    Level LevelOf(const QModelIndex& item) const;
    const Node& NodeAt(const QModelIndex& nodeItem) const;
    void AddNodes(int branchRow, BrowseBranch kind, const std::vector<LookupEntry>& entries);
    bool ReadStations(const QString& sql, std::vector<Station>& stations);
    void RemoveNode(quint32 number);
    static std::optional<std::vector<LookupEntry>> EntriesOf(const CClientDBManager& catalogue,
                                                             BrowseBranch branch);

    CClientDBManager& m_catalogue;
    std::vector<Branch> m_branches;
    std::vector<Node> m_nodes;  // never shrinks until Clear: items refer to nodes by number
    std::vector<LeafRef> m_leaves;
    quint64 m_nGeneration = 0;  // counts Clear calls, so a late removal cannot hit a new tree
};
