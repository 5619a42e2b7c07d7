// Any text as an imported CSV file: parsing never crashes, and the records of a file that
// parses, written back as the export writes them, parse to the same records.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#include "csv_format.h"

namespace {

QString Write(const std::vector<CsvRecord>& records) {
    QString text;
    for (const CsvRecord& record : records) {
        QStringList fields;
        for (const QString& field : record.fields) fields << CsvField(field);
        text += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CsvParseResult first = ParseCsv(text);
    if (!first.error.isEmpty()) return 0;
    // A record of one empty field is written as a blank line, which is skipped: no catalogue
    // table has a single column, so the export never writes one.
    std::erase_if(first.records, [](const CsvRecord& record) {
        return record.fields.size() == 1 && record.fields.first().isEmpty();
    });
    const CsvParseResult second = ParseCsv(Write(first.records));
    if (!second.error.isEmpty() || second.records.size() != first.records.size()) __builtin_trap();
    for (size_t i = 0; i < first.records.size(); ++i) {
        if (second.records[i].fields != first.records[i].fields) __builtin_trap();
    }
    return 0;
}
