// Any text through the Jet dialect translator and the like matcher: no crash, no hang, and
// a pattern made of a subject's own letters (wildcards and brackets escaped) matches it.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "catalogue/dao_exception.h"
#include "catalogue/jet_dialect.h"
#include "catalogue/jet_like.h"

namespace {

// The subject as a pattern that matches exactly it: every special character in brackets.
QString LiteralPattern(const QString& subject) {
    QString pattern;
    for (const QChar c : subject) {
        if (c == '*' || c == '?' || c == '#' || c == '[')
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    try {
        TranslateJetSql(text);
    } catch (const CDaoException&) {
        // A malformed date literal is reported, as it should be.
    }
    // First half pattern, second half subject.
    const qsizetype half = bytes.size() / 2;
    const QString pattern = QString::fromUtf8(bytes.left(half));
    const QString subject = QString::fromUtf8(bytes.mid(half));
    const CJetLikePattern compiled(pattern);
    const bool asText = compiled.Matches(subject);
    const QByteArray utf8 = subject.toUtf8();
    if (compiled.MatchesUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))) != asText)
        __builtin_trap();
    if (!subject.contains(QLatin1Char(']')) && !JetLike(subject, LiteralPattern(subject)))
        __builtin_trap();
    return 0;
}
