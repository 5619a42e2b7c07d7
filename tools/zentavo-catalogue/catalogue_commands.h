#pragma once

#include <QString>
#include <QTextStream>

// The commands of the catalogue tool. Each returns the process exit status (0 success,
// 1 failure with a message on `err`).
int CreateCatalogue(const QString& path, QTextStream& err);
int ImportCsv(const QString& path, const QString& table, const QString& csvFile, QTextStream& err);
int ExportCsv(const QString& path, const QString& table, QTextStream& out, QTextStream& err);
int RunQuery(const QString& path, const QString& sql, QTextStream& out, QTextStream& err);

// One value of a query's output: tab, line feed, carriage return and backslash escaped.
QString EscapeQueryValue(const QString& value);
