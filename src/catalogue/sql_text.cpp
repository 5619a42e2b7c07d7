/*
 * Makes text safe to stand between single quotes in SQL: SqlText doubles each quote, and
 * SqlLikeText also brackets each like wildcard.
 */
#include "catalogue/sql_text.h"

QString SqlText(const QString& value) {
    if (!value.contains(QLatin1Char('\''))) return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return quoted;
}

QString SqlLikeText(const QString& value) {
    QString pattern;
    pattern.reserve(value.size() + 8);
    // Doubling quotes first is harmless here: a quote is no pattern character, so the bracketing
    // leaves each "''" intact.
    for (const QChar c : SqlText(value)) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('[')) {
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        } else {
            pattern += c;
        }
    }
    return pattern;
}
