#pragma once

// Private to the catalogue engine adapter: values between the engine and Qt.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "catalogue/catalogue_schema.h"
#include "catalogue/engine_connection.h"

// A name quoted for the engine ("Station" -> "\"Station\"").
QString QuotedName(const QString& name);

// The empty value of a field type (empty text, 0, invalid date).
QVariant EmptyValue(FieldType type);

// A stored Date/Time text ("yyyy-MM-dd HH:mm:ss", ISO forms, a bare date) as a date-time.
QDateTime ParseStoredDate(const QString& text);

// Binds `value` as a field of `type` to parameter `index`; invalid values bind NULL.
// Throws CDaoException when a number field gets something that is no number.
void BindValue(sqlite3* db, sqlite3_stmt* statement, int index, const QVariant& value,
               FieldType type);

// Equal for the purpose of deciding whether a field was changed.
bool SameValue(const QVariant& a, const QVariant& b);

// True for a table of the file that has row ids (not a view, not WITHOUT ROWID).
bool IsPlainTable(sqlite3* db, const QString& name);

// One column of the statement's current row, typed per the field type; `typed` false takes
// the engine's own storage class (expressions without a declared type).
QVariant ReadColumnValue(sqlite3_stmt* statement, int statementColumn, FieldType type, bool typed);
