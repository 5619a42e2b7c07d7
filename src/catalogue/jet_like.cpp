/*
 * Compiles a Jet like pattern once into a flat list of items, then matches subjects against it in
 * one forward scan that backtracks only to the latest star. The constructor case folds the pattern
 * first. Matches folds the subject to UCS-4, while MatchesUtf8 feeds pure ASCII bytes in directly
 * with ASCII folding. Both reach Impl::Match through an accessor lambda.
 */
#include "catalogue/jet_like.h"

#include <QList>

#include <utility>
#include <vector>

namespace {

enum class ItemKind { Char, AnyChar, Digit, Set, Star };

struct Item {
    ItemKind kind = ItemKind::Char;
    char32_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // for Set
};

// Lowers only A to Z, which is what Unicode case folding does for ASCII, so the byte path and the
// QString path agree on ASCII subjects.
char32_t FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? char32_t(c - 'A' + 'a') : char32_t(c);
}

std::vector<char32_t> FoldedUcs4(const QString& text) {
    const QList<uint> ucs = text.toCaseFolded().toUcs4();
    return std::vector<char32_t>(ucs.begin(), ucs.end());
}

bool ItemMatches(const Item& item, char32_t c) {
    switch (item.kind) {
        case ItemKind::Char:
            return item.ch == c;
        case ItemKind::AnyChar:
            return true;
        case ItemKind::Digit:
            return c >= U'0' && c <= U'9';
        case ItemKind::Set: {
            bool inside = false;
            for (const auto& [low, high] : item.ranges) {
                if (c >= low && c <= high) {
                    inside = true;
                    break;
                }
            }
            // The != flips the result for a negated set: "[!a-c]" against "b" gives true != true,
            // so no match.
            return inside != item.negated;
        }
        // Match handles stars itself and never passes one here.
        case ItemKind::Star:
            return false;
    }
    return false;
}

}  // namespace

struct CJetLikePattern::Impl {
    std::vector<Item> items;

    // Classic wildcard matching with backtracking to the last star: every other item eats
    // exactly one character, so this is linear in practice and never exponential.
    // `at(i)` gives the subject's i-th character, already folded.
    template <typename At>
    bool Match(size_t length, At at) const {
        size_t s = 0;
        size_t p = 0;
        // SIZE_MAX means no star seen yet; starSubject is where the latest star's run currently
        // ends.
        size_t starItem = SIZE_MAX;
        size_t starSubject = 0;
        const size_t count = items.size();
        while (s < length) {
            if (p < count && items[p].kind == ItemKind::Star) {
                starItem = p++;
                starSubject = s;
            } else if (p < count &&
                       (items[p].kind == ItemKind::Char ? items[p].ch == at(s)
                                                        : ItemMatches(items[p], at(s)))) {
                ++p;
                ++s;
            } else if (starItem != SIZE_MAX) {
                // A mismatch after a star lets that star eat one more character and retries the
                // items after it: "a*c" on "abbc" fails at each "b" until s reaches 3 and "c"
                // matches.
                p = starItem + 1;
                s = ++starSubject;
            } else {
                return false;
            }
        }
        while (p < count && items[p].kind == ItemKind::Star) ++p;
        // Trailing stars were skipped just above, so "ab*" matches "ab" while "ab?" does not.
        return p == count;
    }
};

CJetLikePattern::CJetLikePattern(const QString& pattern) : m_pImpl(std::make_unique<Impl>()) {
    const std::vector<char32_t> p = FoldedUcs4(pattern);
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Item item;
        if (c == U'*') {
            // Runs of stars collapse, so "a**b" is "a*b" with one backtrack point.
            if (!m_pImpl->items.empty() && m_pImpl->items.back().kind == ItemKind::Star) continue;
            item.kind = ItemKind::Star;
        } else if (c == U'?') {
            item.kind = ItemKind::AnyChar;
        } else if (c == U'#') {
            item.kind = ItemKind::Digit;
        } else if (c == U'[') {
            size_t close = i + 1;
            // "[]" and "[!]" are literal forms in Jet; a set ends at the first "]" after it.
            if (close < p.size() && p[close] == U'!') ++close;
            // A "]" right after "[" or "[!" is a member, not the close: "[]x]" is the set of "]"
            // and "x".
            if (close < p.size() && p[close] == U']') ++close;
            while (close < p.size() && p[close] != U']') ++close;
            if (close >= p.size()) {
                item.ch = c;  // no closing bracket: a literal "["
            } else {
                size_t k = i + 1;
                item.kind = ItemKind::Set;
                if (k < close && p[k] == U'!') {
                    item.negated = true;
                    ++k;
                }
                for (; k < close; ++k) {
                    // A "-" between two members makes an inclusive range; first or last it stays
                    // literal, so "[a-]" holds "a" and "-".
                    if (k + 2 < close && p[k + 1] == U'-') {
                        item.ranges.emplace_back(p[k], p[k + 2]);
                        k += 2;
                    } else {
                        item.ranges.emplace_back(p[k], p[k]);
                    }
                }
                i = close;
                if (item.ranges.empty() && !item.negated) continue;  // "[]": the empty text
            }
        } else {
            // Everything else, "%", "_" and a stray "]" included, matches itself.
            item.ch = c;
        }
        m_pImpl->items.push_back(std::move(item));
    }
}

CJetLikePattern::~CJetLikePattern() = default;

bool CJetLikePattern::Matches(const QString& subject) const {
    const std::vector<char32_t> s = FoldedUcs4(subject);
    return m_pImpl->Match(s.size(), [&s](size_t i) { return s[i]; });
}

// Any byte of 0x80 or more needs decoding and full Unicode folding, so it takes the QString path;
// otherwise each byte is one character, read in place without a copy.
bool CJetLikePattern::MatchesUtf8(std::string_view subject) const {
    bool ascii = true;
    for (const char c : subject) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        return Matches(QString::fromUtf8(subject.data(), qsizetype(subject.size())));
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(subject.data());
    return m_pImpl->Match(subject.size(), [bytes](size_t i) { return FoldAscii(bytes[i]); });
}
