// Any text through the Jet dialect translator and the like matcher: no crash, no hang; what
// the translator gives is accepted by the engine's parser over the catalogue's schema or
// refused with an ordinary error and a message (never a crash, a misuse or a resource error);
// and a pattern made of a subject's own letters (wildcards and brackets escaped) matches it.
#include <sqlcipher/sqlite3.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "catalogue/catalogue_schema.h"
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

// An engine with the catalogue's tables, made once. Statements are only prepared (parsed and
// planned), never run.
sqlite3* Engine() {
    static sqlite3* const engine = [] {
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK) __builtin_trap();
        for (const QString& statement : CatalogueSchemaStatements()) {
            if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
                __builtin_trap();
            }
        }
        return db;
    }();
    return engine;
}

// Every statement of the text, one after the other, as the engine reads them.
void CheckWithTheEngine(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    const char* next = utf8.constData();
    while (next != nullptr && *next != '\0') {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(Engine(), next, -1, &statement, &tail);
        sqlite3_finalize(statement);
        if (rc == SQLITE_ERROR) {
            if (*sqlite3_errmsg(Engine()) == '\0') __builtin_trap();
            return;  // refused, with the engine's reason
        }
        if (rc != SQLITE_OK) __builtin_trap();
        if (tail == next) return;
        next = tail;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    try {
        const JetTranslation translated = TranslateJetSql(text);
        CheckWithTheEngine(translated.sql);
        if (!translated.sqlWithRowId.isEmpty()) CheckWithTheEngine(translated.sqlWithRowId);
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
