/*
 * Reads and writes comma-separated text. ParseCsv walks the text once by index, building each
 * record field by field while counting lines, so each record carries its starting line. It stops
 * at the first malformed field, returning an error that names a line alongside the records
 * gathered so far. CsvField quotes a single value so that ParseCsv reads it back as one field.
 */
#include "csv_format.h"

namespace {
constexpr QChar kByteOrderMark(0xFEFF);
}  // namespace

CsvParseResult ParseCsv(const QString& text) {
    CsvParseResult result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    // A UTF-8 byte order mark, as spreadsheet programs write it, is no part of the data.
    if (n > 0 && text[0] == kByteOrderMark) i = 1;
    while (i < n) {
        CsvRecord record;
        record.line = line;
        bool endOfRecord = false;
        while (!endOfRecord) {
            QString field;
            if (i < n && text[i] == QLatin1Char('"')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = text[i];
                    if (c == QLatin1Char('"')) {
                        // A doubled quote inside quotes yields one quote, so "a""b" reads as a"b.
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // Line feeds inside a quoted field still advance the line count, so later
                    // records and errors get the right line while record.line keeps the start.
                    if (c == QLatin1Char('\n')) ++line;
                    field += c;
                    ++i;
                }
                if (!closed) {
                    result.error =
                        QStringLiteral("line %1: a quoted field is never closed").arg(record.line);
                    return result;
                }
                // After the closing quote only a comma, LF, CRLF or the end of text may follow.
                // "ab"x is an error.
                if (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') &&
                    !(text[i] == QLatin1Char('\r') && i + 1 < n &&
                      text[i + 1] == QLatin1Char('\n'))) {
                    result.error =
                        QStringLiteral("line %1: text after the closing quote of a field")
                            .arg(line);
                    return result;
                }
            } else {
                while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') &&
                       text[i] != QLatin1Char('\r')) {
                    if (text[i] == QLatin1Char('"')) {
                        result.error =
                            QStringLiteral("line %1: a quote inside an unquoted field").arg(line);
                        return result;
                    }
                    field += text[i];
                    ++i;
                }
                // A lone CR outside quotes is rejected, but CR followed by LF ends the record.
                if (i < n && text[i] == QLatin1Char('\r') &&
                    !(i + 1 < n && text[i + 1] == QLatin1Char('\n'))) {
                    result.error =
                        QStringLiteral("line %1: a carriage return inside an unquoted field")
                            .arg(line);
                    return result;
                }
            }
            record.fields << field;
            // Reaching the end of text closes the record without a line break, which makes the
            // final line break optional.
            if (i >= n) {
                endOfRecord = true;
            } else if (text[i] == QLatin1Char(',')) {
                ++i;
            } else {
                // Steps over the CR of a CRLF, then the LF.
                if (text[i] == QLatin1Char('\r')) ++i;
                ++i;  // the line feed
                ++line;
                endOfRecord = true;
            }
        }
        // An empty line parses as one empty field and is dropped. A record holding only an empty
        // quoted field ("") is dropped the same way.
        const bool blank = record.fields.size() == 1 && record.fields[0].isEmpty();
        if (!blank) result.records.push_back(std::move(record));
    }
    return result;
}

QString CsvField(const QString& value) {
    // A byte order mark leading the file would be read as the file's own, not as data.
    const bool startsWithMark = value.startsWith(kByteOrderMark);
    if (!startsWithMark && !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))) {
        return value;
    }
    QString quoted = value;
    // Quotes are doubled, the form ParseCsv turns back into one.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
