#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// RFC 4180 comma-separated values.

struct CsvRecord {
    int line = 0;  // line on which the record starts (1-based)
    QStringList fields;
};

struct CsvParseResult {
    std::vector<CsvRecord> records;
    QString error;  // empty on success; names the line otherwise
};

// Parses the whole text. Quoted fields may hold commas, doubled quotes and line breaks;
// records end with CRLF or LF; a last line break is optional; blank lines are skipped.
CsvParseResult ParseCsv(const QString& text);

// One field as it should be written: quoted when it holds a comma, quote, CR or LF.
QString CsvField(const QString& value);
