/*
 * Checks the catalogue's query-text layer against tables of example inputs. TranslateJetSql
 * rewrites Jet-style date and boolean literals and reports the single table of a plain select.
 * CJetLikePattern matches Jet LIKE patterns over both QString and UTF-8 input, and SqlText and
 * SqlLikeText turn typed text into SQL literals. Each test runs its cases through one function and
 * puts the failing input in the message. The last test feeds SqlLikeText's output back into
 * CJetLikePattern, so the quoting and the matcher are checked against each other.
 */
#include <gtest/gtest.h>

#include "catalogue/dao_exception.h"
#include "catalogue/jet_dialect.h"
#include "catalogue/jet_like.h"
#include "catalogue/sql_text.h"

namespace {

// One query as the program writes it, and the exact text the translation must give back; blanks
// are compared too, so translation must not reflow the query.
struct TranslationCase {
    const char* jet;
    const char* expected;
};

TEST(JetDialect, TranslatesLiteralsAndLeavesEverythingElseAsWritten) {
    const TranslationCase cases[] = {
        // The history condition, two blanks before where, no blank around "<".
        {"select * from history  where starttime<#2006-02-10 00:00:00#",
         "select * from history  where starttime<'2006-02-10 00:00:00'"},
        {"select * from station where ( isdeleted=FALSE ) ",
         "select * from station where ( isdeleted=0 ) "},
        {"select * from station where countryid=7  and isdeleted=FALSE",
         "select * from station where countryid=7  and isdeleted=0"},
        {"update station set IsDeleted=True where x=false",
         "update station set IsDeleted=1 where x=0"},
        // Inside quotes and brackets nothing changes, not even a doubled quote or a '#'.
        {"select * from station where stationname like '*O''Brien FALSE #1#*'",
         "select * from station where stationname like '*O''Brien FALSE #1#*'"},
        {"SELECT * FROM [Country]", "SELECT * FROM [Country]"},
        {"select [false] from t", "select [false] from t"},
        {"select falsehood, true_value from t", "select falsehood, true_value from t"},
        // Jet's other date forms.
        {"x=#2/9/2006#", "x='2006-02-09 00:00:00'"},
        {"x=#2006-2-9 7:05#", "x='2006-02-09 07:05:00'"},
        {"x=#12/31/1999 11:59:59 PM#", "x='1999-12-31 23:59:59'"},
    };
    // Only the sql member is compared here. Per the cases, a # date becomes quoted text with a
    // four-digit year, then month, day, hours, minutes and seconds. The slashed form is read month
    // first, single digits are padded, missing seconds become 00, and a PM hour gains 12, so 11 PM
    // comes out as 23. TRUE and FALSE in any case become 1 and 0, but only as whole words outside
    // quotes and brackets.
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateJetSql(QString::fromUtf8(c.jet)).sql, QString::fromUtf8(c.expected))
            << c.jet;
    }
}

TEST(JetDialect, MalformedDateIsAnEngineError) {
    // A month of 13, a word, and a day past the month's end must each throw CDaoException, so a
    // bad date fails the query instead of being compared as text.
    for (const char* sql : {"x=#2006-13-01#", "x=#tomorrow#", "x=#2006-02-30 00:00:00#"}) {
        EXPECT_THROW(TranslateJetSql(QString::fromUtf8(sql)), CDaoException) << sql;
    }
}

// The row id goes in right after the select keyword with one blank of its own, and the rest is
// kept as written, so both doubled blanks around the star survive. A bracketed table name is
// reported without its brackets, and a where clause does not stop a select from counting as
// single-table.
TEST(JetDialect, PlainSingleTableSelectsCarryTheRowId) {
    const JetTranslation plain = TranslateJetSql(QStringLiteral("select  *  from history"));
    EXPECT_EQ(plain.table, QStringLiteral("history"));
    EXPECT_EQ(plain.sqlWithRowId, QStringLiteral("select _rowid_,  *  from history"));
    EXPECT_EQ(TranslateJetSql(QStringLiteral("SELECT * FROM [Country]")).table,
              QStringLiteral("Country"));
    EXPECT_EQ(
        TranslateJetSql(QStringLiteral("select * from station where ( StationTypeSN='x' )")).table,
        QStringLiteral("station"));
    // Anything else is read-only: joins, lists, compound selects, expressions.
    for (const char* sql :
         {"select * from a, b", "select * from a join b on a.x=b.x", "select count(*) from station",
          "select stationsn from station", "select * from a where x=1 union select * from b"}) {
        // An empty table name marks these forms read-only: several tables, a join, an expression,
        // a column list or a union.
        EXPECT_TRUE(TranslateJetSql(QString::fromUtf8(sql)).table.isEmpty()) << sql;
    }
}

struct LikeCase {
    const char* subject;
    const char* pattern;
    bool matches;
};

// The cases fix the pattern language: * matches any run, ? one character and # one digit. [a-c] is
// a range, [!a-c] its complement, and a bracketed * is a literal star, while % and _ match only
// themselves. Letters fold case outside ASCII as well, accented and Greek alike, but accents are
// kept, so Schon does not match SCHÖN.
TEST(JetLike, WildcardsCaseFoldingAndLiteralPercent) {
    const LikeCase cases[] = {
        {"BBC World News", "*news*", true},
        {"BBC World News", "*NEWS", true},
        {"BBC World News", "news*", false},
        {"", "*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"Radio 4", "Radio #", true},
        {"Radio X", "Radio #", false},
        {"b", "[a-c]", true},
        {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},
        {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},
        // % and _ are ordinary characters in Jet.
        {"100% Musik", "*100%*", true},
        {"1000 Musik", "*100%*", false},
        {"a_b", "a_b", true},
        {"axb", "a_b", false},
        // Case folding beyond ASCII.
        {"TÉLÉ Québec", "*télé*", true},
        {"télé québec", "*TÉLÉ*QUÉBEC", true},
        {"ΑΘΗΝΑ 9.84", "*αθηνα*", true},
        {"Schön", "SCHÖN", true},
        {"Schon", "SCHÖN", false},
        {"Radio O'Brien", "*O'BRIEN*", true},
        // Stars do not backtrack exponentially.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c",
         false},
    };
    // Each case goes through both entry points, Matches on the QString and MatchesUtf8 on the
    // UTF-8 bytes of the same subject, and they must agree. The long run of a's ending in b,
    // against a pattern ending in c, must come back false without trying every way of splitting
    // the a's among the stars.
    for (const auto& c : cases) {
        const QString subject = QString::fromUtf8(c.subject);
        const CJetLikePattern pattern(QString::fromUtf8(c.pattern));
        EXPECT_EQ(pattern.Matches(subject), c.matches) << c.subject << " like " << c.pattern;
        const QByteArray utf8 = subject.toUtf8();
        EXPECT_EQ(pattern.MatchesUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))),
                  c.matches)
            << c.subject << " like " << c.pattern << " (UTF-8)";
    }
}

// Only the apostrophe is doubled, each one on its own, so two become four; double quotes and LIKE
// wildcards pass through untouched, and empty input gives empty output.
TEST(SqlText, DoublesSingleQuotesOnly) {
    EXPECT_EQ(SqlText(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
    EXPECT_EQ(SqlText(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(SqlText(QStringLiteral("plain \"text\" *")), QStringLiteral("plain \"text\" *"));
    EXPECT_EQ(SqlText(QString()), QString());
}

// SqlLikeText puts each *, ? and # and each opening [ in brackets so the matcher reads it
// literally, and it doubles apostrophes for the SQL literal. It leaves % and _ alone because the
// matcher already takes them literally.
TEST(SqlLikeText, TypedTextMatchesItselfAndNothingElse) {
    struct Case {
        const char* typed;
        const char* expectedPattern;
        const char* lookAlike;  // matched if the typed text were taken as a pattern
    };
    const Case cases[] = {
        {"C*", "C[*]", "Cable"},
        {"a?c", "a[?]c", "abc"},
        {"Radio #1", "Radio [#]1", "Radio 11"},
        {"[a-c]", "[[]a-c]", "b"},
        {"50%_off", "50%_off", "50% off"},
        {"O'Brien", "O''Brien", "O'brian"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString pattern = SqlLikeText(typed);
        EXPECT_EQ(pattern, QString::fromUtf8(c.expectedPattern));
        // The pattern as the engine reads it, once the quotes are undone.
        const CJetLikePattern like(QLatin1Char('*') + QString(pattern).replace("''", "'") +
                                   QLatin1Char('*'));
        EXPECT_TRUE(like.Matches(QStringLiteral("x ") + typed + QStringLiteral(" y"))) << c.typed;
        EXPECT_FALSE(like.Matches(QString::fromUtf8(c.lookAlike))) << c.typed;
    }
}

}  // namespace
