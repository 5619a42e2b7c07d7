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

#include "skin/list_constants.h"

namespace {

bool IsCBlank(QChar ch) {
    const char16_t c = ch.unicode();
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

qsizetype SkipBlanks(const QString& strText) {
    qsizetype i = 0;
    while (i < strText.size() && IsCBlank(strText[i])) ++i;
    return i;
}

// Dense ranks of keys under less(a, b): sorts the indices once, then numbers the runs of
// equal keys.
template <typename Key, typename Less>
std::vector<std::uint32_t> RanksByKeys(const std::vector<Key>& keys, Less less) {
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0U);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return less(keys[a], keys[b]); });
    std::vector<std::uint32_t> ranks(keys.size());
    std::uint32_t nRank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && less(keys[order[i - 1]], keys[order[i]])) ++nRank;
        ranks[order[i]] = nRank;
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
        if (nValue < (kMin + nDigit) / 10) {
            bOverflow = true;
        } else {
            nValue = nValue * 10 - nDigit;
        }
    }
    if (bOverflow) return bNegative ? kMin : std::numeric_limits<std::int64_t>::max();
    if (bNegative) return nValue;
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
        const bool bTiny = nExponent >= 0 && number.indexOf('-', nExponent) > nExponent;
        dValue = bTiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        dValue = 0.0;
    }
    return bNegative ? -dValue : dValue;
}

std::optional<std::int64_t> ListTextToDateTime(const QString& strText) {
    const QString strTrimmed = strText.trimmed();
    if (strTrimmed.isEmpty()) return std::nullopt;
    const QLocale locale = QLocale::system();
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dateTime = locale.toDateTime(strTrimmed, format);
        if (dateTime.isValid()) return dateTime.toMSecsSinceEpoch();
    }
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate date = locale.toDate(strTrimmed, format);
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

std::vector<std::uint32_t> ListSortRanks(const std::function<QString(std::size_t)>& textAt,
                                         std::size_t nCount, int nType) {
    switch (nType) {
        case kSortInteger: {
            std::vector<std::int64_t> keys(nCount);
            for (std::size_t i = 0; i < nCount; ++i) keys[i] = ListTextToInteger(textAt(i));
            return RanksByKeys(keys, std::less<>());
        }
        case kSortText: {
            // Folded texts, led by their first four code units packed into one number: most
            // comparisons end there without reading the texts.
            struct TextKey {
                std::uint64_t prefix = 0;
                QString folded;
            };
            std::vector<TextKey> keys(nCount);
            for (std::size_t i = 0; i < nCount; ++i) {
                TextKey& key = keys[i];
                key.folded = textAt(i).toCaseFolded();
                for (qsizetype n = 0; n < 4; ++n) {
                    const std::uint64_t unit = n < key.folded.size() ? key.folded[n].unicode() : 0;
                    key.prefix = (key.prefix << 16) | unit;
                }
            }
            return RanksByKeys(keys, [](const TextKey& a, const TextKey& b) {
                if (a.prefix != b.prefix) return a.prefix < b.prefix;
                return a.folded < b.folded;
            });
        }
        case kSortDateTime: {
            // Parsing in the locale is slow: each distinct text is parsed once.
            QHash<QString, std::optional<std::int64_t>> parsed;
            std::vector<std::optional<std::int64_t>> keys(nCount);
            for (std::size_t i = 0; i < nCount; ++i) {
                const QString text = textAt(i);
                auto it = parsed.constFind(text);
                if (it == parsed.constEnd()) it = parsed.insert(text, ListTextToDateTime(text));
                keys[i] = *it;
            }
            // An empty optional orders before every value.
            return RanksByKeys(keys, std::less<>());
        }
        case kSortDecimal: {
            std::vector<double> keys(nCount);
            for (std::size_t i = 0; i < nCount; ++i) keys[i] = ListTextToDecimal(textAt(i));
            return RanksByKeys(keys, [](double a, double b) {
                if (std::isnan(a)) return !std::isnan(b);
                if (std::isnan(b)) return false;
                return a < b;
            });
        }
        default:
            return std::vector<std::uint32_t>(nCount, 0U);
    }
}

std::vector<std::uint32_t> ListOrderByRanks(const std::vector<std::uint32_t>& ranks,
                                            bool bAscending) {
    // A counting sort: one pass to count each rank, one to place the rows in their order.
    const std::uint32_t nTop = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
    std::vector<std::uint32_t> next(std::size_t(nTop) + 2, 0U);
    const auto bucket = [&](std::uint32_t nRank) { return bAscending ? nRank : nTop - nRank; };
    for (const std::uint32_t nRank : ranks) ++next[bucket(nRank) + 1];
    for (std::size_t b = 1; b < next.size(); ++b) next[b] += next[b - 1];
    std::vector<std::uint32_t> order(ranks.size());
    for (std::uint32_t nRow = 0; nRow < ranks.size(); ++nRow) {
        order[next[bucket(ranks[nRow])]++] = nRow;
    }
    return order;
}
