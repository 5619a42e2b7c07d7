#pragma once

#include <QString>

// A text value ready to stand between single quotes in SQL: every single quote is doubled,
// nothing else changes and no quotes are added. Every caller that places a code, a name or
// typed text between quotes builds the query as "...stationsn='" + SqlText(code) + "'".
QString SqlText(const QString& value);
