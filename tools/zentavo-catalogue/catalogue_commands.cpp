/*
 * Implements the tool's create, import-csv, export-csv and query commands against a catalogue
 * file, each returning 0 or 1 and writing a database exception's description to err. Create,
 * import and export open their own CDaoDatabase with the catalogue password. Query goes through
 * CClientDBManager instead, with CStreamPrompt turning its message boxes into lines on err. Import
 * parses the CSV, maps header names to table fields and converts every row to typed values before
 * the file is opened, then adds all rows in one transaction that is rolled back on any database
 * error. Export and query share WriteRows and differ only in the RowFormat they pass.
 */
#include "catalogue_commands.h"

#include <QDateTime>
#include <QFile>

#include <limits>
#include <optional>
#include <vector>

#include "catalogue/catalogue_constants.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "catalogue/dao_recordset.h"
#include "csv_format.h"
#include "platform/user_prompt.h"

namespace {

// Message boxes of the gateway, written as lines of text.
class CStreamPrompt final : public CUserPrompt {
public:
    explicit CStreamPrompt(QTextStream& stream) : m_stream(stream) {}
    // The parent widget is ignored and every request is answered Ok at once, so any question the
    // gateway asks is taken as accepted without waiting for input.
    PromptAnswer Show(QWidget*, const PromptRequest& request) override {
        m_stream << request.text << Qt::endl;
        return PromptAnswer::Ok;
    }

private:
    // Held by reference, not owned: the stream must outlive the prompt.
    QTextStream& m_stream;
};

// Failures surface as CDaoException, caught by the calling command's handler.
void OpenExisting(CDaoDatabase& db, const QString& path) {
    db.Open(path, false, false, CatalogueConnectText(CataloguePassword()));
}

// Date-time values are written in kDateTimeFormat, the same form ConvertField parses, so an
// exported date reads back on import. A null or invalid date becomes empty text, which import
// turns back into a null value.
QString ValueText(const QVariant& value, FieldType type) {
    if (type == FieldType::DateTime || value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        return when.isValid() ? when.toString(QLatin1String(kDateTimeFormat)) : QString();
    }
    return value.toString();
}

// A whole number that fits T (blank text is 0), or an error text.
template <typename T>
std::optional<QVariant> WholeNumber(const QString& text, QString* error) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QVariant(T(0));
    bool ok = false;
    // Parsed as 64-bit first, then range-checked against T. For qint16, "40000" parses but exceeds
    // 32767, giving "'40000' is no 16-bit whole number".
    const qlonglong value = trimmed.toLongLong(&ok);
    if (ok && value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max())
        return QVariant(T(value));
    *error = QStringLiteral("'%1' is no %2-bit whole number").arg(text).arg(sizeof(T) * 8);
    return std::nullopt;
}

// The typed value of one CSV field, or an error text.
std::optional<QVariant> ConvertField(const QString& text, FieldType type, QString* error) {
    // Text fields keep the untrimmed cell so leading and trailing spaces survive. The other types
    // parse the trimmed text.
    const QString trimmed = text.trimmed();
    switch (type) {
        case FieldType::Text:
            return QVariant(text);
        case FieldType::Long:
            // Long takes 32-bit values; Integer below takes 16-bit values.
            return WholeNumber<qint32>(text, error);
        case FieldType::Integer:
            return WholeNumber<qint16>(text, error);
        case FieldType::Flag: {
            const QString lower = trimmed.toLower();
            // Case-insensitive, so "TRUE" and "False" are accepted. A blank cell counts as 0, and
            // the flag is stored as a qint32.
            if (lower.isEmpty() || lower == QLatin1String("0") || lower == QLatin1String("false")) {
                return QVariant(qint32(0));
            }
            if (lower == QLatin1String("1") || lower == QLatin1String("true"))
                return QVariant(qint32(1));
            *error = QStringLiteral("'%1' is no flag (0, 1, true or false)").arg(text);
            return std::nullopt;
        }
        case FieldType::DateTime: {
            // A blank date is stored as a null value rather than reported as an error.
            if (trimmed.isEmpty()) return QVariant();
            const QDateTime when = QDateTime::fromString(trimmed, QLatin1String(kDateTimeFormat));
            if (when.isValid()) return QVariant(when);
            *error = QStringLiteral("'%1' is no date and time (YYYY-MM-DD HH:MM:SS)").arg(text);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// How a result is written as text: between values, after each line, and one value's form.
struct RowFormat {
    QChar separator;
    const char* lineEnd;
    // Applied to each header name and to each value's text, such as CsvField for export or
    // EscapeQueryValue for query output.
    QString (*form)(const QString&);
};

// A header line with the field names, then a line for each row from the current one on.
void WriteRows(CDaoRecordset& recordset, QTextStream& out, const RowFormat& format) {
    // The recordset is not rewound: rows start at its current position, and the recordset is left
    // at EOF afterwards.
    const int count = recordset.GetFieldCount();
    QStringList names;
    for (int i = 0; i < count; ++i) names << format.form(recordset.GetFieldName(i));
    out << names.join(format.separator) << format.lineEnd;
    for (; !recordset.IsEOF(); recordset.MoveNext()) {
        QStringList values;
        for (int i = 0; i < count; ++i) {
            values << format.form(ValueText(recordset.GetFieldValue(i), recordset.GetFieldType(i)));
        }
        out << values.join(format.separator) << format.lineEnd;
    }
}

// Values written to table fields the CSV header does not name. A Flag gets a qint32, matching what
// ConvertField produces, and a DateTime gets a null value.
QVariant DefaultValue(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return QVariant(QString());
        case FieldType::Long:
        case FieldType::Flag:
            return QVariant(qint32(0));
        case FieldType::Integer:
            return QVariant(qint16(0));
        case FieldType::DateTime:
            return QVariant();
    }
    return {};
}

}  // namespace

// The backslash itself is escaped so the escaping can be undone without ambiguity. A literal
// backslash followed by t becomes \\t, while a real tab becomes \t. Escaping tab and the line
// breaks keeps one value per column and one row per line.
QString EscapeQueryValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
            case '\\':
                escaped += QLatin1String("\\\\");
                break;
            case '\t':
                escaped += QLatin1String("\\t");
                break;
            case '\n':
                escaped += QLatin1String("\\n");
                break;
            case '\r':
                escaped += QLatin1String("\\r");
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Schema statements and starter rows run in one transaction, then the file is closed.
int CreateCatalogue(const QString& path, QTextStream& err) {
    CDaoDatabase db;
    try {
        db.Create(path, CatalogueConnectText(CataloguePassword()));
        db.BeginTrans();
        for (const QString& statement : CatalogueSchemaStatements()) db.Execute(statement);
        for (const QString& statement : CatalogueStarterRowStatements()) db.Execute(statement);
        db.CommitTrans();
        db.Close();
        return 0;
    } catch (const CDaoException& error) {
        // Whether the database is open is read before closing. Only then is the file at path
        // removed, so a file that Create never opened is left alone.
        const bool created = db.IsOpen();
        try {
            // Errors from closing are swallowed, so the error reported is the one that aborted
            // creation.
            db.Close();
        } catch (const CDaoException&) {
        }
        if (created) QFile::remove(path);  // leave no half-made catalogue behind
        err << error.Description() << Qt::endl;
        return 1;
    }
}

int ImportCsv(const QString& path, const QString& tableName, const QString& csvFile,
              QTextStream& err) {
    // The table is looked up before the CSV file is touched.
    const TableDef* table = FindCatalogueTable(tableName);
    if (table == nullptr) {
        err << QStringLiteral("%1: no such catalogue table").arg(tableName) << Qt::endl;
        return 1;
    }
    QFile file(csvFile);
    if (!file.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("%1: %2").arg(csvFile, file.errorString()) << Qt::endl;
        return 1;
    }
    // The whole file is read and decoded as UTF-8.
    const CsvParseResult parsed = ParseCsv(QString::fromUtf8(file.readAll()));
    if (!parsed.error.isEmpty()) {
        err << csvFile << QLatin1String(": ") << parsed.error << Qt::endl;
        return 1;
    }
    // ParseCsv drops blank lines, so an empty or all-blank file has no records and fails here.
    if (parsed.records.empty()) {
        err << csvFile << QLatin1String(": line 1: no header row") << Qt::endl;
        return 1;
    }
    // Header: field names in any order and any case.
    const CsvRecord& header = parsed.records.front();
    std::vector<const FieldDef*> columns;
    for (const QString& name : header.fields) {
        const FieldDef* field = table->FindField(name.trimmed());
        if (field == nullptr) {
            err << QStringLiteral("%1: line %2: unknown field '%3' in table %4")
                       .arg(csvFile)
                       .arg(header.line)
                       .arg(name, QLatin1String(table->name))
                << Qt::endl;
            return 1;
        }
        // Duplicates are found by FieldDef pointer. Two spellings that FindField resolves to the
        // same field count as the same column.
        for (const FieldDef* seen : columns) {
            if (seen == field) {
                err << QStringLiteral("%1: line %2: field '%3' appears twice")
                           .arg(csvFile)
                           .arg(header.line)
                           .arg(name)
                    << Qt::endl;
                return 1;
            }
        }
        columns.push_back(field);
    }
    // Every row is checked before anything is written.
    std::vector<std::vector<QVariant>> rows;
    // Record 0 is the header, so data starts at 1.
    for (size_t r = 1; r < parsed.records.size(); ++r) {
        const CsvRecord& record = parsed.records[r];
        // A header of 3 names followed by a row of 2 cells gives "2 fields where the header has
        // 3".
        if (record.fields.size() != qsizetype(columns.size())) {
            err << QStringLiteral("%1: line %2: %3 fields where the header has %4")
                       .arg(csvFile)
                       .arg(record.line)
                       .arg(record.fields.size())
                       .arg(columns.size())
                << Qt::endl;
            return 1;
        }
        std::vector<QVariant> values;
        for (size_t c = 0; c < columns.size(); ++c) {
            // A blank cell in the auto-number column is never converted, so it does not become 0.
            const bool autoNumber = table->autoNumberField != nullptr &&
                                    qstrcmp(table->autoNumberField, columns[c]->name) == 0;
            if (autoNumber && record.fields[qsizetype(c)].trimmed().isEmpty()) {
                values.push_back(QVariant());  // numbered by the file
                continue;
            }
            QString problem;
            const auto value =
                ConvertField(record.fields[qsizetype(c)], columns[c]->type, &problem);
            if (!value) {
                err << QStringLiteral("%1: line %2: field %3: %4")
                           .arg(csvFile)
                           .arg(record.line)
                           .arg(QLatin1String(columns[c]->name), problem)
                    << Qt::endl;
                return 1;
            }
            values.push_back(*value);
        }
        rows.push_back(std::move(values));
    }

    // The database is opened only after every row has been checked, so a bad row leaves the file
    // untouched.
    CDaoDatabase db;
    try {
        OpenExisting(db, path);
        db.BeginTrans();
        // The inner handler rolls back before rethrowing, so the outer handler reports the error
        // and no partial import is committed.
        try {
            CDaoRecordset recordset(&db);
            recordset.Open(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(table->name)));
            for (const auto& values : rows) {
                // Defaults are set first for every field except the auto-number key, then the CSV
                // columns overwrite them. A field the CSV names is therefore set twice, and the
                // CSV value wins.
                recordset.AddNew();
                for (const FieldDef& field : table->fields) {
                    // Missing fields get their type's default; the auto-numbered key is left
                    // to the file unless the CSV gives it.
                    if (table->autoNumberField != nullptr &&
                        qstrcmp(table->autoNumberField, field.name) == 0) {
                        continue;
                    }
                    recordset.SetFieldValue(QLatin1String(field.name), DefaultValue(field.type));
                }
                for (size_t c = 0; c < columns.size(); ++c) {
                    recordset.SetFieldValue(QLatin1String(columns[c]->name), values[c]);
                }
                // Each row is saved by its own Update, all within the one transaction.
                recordset.Update();
            }
            recordset.Close();
            db.CommitTrans();
        } catch (const CDaoException&) {
            db.Rollback();
            throw;
        }
        db.Close();
        return 0;
    } catch (const CDaoException& error) {
        err << error.Description() << Qt::endl;
        return 1;
    }
}

int ExportCsv(const QString& path, const QString& tableName, QTextStream& out, QTextStream& err) {
    const TableDef* table = FindCatalogueTable(tableName);
    if (table == nullptr) {
        err << QStringLiteral("%1: no such catalogue table").arg(tableName) << Qt::endl;
        return 1;
    }
    CDaoDatabase db;
    try {
        OpenExisting(db, path);
        CDaoRecordset recordset(&db);
        recordset.Open(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(table->name)));
        // CSV output uses commas and CRLF, with header and values quoted by CsvField where needed.
        WriteRows(recordset, out, RowFormat{QLatin1Char(','), "\r\n", &CsvField});
        out.flush();
        return 0;
    } catch (const CDaoException& error) {
        // Rows already written reach the output before the error text appears on err.
        out.flush();
        err << error.Description() << Qt::endl;
        return 1;
    }
}

int RunQuery(const QString& path, const QString& sql, QTextStream& out, QTextStream& err) {
    // Through the program's own gateway: the same opening, dialect and error texts.
    CStreamPrompt prompt(err);
    CClientDBManager gateway(path, CataloguePassword(), prompt);
    if (sql.trimmed().isEmpty()) {
        err << kMsgStatementEmpty << Qt::endl;
        return 1;
    }
    std::unique_ptr<CDaoRecordset> recordset = gateway.OpenQuery(sql);
    if (!recordset) return 1;  // the engine's description is on `err` already
    try {
        // A statement whose result has no fields prints nothing, not even a header line.
        if (recordset->GetFieldCount() > 0)
            WriteRows(*recordset, out, RowFormat{QLatin1Char('\t'), "\n", &EscapeQueryValue});
        out.flush();
        return 0;
    } catch (const CDaoException& error) {
        out.flush();
        err << error.Description() << Qt::endl;
        return 1;
    }
}
