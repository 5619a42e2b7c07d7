/*
 * Converts values between the engine's columns and parameters and the Qt types the recordsets use.
 * Reading goes through ReadColumnValue, which maps a column by its field type, or by the engine's
 * storage class for expressions without a declared type. Date/Time text is parsed by
 * ParseStoredDate, which tries a fast fixed-form reader before the slower general parsers. Writing
 * goes through BindValue, which sends dates as kDateTimeFormat text, text as UTF-8 and every other
 * field as a 64-bit integer. SameValue decides whether an edited field changed, and IsPlainTable
 * tells whether a table has row ids.
 */
#include "catalogue/engine_values.h"

#include "catalogue/dao_exception.h"

// Doubling each embedded quote keeps the name a single identifier: a"b becomes "a""b".
QString QuotedName(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QVariant EmptyValue(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return QVariant(QString());
        case FieldType::Long:
        case FieldType::Flag:
            return QVariant(qint32(0));
        case FieldType::Integer:
            // fromValue keeps the variant's type as a 16-bit integer, where the plain constructor
            // would promote the value to int.
            return QVariant::fromValue(qint16(0));
        case FieldType::DateTime:
            return QVariant(QDateTime());
    }
    // Reached only for a value outside the enumerators; the caller gets an invalid QVariant.
    return {};
}

namespace {

// The number written by `count` digits at `from`, or -1.
int DigitsAt(const QString& text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        // Any character that is not a decimal digit gives -1, which later makes the QDate or QTime
        // invalid. For example "0042" read from 0 with count 4 gives 42.
        const int digit = text[i].digitValue();
        if (digit < 0 || digit > 9) return -1;
        value = value * 10 + digit;
    }
    return value;
}

// The stored form "yyyy-MM-dd HH:mm:ss" read directly, or an invalid value. The general
// parser converts local times several times per value, which made reading a few thousand
// history rows take a tenth of a second.
QDateTime ParseFixedDate(const QString& text) {
    // The five separators are checked at positions 4, 7, 10, 13 and 16 of a 19-character text.
    static const QString separators = QStringLiteral("-- ::");
    static constexpr qsizetype kSeparatorAt[] = {4, 7, 10, 13, 16};
    if (text.size() != 19) return {};
    for (qsizetype i = 0; i < separators.size(); ++i) {
        if (text[kSeparatorAt[i]] != separators[i]) return {};
    }
    const QDate date(DigitsAt(text, 0, 4), DigitsAt(text, 5, 2), DigitsAt(text, 8, 2));
    const QTime time(DigitsAt(text, 11, 2), DigitsAt(text, 14, 2), DigitsAt(text, 17, 2));
    // A -1 from DigitsAt, or an out-of-range part such as month 13, lands here and sends
    // ParseStoredDate on to its fallback parsers.
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

}  // namespace

QDateTime ParseStoredDate(const QString& text) {
    // The parsers run from the cheapest to the most lenient; the first valid result wins, and text
    // none of them accepts (including empty text) gives an invalid date-time.
    QDateTime value = ParseFixedDate(text);
    if (!value.isValid()) value = QDateTime::fromString(text, QLatin1String(kDateTimeFormat));
    if (!value.isValid()) value = QDateTime::fromString(text, Qt::ISODate);
    if (!value.isValid()) {
        const QDate date = QDate::fromString(text, QLatin1String("yyyy-MM-dd"));
        if (date.isValid()) value = QDateTime(date, QTime(0, 0));
    }
    return value;
}

void BindValue(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value,
               FieldType type) {
    int rc = SQLITE_OK;
    // A null check comes first, so a null of any type binds NULL whatever the field type.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else if (type == FieldType::DateTime || value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        if (!when.isValid()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            const QByteArray text = when.toString(QLatin1String(kDateTimeFormat)).toUtf8();
            rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
        }
    } else if (type == FieldType::Text) {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(statement, index, text.constData(), int(text.size()),
                               SQLITE_TRANSIENT);
    } else {
        bool ok = false;
        // Long, Flag and Integer fields take any variant that converts to a number, such as the
        // text "12"; text like "abc" throws.
        const qlonglong number = value.toLongLong(&ok);
        if (!ok) {
            throw CDaoException(QStringLiteral("Data type conversion error: '%1' is no number.")
                                    .arg(value.toString()));
        }
        rc = sqlite3_bind_int64(statement, index, number);
    }
    if (rc != SQLITE_OK) ThrowEngineError(db, rc);
}

bool SameValue(const QVariant& a, const QVariant& b) {
    // Two invalid values count as equal. Values of different types are compared as text, so
    // qint32(5) and the string "5" count as unchanged.
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    if (a.metaType() == b.metaType()) return a == b;
    return a.toString() == b.toString();
}

bool IsPlainTable(sqlite3* db, const QString& name) {
    sqlite3_stmt* statement = nullptr;
    // The name is matched without regard to case. Views are not of type 'table', so they, and
    // unknown names, give false.
    const char* sql = "SELECT sql FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    bool plain = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Decided by a case-insensitive search of the stored CREATE text; a NULL text counts as
        // plain.
        plain = text == nullptr || !QString::fromUtf8(text).contains(QLatin1String("WITHOUT ROWID"),
                                                                     Qt::CaseInsensitive);
    }
    sqlite3_finalize(statement);
    return plain;
}

QVariant ReadColumnValue(sqlite3_stmt* statement, int statementColumn, FieldType type, bool typed) {
    const int storage = sqlite3_column_type(statement, statementColumn);
    // Typed fields turn NULL into their empty value; untyped expressions give an invalid QVariant.
    if (storage == SQLITE_NULL) return typed ? EmptyValue(type) : QVariant();
    if (!typed) {
        switch (storage) {
            case SQLITE_INTEGER: {
                const qint64 value = sqlite3_column_int64(statement, statementColumn);
                // Untyped integers that fit 32 bits come back as qint32, larger ones such as
                // 3000000000 as qlonglong.
                if (value >= INT32_MIN && value <= INT32_MAX) return QVariant(qint32(value));
                return QVariant(qlonglong(value));
            }
            case SQLITE_FLOAT:
                return QVariant(sqlite3_column_double(statement, statementColumn));
            case SQLITE_BLOB:
                return QByteArray(
                    static_cast<const char*>(sqlite3_column_blob(statement, statementColumn)),
                    sqlite3_column_bytes(statement, statementColumn));
            default:
                break;
        }
    }
    auto text = [&] {
        // The text is fetched before its byte count is taken, so the count measures the UTF-8 form
        // just produced.
        const char* data =
            reinterpret_cast<const char*>(sqlite3_column_text(statement, statementColumn));
        return QString::fromUtf8(data, sqlite3_column_bytes(statement, statementColumn));
    };
    if (!typed) return text();
    switch (type) {
        case FieldType::Text:
            return text();
        case FieldType::Long:
        case FieldType::Flag:
            // Typed number fields are narrowed by the cast: Integer fields keep only the low 16
            // bits.
            return QVariant(qint32(sqlite3_column_int64(statement, statementColumn)));
        case FieldType::Integer:
            return QVariant::fromValue(qint16(sqlite3_column_int(statement, statementColumn)));
        case FieldType::DateTime:
            return QVariant(ParseStoredDate(text()));
    }
    return {};
}
