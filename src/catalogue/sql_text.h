#pragma once

#include <QString>

// A text value ready to stand between single quotes in SQL: every single quote is doubled,
// nothing else changes and no quotes are added. Every caller that places a code, a name or
// typed text between quotes builds the query as "...stationsn='" + SqlText(code) + "'".
QString SqlText(const QString& value);

// Typed text that is to match itself inside a `like` pattern between single quotes: quotes
// doubled as SqlText does, and each of the pattern characters *, ?, # and [ written as a
// one-character class ("[*]"), so that a user searching for "C#" or "50%*" finds exactly that.
// (% and _ already match themselves in the catalogue's like.)
QString SqlLikeText(const QString& value);
