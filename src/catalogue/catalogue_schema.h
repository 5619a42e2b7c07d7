#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The catalogue's tables and fields, as the program binds them. The catalogue tool builds
// new files from this description, and tests build their fixtures from it.

enum class FieldType {
    Text,     // string; the declared column type is TEXT COLLATE NOCASE
    Long,     // signed 32-bit integer
    Integer,  // signed 16-bit integer
    Flag,     // true/false, read and written as a 32-bit integer (0 false, non-zero true)
    DateTime  // date and time of day, stored as "yyyy-MM-dd HH:mm:ss" text
};

struct FieldDef {
    const char* name;
    FieldType type;
};

struct TableDef {
    const char* name;
    std::vector<FieldDef> fields;
    // The auto-numbered key (Jet's AutoNumber), or nullptr.
    const char* autoNumberField = nullptr;
    // Each index lists its columns.
    std::vector<std::vector<const char*>> indexes;

    const FieldDef* FindField(const QString& fieldName) const;  // case-insensitive
};

// Every table of the catalogue, in a fixed order.
const std::vector<TableDef>& CatalogueSchema();

// The table of that name (case-insensitive), or nullptr.
const TableDef* FindCatalogueTable(const QString& tableName);

// The SQL that creates every table and index of an empty catalogue.
QStringList CatalogueSchemaStatements();

// The rows every catalogue starts with, as INSERT statements: the two player types (named after
// the control each code plays in), the station types, the one row of update settings, the
// playback modes and the default favourite group. Start-up and the station lists read them.
QStringList CatalogueStarterRowStatements();

// The type name a column of that type is declared with ("INTEGER", "TEXT", ...), as the
// engine reports it back for a result column.
const char* DeclaredTypeName(FieldType type);

// The field type for a declared column type, as the engine reports it; false when the
// declared type is none of ours.
bool FieldTypeFromDeclared(const QString& declared, FieldType* type);

// Date/Time text form used in the file.
inline constexpr char kDateTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
