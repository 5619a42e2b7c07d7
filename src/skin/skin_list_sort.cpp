/*
 * Turns a column's texts into sort keys and then into a stable row order. ListTextToInteger,
 * ListTextToDecimal and ListTextToDateTime read the leading value of a text. ListSortRanks maps
 * each row to a key of the chosen type and passes the keys to RanksByKeys, which sorts them once
 * and gives equal keys equal dense ranks. ListOrderByRanks turns those ranks into an order by a
 * counting sort, with no further comparisons, so cached ranks can be sorted either way in one
 * pass.
 */
#include "skin/skin_list_sort.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

#include "skin/list_constants.h"
#include "skin/skin_list_texts.h"

namespace {

// The six ASCII whitespace characters that isspace accepts in the C locale; other Unicode spaces
// count as text.
bool IsCBlank(QChar ch) {
    const char16_t c = ch.unicode();
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

qsizetype SkipBlanks(const QString& strText) {
    qsizetype i = 0;
    while (i < strText.size() && IsCBlank(strText[i])) ++i;
    return i;
}

// Dense ranks of the keys keyAt(0..nCount-1) under less(a, b): sorts the keys once, each
// beside its row (the keys themselves move, so comparisons read neighbouring memory), then
// numbers the runs of equal keys.
template <typename KeyAt, typename Less>
std::vector<std::uint32_t> RanksByKeys(std::size_t nCount, KeyAt keyAt, Less less) {
    using Key = decltype(keyAt(std::size_t(0)));
    std::vector<std::pair<Key, std::uint32_t>> sorted;
    sorted.reserve(nCount);
    for (std::uint32_t nRow = 0; nRow < nCount; ++nRow) sorted.emplace_back(keyAt(nRow), nRow);
    // std::sort is not stable, but that does no harm here: rows with equal keys get the same rank
    // whatever their order.
    std::sort(sorted.begin(), sorted.end(),
              [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<std::uint32_t> ranks(nCount);
    std::uint32_t nRank = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // A new rank starts only where the previous key is strictly less: keys 5, 5, 9 give ranks
        // 0, 0, 1, so the top rank is at most nCount - 1.
        if (i > 0 && less(sorted[i - 1].first, sorted[i].first)) ++nRank;
        ranks[sorted[i].second] = nRank;
    }
    return ranks;
}

}  // namespace

std::int64_t ListTextToInteger(const QString& strText) {
    qsizetype i = SkipBlanks(strText);
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'+' || strText[i] == u'-')) {
        bNegative = strText[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the lowest value fits too.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t nValue = 0;
    bool bOverflow = false;
    for (; i < strText.size(); ++i) {
        const char16_t c = strText[i].unicode();
        if (c < u'0' || c > u'9') break;
        const int nDigit = c - u'0';
        // Tests that nValue * 10 - nDigit stays at or above kMin; after an overflow the remaining
        // digits are still read but change nothing.
        if (nValue < (kMin + nDigit) / 10) {
            bOverflow = true;
        } else {
            nValue = nValue * 10 - nDigit;
        }
    }
    if (bOverflow) return bNegative ? kMin : std::numeric_limits<std::int64_t>::max();
    if (bNegative) return nValue;
    // A positive text that reached kMin, such as 9223372036854775808, cannot be negated and
    // saturates to the largest value.
    return nValue == kMin ? std::numeric_limits<std::int64_t>::max() : -nValue;
}

double ListTextToDecimal(const QString& strText) {
    qsizetype i = SkipBlanks(strText);
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'+' || strText[i] == u'-')) {
        bNegative = strText[i] == u'-';
        ++i;
    }
    // Only the ASCII prefix can belong to the number.
    constexpr qsizetype kMaxNumberLength = 400;
    QByteArray digits;
    // At most 400 ASCII characters after the sign are kept; from_chars then stops at the first one
    // that is not part of the number, so "2.5 Mbps" yields 2.5.
    for (; i < strText.size() && strText[i].unicode() < 0x80 && digits.size() < kMaxNumberLength;
         ++i) {
        digits.append(static_cast<char>(strText[i].unicode()));
    }
    double dValue = 0.0;
    const auto result =
        std::from_chars(digits.constData(), digits.constData() + digits.size(), dValue);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small gives zero, as atof does.
        const QByteArray number = digits.left(result.ptr - digits.constData()).toLower();
        const qsizetype nExponent = number.indexOf('e');
        // The sign after the exponent marker tells the two apart: "1e-999" gives 0, "1e999" gives
        // infinity.
        const bool bTiny = nExponent >= 0 && number.indexOf('-', nExponent) > nExponent;
        dValue = bTiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        // Any other failure, such as text with no digits, reads as 0.
        dValue = 0.0;
    }
    return bNegative ? -dValue : dValue;
}

std::optional<std::int64_t> ListTextToDateTime(const QString& strText) {
    const QString strTrimmed = strText.trimmed();
    if (strTrimmed.isEmpty()) return std::nullopt;
    // The system locale's forms are tried before the ISO ones, date and time before a date alone;
    // the first that parses wins.
    const QLocale locale = QLocale::system();
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dateTime = locale.toDateTime(strTrimmed, format);
        if (dateTime.isValid()) return dateTime.toMSecsSinceEpoch();
    }
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate date = locale.toDate(strTrimmed, format);
        // A date alone counts as the start of that day in local time.
        if (date.isValid()) return date.startOfDay().toMSecsSinceEpoch();
    }
    QDateTime dateTime = QDateTime::fromString(strTrimmed, Qt::ISODate);
    if (!dateTime.isValid()) {
        dateTime = QDateTime::fromString(strTrimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (dateTime.isValid()) return dateTime.toMSecsSinceEpoch();
    const QDate date = QDate::fromString(strTrimmed, Qt::ISODate);
    if (date.isValid()) return date.startOfDay().toMSecsSinceEpoch();
    return std::nullopt;
}

std::vector<std::uint32_t> ListSortRanks(const CListTextColumn& texts, int nType) {
    const std::size_t nCount = static_cast<std::size_t>(texts.Size());
    // Each call decodes the row's UTF-8 into a new QString.
    const auto textAt = [&texts](std::size_t i) { return texts.Text(static_cast<int>(i)); };
    switch (nType) {
        case kSortInteger:
            return RanksByKeys(
                nCount, [&](std::size_t i) { return ListTextToInteger(textAt(i)); }, std::less<>());
        case kSortText: {
            // The folded texts in UTF-8 in one block, compared bytewise (the order of their
            // characters), each led by its first sixteen bytes packed into two numbers: most
            // comparisons end there without reading the texts.
            struct TextKey {
                std::uint64_t head[2] = {0, 0};
                std::size_t start = 0;
                std::size_t length = 0;
            };
            std::string folded;
            std::size_t nBytes = 0;
            // Summing the UTF-8 sizes lets the folded block be allocated once; non-ASCII folding
            // can still change the length.
            for (std::size_t i = 0; i < nCount; ++i) nBytes += texts.Utf8(int(i)).size();
            folded.reserve(nBytes);
            const auto keyAt = [&](std::size_t i) {
                const QByteArrayView text = texts.Utf8(static_cast<int>(i));
                TextKey key;
                key.start = folded.size();
                // Pure-ASCII texts fold by lowering A to Z directly; any other text goes through
                // Qt's Unicode case folding.
                if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0; })) {
                    for (const char c : text) folded += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
                } else {
                    folded += QString::fromUtf8(text).toCaseFolded().toStdString();
                }
                key.length = folded.size() - key.start;
                // The first sixteen bytes are packed big-endian and shorter texts are padded with
                // zero, so the numbers compare like those bytes: "ab" gives head[0] =
                // 0x6162000000000000.
                for (std::size_t n = 0; n < 16; ++n) {
                    const auto byte = n < key.length ? std::uint8_t(folded[key.start + n]) : 0U;
                    key.head[n / 8] = (key.head[n / 8] << 8) | byte;
                }
                return key;
            };
            // Equal heads fall back to the full folded bytes, which settles texts that differ
            // after byte sixteen or only in length.
            return RanksByKeys(nCount, keyAt, [&folded](const TextKey& a, const TextKey& b) {
                if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
                if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
                const std::string_view all(folded);
                return all.substr(a.start, a.length) < all.substr(b.start, b.length);
            });
        }
        case kSortDateTime: {
            // Parsing in the locale is slow: each distinct text is parsed once.
            QHash<QString, std::optional<std::int64_t>> parsed;
            const auto keyAt = [&](std::size_t i) {
                const QString text = textAt(i);
                auto it = parsed.constFind(text);
                if (it == parsed.constEnd()) it = parsed.insert(text, ListTextToDateTime(text));
                return *it;
            };
            // An empty optional orders before every value.
            return RanksByKeys(nCount, keyAt, std::less<>());
        }
        case kSortDecimal:
            return RanksByKeys(
                nCount, [&](std::size_t i) { return ListTextToDecimal(textAt(i)); },
                [](double a, double b) {
                    // NaN orders before every number and equal to any other NaN, which keeps the
                    // comparison a strict weak order for std::sort.
                    if (std::isnan(a)) return !std::isnan(b);
                    if (std::isnan(b)) return false;
                    return a < b;
                });
        default:
            // Every row gets rank 0, so the stable order leaves the rows where they are.
            return std::vector<std::uint32_t>(nCount, 0U);
    }
}

std::vector<std::uint32_t> ListOrderByRanks(const std::vector<std::uint32_t>& ranks,
                                            bool bAscending) {
    // A counting sort: one pass to count each rank, one to place the rows in their order.
    const std::uint32_t nTop = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
    // One slot per rank plus one: counts go into next[b + 1], and the running sum makes next[b]
    // the first place of bucket b. Ranks {1, 0, 1} give next {0, 1, 3} and ascending order {1, 0,
    // 2}.
    std::vector<std::uint32_t> next(std::size_t(nTop) + 2, 0U);
    // Descending mirrors each rank to nTop - rank instead of reversing the result, so rows of
    // equal rank still keep their order.
    const auto bucket = [&](std::uint32_t nRank) { return bAscending ? nRank : nTop - nRank; };
    for (const std::uint32_t nRank : ranks) ++next[bucket(nRank) + 1];
    for (std::size_t b = 1; b < next.size(); ++b) next[b] += next[b - 1];
    std::vector<std::uint32_t> order(ranks.size());
    for (std::uint32_t nRow = 0; nRow < ranks.size(); ++nRow) {
        // Rows are placed in their current order, which makes the sort stable within each bucket.
        order[next[bucket(ranks[nRow])]++] = nRow;
    }
    return order;
}
