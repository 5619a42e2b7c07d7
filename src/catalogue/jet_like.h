#pragma once

#include <QString>

#include <memory>
#include <string_view>

// Jet's `like`: `*` any run of characters, `?` any one character, `#` any digit,
// `[abc]`/`[a-z]` one of a set, `[!abc]` one not in it; `%` and `_` match themselves.
// Letters compare without regard to case, for every script (Unicode case folding).
class CJetLikePattern {
public:
    explicit CJetLikePattern(const QString& pattern);
    ~CJetLikePattern();
    CJetLikePattern(const CJetLikePattern&) = delete;
    CJetLikePattern& operator=(const CJetLikePattern&) = delete;

    bool Matches(const QString& subject) const;
    // The subject as UTF-8 bytes (the engine's form); ASCII subjects take a fast path.
    bool MatchesUtf8(std::string_view subject) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

inline bool JetLike(const QString& subject, const QString& pattern) {
    return CJetLikePattern(pattern).Matches(subject);
}
