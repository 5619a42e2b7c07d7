/*
 * Stores a column's texts as UTF-8 appended to one byte block, each row holding only the start and
 * length of its text. Store encodes a QString view, taking a fast path for short ASCII texts, and
 * StoreBytes writes the bytes, first looking up short ones in m_shared so that repeats point at
 * one copy. Lookup counters decide after a trial whether sharing pays; once off, it stays off
 * until Clear. Erase, Set and Permute move or replace cells only, and never shrink the block.
 */
#include "skin/skin_list_texts.h"

#include <QByteArray>

#include <algorithm>

namespace {

// Texts up to this many bytes are looked up among the stored ones (no allocation for the key).
constexpr std::size_t kShortText = 15;
// At most this many distinct short texts are remembered per column; after kTrialLookups
// lookups a column that found fewer than one repeat in four stops looking.
constexpr std::size_t kMaxShared = 4096;
constexpr std::uint32_t kTrialLookups = 256;

}  // namespace

QString CListTextColumn::Text(int nRow) const {
    if (nRow < 0 || nRow >= Size()) return QString();
    const Cell cell = m_cells[static_cast<std::size_t>(nRow)];
    // An empty cell yields a null QString without decoding.
    if (cell.length == 0) return QString();
    return QString::fromUtf8(m_bytes.data() + cell.start, static_cast<qsizetype>(cell.length));
}

QByteArrayView CListTextColumn::Utf8(int nRow) const {
    if (nRow < 0 || nRow >= Size()) return {};
    const Cell cell = m_cells[static_cast<std::size_t>(nRow)];
    return QByteArrayView(m_bytes.data() + cell.start, static_cast<qsizetype>(cell.length));
}

std::uint64_t CListTextColumn::TextId(int nRow) const {
    const Cell cell = m_cells[static_cast<std::size_t>(nRow)];
    // Start in the high half, length in the low half: cells pointing at the same bytes get equal
    // ids, and every empty text gets 0.
    return (std::uint64_t(cell.start) << 32) | cell.length;
}

CListTextColumn::Cell CListTextColumn::Store(QStringView text) {
    if (text.isEmpty()) return {};
    // Station texts are mostly ASCII: encode those in place, others through Qt.
    char ascii[kShortText];
    const std::size_t nLength = static_cast<std::size_t>(text.size());
    // For ASCII the UTF-16 length equals the byte length; the loop copies while checking and stops
    // at the first non-ASCII character, which sends the text through toUtf8.
    if (nLength <= kShortText) {
        bool bAscii = true;
        for (std::size_t i = 0; i < nLength && bAscii; ++i) {
            const char16_t c = text[static_cast<qsizetype>(i)].unicode();
            bAscii = c < 0x80;
            ascii[i] = static_cast<char>(c);
        }
        if (bAscii) return StoreBytes(ascii, nLength);
    }
    const QByteArray utf8 = text.toUtf8();
    return StoreBytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

CListTextColumn::Cell CListTextColumn::StoreBytes(const char* data, std::size_t length) {
    // Only short texts are looked up, and only while sharing is still on.
    const bool bShort = m_bSharing && length <= kShortText;
    std::string key;
    if (bShort) {
        key.assign(data, length);
        ++m_nLookups;
        const auto found = m_shared.find(key);
        if (found != m_shared.end()) {
            ++m_nRepeats;
            return found->second;
        }
    }
    const Cell cell{static_cast<std::uint32_t>(m_bytes.size()), static_cast<std::uint32_t>(length)};
    m_bytes.insert(m_bytes.end(), data, data + length);
    if (bShort) {
        // After 256 lookups, fewer repeats than one in four turns sharing off and frees the map:
        // 50 repeats in 256 lookups is below 64.
        if (m_nLookups >= kTrialLookups && m_nRepeats * 4 < m_nLookups) {
            // Codes and the like: every text differs, looking costs more than it saves.
            m_bSharing = false;
            m_shared = {};
        } else if (m_shared.size() < kMaxShared) {
            m_shared.emplace(std::move(key), cell);
        }
    }
    return cell;
}

void CListTextColumn::Append(QStringView text) {
    m_cells.push_back(Store(text));
}

void CListTextColumn::AppendUtf8(QByteArrayView text) {
    m_cells.push_back(
        text.isEmpty() ? Cell{} : StoreBytes(text.data(), static_cast<std::size_t>(text.size())));
}

void CListTextColumn::Insert(int nRow, QStringView text) {
    // Positions outside the rows are clamped, so -1 inserts first and a large index appends.
    const int nAt = std::clamp(nRow, 0, Size());
    m_cells.insert(m_cells.begin() + nAt, Store(text));
}

void CListTextColumn::Set(int nRow, QStringView text) {
    if (nRow < 0 || nRow >= Size()) return;
    m_cells[static_cast<std::size_t>(nRow)] = Store(text);
}

void CListTextColumn::Erase(int nRow) {
    if (nRow < 0 || nRow >= Size()) return;
    m_cells.erase(m_cells.begin() + nRow);
}

void CListTextColumn::Resize(int nRows) {
    m_cells.resize(static_cast<std::size_t>(std::max(nRows, 0)));
}

void CListTextColumn::Clear() {
    m_bytes = {};
    m_cells = {};
    m_shared = {};
    // Sharing starts again with a fresh trial, since the new texts may repeat.
    m_bSharing = true;
    m_nLookups = 0;
    m_nRepeats = 0;
}

void CListTextColumn::Permute(const std::vector<std::uint32_t>& order) {
    std::vector<Cell> cells;
    cells.reserve(order.size());
    // Only cells move; each text's bytes stay where they are in the block.
    for (const std::uint32_t nOld : order) cells.push_back(m_cells[nOld]);
    m_cells = std::move(cells);
}
