/*
 * Translates Jet-flavoured SQL into the engine's dialect and detects queries that can be changed.
 * Tokenize splits the text into contiguous tokens that cover every character, so the output is the
 * input with only #date# literals and the words true and false replaced. SingleTableOf reads the
 * significant tokens to find the one table of a plain "select * from" query. When one is found,
 * TranslateJetSql also builds a form with _rowid_ inserted after the first significant token, so
 * that the recordset can address rows. JetDateToStoredText turns date literals into quoted text in
 * the stored format.
 */
#include "catalogue/jet_dialect.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <vector>

#include "catalogue/catalogue_schema.h"
#include "catalogue/dao_exception.h"

namespace {

enum class TokenKind { Space, Comment, Word, Bracketed, Quoted, String, Number, Date, Punct };

struct Token {
    TokenKind kind;
    // Offset and length into the source text; tokens hold no copies.
    qsizetype begin;
    qsizetype length;
};

bool IsWordStart(QChar c) {
    // Characters at or above 0x80 count as word characters, so non-ASCII names stay one word.
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c.unicode() >= 0x80;
}

// Finds the closing character of a quoted run starting at `start` (the opening quote),
// where a doubled closing character stands for itself. Returns the index after the run.
qsizetype SkipQuoted(const QString& text, qsizetype start, QChar close) {
    qsizetype i = start + 1;
    while (i < text.size()) {
        if (text[i] == close) {
            // Doubling escapes ' " and ` but not ]: 'it''s' is one string, while [a]]b] ends at
            // the first ].
            if (i + 1 < text.size() && text[i + 1] == close && close != QLatin1Char(']')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();  // unterminated: the engine reports it
}

std::vector<Token> Tokenize(const QString& text) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        const QChar c = text[i];
        TokenKind kind = TokenKind::Punct;
        if (c.isSpace()) {
            while (i < n && text[i].isSpace()) ++i;
            kind = TokenKind::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n')) ++i;
            kind = TokenKind::Comment;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            // An unterminated block comment runs to the end of the text.
            i = end < 0 ? n : end + 2;
            kind = TokenKind::Comment;
        } else if (c == QLatin1Char('\'')) {
            i = SkipQuoted(text, i, QLatin1Char('\''));
            kind = TokenKind::String;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = SkipQuoted(text, i, c);
            kind = TokenKind::Quoted;
        } else if (c == QLatin1Char('[')) {
            i = SkipQuoted(text, i, QLatin1Char(']'));
            kind = TokenKind::Bracketed;
        } else if (c == QLatin1Char('#')) {
            const qsizetype end = text.indexOf(QLatin1Char('#'), i + 1);
            if (end > i) {
                i = end + 1;
                kind = TokenKind::Date;
            } else {
                // A '#' with no closing '#' becomes a one-character Punct token.
                ++i;
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && text[i + 1].isDigit())) {
            while (i < n && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('.'))) ++i;
            kind = TokenKind::Number;
        } else if (IsWordStart(c)) {
            while (i < n && IsWordChar(text[i])) ++i;
            kind = TokenKind::Word;
        } else {
            ++i;
        }
        tokens.push_back({kind, start, i - start});
    }
    return tokens;
}

bool WordIs(const QString& text, const Token& token, const char* word) {
    // Only Word tokens match, so [select] or "select" is never taken for the keyword.
    return token.kind == TokenKind::Word &&
           QStringView(text)
                   .mid(token.begin, token.length)
                   .compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString NameOf(const QString& text, const Token& token) {
    const QString raw = text.mid(token.begin, token.length);
    if (token.kind == TokenKind::Word) return raw;
    QString inner = raw.mid(1, raw.size() - 2);
    // Only quoted names unescape doubled quotes; bracketed names lose just their brackets.
    if (token.kind == TokenKind::Quoted) inner.replace(QString(2, raw[0]), QString(raw[0]));
    return inner;
}

bool IsSignificant(const Token& token) {
    return token.kind != TokenKind::Space && token.kind != TokenKind::Comment;
}

// The table of a plain "select * from <table> [where|order|group ...]" over one table.
QString SingleTableOf(const QString& text, const std::vector<Token>& tokens) {
    std::vector<const Token*> sig;
    for (const Token& token : tokens) {
        if (IsSignificant(token)) sig.push_back(&token);
    }
    // At least the four tokens "select", "*", "from" and the table are needed.
    if (sig.size() < 4) return {};
    if (!WordIs(text, *sig[0], "select")) return {};
    if (sig[1]->kind != TokenKind::Punct || text[sig[1]->begin] != QLatin1Char('*')) return {};
    if (!WordIs(text, *sig[2], "from")) return {};
    const Token& table = *sig[3];
    if (table.kind != TokenKind::Word && table.kind != TokenKind::Bracketed &&
        table.kind != TokenKind::Quoted) {
        return {};
    }
    // A fifth token must start a clause or be ';', so "select * from a join b" and "select * from
    // a, b" are rejected.
    if (sig.size() > 4) {
        const Token& next = *sig[4];
        const bool clause = WordIs(text, next, "where") || WordIs(text, next, "order") ||
                            WordIs(text, next, "group") || WordIs(text, next, "limit");
        const bool end = next.kind == TokenKind::Punct && text[next.begin] == QLatin1Char(';');
        if (!clause && !end) return {};
    }
    // A compound select changes the shape of the rows; keep such queries read-only.
    int depth = 0;
    // Depth lets a union inside parentheses, such as in a WHERE subquery, keep the set updatable.
    // A ';' followed by more tokens rejects the query.
    for (size_t k = 4; k < sig.size(); ++k) {
        const Token& token = *sig[k];
        if (token.kind == TokenKind::Punct) {
            if (text[token.begin] == QLatin1Char('(')) ++depth;
            if (text[token.begin] == QLatin1Char(')')) --depth;
            if (text[token.begin] == QLatin1Char(';') && k + 1 < sig.size()) return {};
        }
        if (depth == 0 && (WordIs(text, token, "union") || WordIs(text, token, "intersect") ||
                           WordIs(text, token, "except"))) {
            return {};
        }
    }
    return NameOf(text, table);
}

QString SqlStringLiteral(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

// Accepts year-month-day or month/day/year, either optionally followed by a time; any other body
// is read as a time alone on Jet's day zero. Returns empty text when any part is invalid.
QString JetDateToStoredText(const QString& literalBody) {
    static const QRegularExpression isoDate(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+(.*))?$"));
    static const QRegularExpression usDate(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(.*))?$"));
    static const QRegularExpression timeOfDay(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));

    const QString body = literalBody.trimmed();
    QDate date(1899, 12, 30);  // Jet's day zero, for a time-only literal
    QString timeText;
    if (auto m = isoDate.match(body); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        timeText = m.captured(4).trimmed();
    } else if (auto u = usDate.match(body); u.hasMatch()) {
        // The slash form is read month first.
        date = QDate(u.captured(3).toInt(), u.captured(1).toInt(), u.captured(2).toInt());
        timeText = u.captured(4).trimmed();
    } else {
        timeText = body;
    }
    if (!date.isValid()) return {};
    QTime time(0, 0, 0);
    if (!timeText.isEmpty()) {
        const auto t = timeOfDay.match(timeText);
        if (!t.hasMatch()) return {};
        int hour = t.captured(1).toInt();
        const QString half = t.captured(4).toLower();
        if (!half.isEmpty()) {
            if (hour < 1 || hour > 12) return {};
            // For example "1:05 pm" becomes 13:05 and "12:30 am" becomes 0:30; an hour outside 1
            // to 12 with am/pm is rejected.
            if (half == QLatin1String("pm") && hour != 12) hour += 12;
            if (half == QLatin1String("am") && hour == 12) hour = 0;
        }
        // Missing seconds capture empty text, which converts to 0.
        time = QTime(hour, t.captured(2).toInt(), t.captured(3).toInt());
        if (!time.isValid()) return {};
    }
    return QDateTime(date, time).toString(QLatin1String(kDateTimeFormat));
}

JetTranslation TranslateJetSql(const QString& jetSql) {
    const std::vector<Token> tokens = Tokenize(jetSql);
    JetTranslation result;
    result.table = SingleTableOf(jetSql, tokens);

    QString out;
    out.reserve(jetSql.size() + 16);
    // The output position right after the first significant token, where the row id column is
    // inserted.
    qsizetype rowIdInsertAt = -1;
    bool seenSelect = false;
    for (const Token& token : tokens) {
        const QStringView raw = QStringView(jetSql).mid(token.begin, token.length);
        if (token.kind == TokenKind::Date) {
            const QString body = raw.mid(1, raw.size() - 2).toString();
            const QString stored = JetDateToStoredText(body);
            if (stored.isEmpty()) {
                // An unreadable date literal fails the whole translation instead of reaching the
                // engine.
                throw CDaoException(QStringLiteral("Syntax error in date in query expression '%1'.")
                                        .arg(raw.toString()));
            }
            out += SqlStringLiteral(stored);
        } else if (WordIs(jetSql, token, "true")) {
            out += QLatin1Char('1');
        } else if (WordIs(jetSql, token, "false")) {
            out += QLatin1Char('0');
        } else {
            out += raw;
        }
        // Checked after appending, so the insertion point falls after the token itself.
        if (!seenSelect && IsSignificant(token)) {
            seenSelect = true;
            rowIdInsertAt = out.size();
        }
    }
    result.sql = out;
    if (!result.table.isEmpty() && rowIdInsertAt >= 0) {
        // "select * from T" becomes "select _rowid_, * from T", putting the row id in column 0.
        result.sqlWithRowId =
            out.left(rowIdInsertAt) + QLatin1String(" _rowid_,") + out.mid(rowIdInsertAt);
    } else {
        // Without an insertion point the query is treated as not updatable.
        result.table.clear();
    }
    return result;
}
