#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The texts of one list column, compact: UTF-8 in one growing block and a (start, length)
// pair per row, no object per cell. A million rows of station names take a few dozen
// megabytes, and reordering the rows moves only the pairs.
//
// Short texts that repeat (country names, "128Kbps") are stored once; a column whose short
// texts turn out to be all different (station codes) stops looking for repeats.
// A replaced text stays in the block until the column is cleared: replacing is rare (single
// cells), filling and sorting are the common cases.
class CListTextColumn {
public:
    int Size() const { return static_cast<int>(m_cells.size()); }
    QString Text(int nRow) const;
    QByteArrayView Utf8(int nRow) const;
    // Rows that share one stored text share this id; rows with different texts never do.
    std::uint64_t TextId(int nRow) const;

    void Append(QStringView text);
    void AppendUtf8(QByteArrayView text);
    void Insert(int nRow, QStringView text);
    void Set(int nRow, QStringView text);
    void Erase(int nRow);
    // Adds empty rows at the end, or drops rows from the end.
    void Resize(int nRows);
    // Forgets every row and frees the memory.
    void Clear();
    void Reserve(int nRows) { m_cells.reserve(static_cast<std::size_t>(nRows)); }
    // Reorders the rows: new row i is old row order[i].
    void Permute(const std::vector<std::uint32_t>& order);

private:
    struct Cell {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };
    Cell Store(QStringView text);
    Cell StoreBytes(const char* data, std::size_t length);

    std::vector<char> m_bytes;
    std::vector<Cell> m_cells;
    // Short texts stored once, by their bytes; bounded, and given up when it finds no repeats.
    std::unordered_map<std::string, Cell> m_shared;
    bool m_bSharing = true;
    std::uint32_t m_nLookups = 0;
    std::uint32_t m_nRepeats = 0;
};
