#pragma once

#include <QString>

// Translation of the Jet SQL texts the program sends into the SQL of the catalogue engine.
// A tokenizer walks the text; quoted strings and bracketed names pass through untouched.
//   - #yyyy-mm-dd hh:mm:ss# (also #yyyy-mm-dd#, #m/d/yyyy[ time]#, #hh:mm:ss#) becomes the
//     text literal 'yyyy-MM-dd HH:mm:ss', the form in which dates are stored;
//   - the keywords TRUE and FALSE become 1 and 0;
//   - [bracketed] names, keywords and names in any case are left to the engine, which
//     accepts them as they are.
// `like` needs no rewriting: the engine's like() is replaced by one with Jet's wildcards
// (see jet_like.h), so the pattern text stays as the caller wrote it.
struct JetTranslation {
    QString sql;
    // For a plain "select * from <table> ..." over one table: the table's name and the same
    // query with the row id as an extra first column (how a recordset finds its rows again
    // for editing). Empty otherwise.
    QString table;
    QString sqlWithRowId;
};

// Throws CDaoException for a malformed date literal.
JetTranslation TranslateJetSql(const QString& jetSql);

// The text of a Jet date literal's inside ("2006-02-10 00:00:00", "2/10/2006") in the stored
// form "yyyy-MM-dd HH:mm:ss"; empty when it is no date.
QString JetDateToStoredText(const QString& literalBody);
