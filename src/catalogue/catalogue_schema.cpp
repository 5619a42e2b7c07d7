/*
 * Describes every catalogue table once and turns that description into SQL. BuildSchema lists each
 * table's fields, its optional auto-numbered key and its indexes; CatalogueSchema builds that list
 * on first use and keeps it for the rest of the run, so the TableDef and FieldDef pointers handed
 * out by FindCatalogueTable and FindField stay valid. CatalogueSchemaStatements emits one CREATE
 * TABLE per table followed by that table's CREATE INDEX statements, in schema order.
 * DeclaredTypeName and FieldTypeFromDeclared map between field types and declared column type
 * names.
 */
#include "catalogue/catalogue_schema.h"

namespace {

using T = FieldType;

// The table order here is the order of the CREATE statements. A nullptr key means the table has no
// auto-numbered field, and an empty index list means no index is made.
std::vector<TableDef> BuildSchema() {
    std::vector<TableDef> tables;
    // Each inner list is one index. For example, {"CountryID", "IsDeleted"} becomes index
    // "idx_Station_CountryID_IsDeleted" on those two columns.
    tables.push_back({"Station",
                      {{"StationSN", T::Text},
                       {"CategorySN", T::Text},
                       {"GenreID", T::Long},
                       {"StationTypeSN", T::Text},
                       {"PlayerTypeSN", T::Text},
                       {"LanguageID", T::Long},
                       {"CountryID", T::Long},
                       {"StationName", T::Text},
                       {"WebURL", T::Text},
                       {"StreamURL", T::Text},
                       {"City", T::Text},
                       {"State", T::Text},
                       {"Bandwidth", T::Long},
                       {"QualityRank", T::Long},
                       {"UserComments", T::Text},
                       {"IsUserDefined", T::Flag},
                       {"IsDeleted", T::Flag},
                       {"DeleteAt", T::Text}},
                      nullptr,
                      {{"StationSN"},
                       {"CountryID", "IsDeleted"},
                       {"GenreID", "IsDeleted"},
                       {"LanguageID", "IsDeleted"},
                       {"StationTypeSN", "IsDeleted"},
                       {"QualityRank", "IsDeleted"}}});
    tables.push_back({"Category",
                      {{"CategorySN", T::Text},
                       {"CategoryName", T::Text},
                       {"IsUserDefined", T::Flag},
                       {"IsDeleted", T::Flag}},
                      nullptr,
                      {{"CategorySN"}}});
    tables.push_back({"Description",
                      {{"DescriptionSN", T::Text},
                       {"StationSN", T::Text},
                       {"DescriptionValue", T::Text},
                       {"IsExpired", T::Flag}},
                      nullptr,
                      {{"DescriptionSN"}, {"StationSN"}}});
    tables.push_back(
        {"Country", {{"CountryID", T::Long}, {"CountryName", T::Text}}, nullptr, {{"CountryID"}}});
    tables.push_back(
        {"Genre", {{"GenreID", T::Long}, {"GenreName", T::Text}}, nullptr, {{"GenreID"}}});
    tables.push_back({"Language",
                      {{"LanguageID", T::Long}, {"LanguageName", T::Text}},
                      nullptr,
                      {{"LanguageID"}}});
    tables.push_back({"StationType",
                      {{"StationTypeSN", T::Text}, {"StationTypeName", T::Text}},
                      nullptr,
                      {{"StationTypeSN"}}});
    tables.push_back({"PlayerType",
                      {{"PlayerTypeSN", T::Text}, {"PlayerTypeName", T::Text}},
                      nullptr,
                      {{"PlayerTypeSN"}}});
    // Refresh is the only 16-bit Integer field in the schema; the manager widens it with its sign
    // when it loads banners.
    tables.push_back({"Banner",
                      {{"BannerTargetSN", T::Text},
                       {"ZoneID", T::Long},
                       {"BannerURL", T::Text},
                       {"BannerName", T::Text},
                       {"Frequency", T::Long},
                       {"Refresh", T::Integer}},
                      nullptr,
                      {}});
    tables.push_back(
        {"ModeType",
         {{"ModeTypeSN", T::Text}, {"ModeTypeName", T::Text}, {"ModeDescription", T::Text}},
         nullptr,
         {}});
    // A single-column table. The starter rows give it exactly one row, and the manager refuses to
    // load when the count is not one.
    tables.push_back({"UpdateDB", {{"AutoUpdateFreq", T::Long}}, nullptr, {}});
    // ID here is a plain Long with no auto-number, so it is declared INTEGER DEFAULT 0, not as a
    // primary key.
    tables.push_back({"TableVersions",
                      {{"ID", T::Long},
                       {"VersionID", T::Long},
                       {"TableNameID", T::Long},
                       {"TableName", T::Text},
                       {"UpdatedDate", T::Text}},
                      nullptr,
                      {}});
    tables.push_back({"ScheduleTask",
                      {{"TaskID", T::Long},
                       {"StationSN", T::Text},
                       {"StationName", T::Text},
                       {"ActionType", T::Long},
                       {"Directory", T::Text},
                       {"FileName", T::Text},
                       {"MaxSize", T::Long},
                       {"MaxTime", T::Long},
                       {"DefinedTime", T::Text}},
                      nullptr,
                      {{"StationSN"}}});
    tables.push_back(
        {"MyFavour", {{"FavourSN", T::Long}, {"FavourName", T::Text}}, nullptr, {{"FavourSN"}}});
    // ID is auto-numbered. The composite index serves lookups by group and station, and the single
    // one serves lookups by station alone.
    tables.push_back({"MyFavourLink",
                      {{"ID", T::Long}, {"FavourSN", T::Long}, {"StationSN", T::Text}},
                      "ID",
                      {{"FavourSN", "StationSN"}, {"StationSN"}}});
    tables.push_back({"History",
                      {{"ID", T::Long}, {"StationSN", T::Text}, {"StartTime", T::DateTime}},
                      "ID",
                      {{"StationSN"}, {"StartTime"}}});
    return tables;
}

// Wraps a name in double quotes, so it is read as an identifier.
QString Quoted(const char* name) {
    return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
}

// Text columns default to '' and numeric ones to 0, so an INSERT that leaves a column out stores a
// value instead of NULL; DateTime columns get no default.
const char* DefaultClause(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return " DEFAULT ''";
        case FieldType::Long:
        case FieldType::Integer:
        case FieldType::Flag:
            return " DEFAULT 0";
        case FieldType::DateTime:
            return "";
    }
    // Reached only for a value outside the enum.
    return "";
}

}  // namespace

// A linear scan that returns the first field whose name matches regardless of case, as a pointer
// into `fields`.
const FieldDef* TableDef::FindField(const QString& fieldName) const {
    for (const FieldDef& field : fields) {
        if (fieldName.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0) return &field;
    }
    return nullptr;
}

const std::vector<TableDef>& CatalogueSchema() {
    // A function-local static is built once, even with concurrent first calls, and lives until the
    // program exits.
    static const std::vector<TableDef> schema = BuildSchema();
    return schema;
}

const TableDef* FindCatalogueTable(const QString& tableName) {
    // Matching ignores case, so "station" finds the "Station" entry.
    for (const TableDef& table : CatalogueSchema()) {
        if (tableName.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0) return &table;
    }
    return nullptr;
}

// The names written into CREATE TABLE. FieldTypeFromDeclared maps each of them back to the same
// type.
const char* DeclaredTypeName(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return "TEXT";
        case FieldType::Long:
            return "INTEGER";
        case FieldType::Integer:
            return "SMALLINT";
        case FieldType::Flag:
            return "BIT";
        case FieldType::DateTime:
            return "DATETIME";
    }
    return "TEXT";
}

// The order of the tests matters. "SMALLINT" also contains "INT", so it must be caught before the
// Long test, and "DATETIME" is caught by the DATE test before the INT test. For example, "INTEGER"
// becomes Long, "BIT" becomes Flag and "TEXT" becomes Text. Leading and trailing blanks and letter
// case are ignored.
bool FieldTypeFromDeclared(const QString& declared, FieldType* type) {
    const QString upper = declared.trimmed().toUpper();
    // On an empty or unrecognised type, false is returned and `*type` is left unchanged.
    if (upper.isEmpty()) return false;
    if (upper.startsWith(QLatin1String("SMALLINT")) || upper.startsWith(QLatin1String("SHORT"))) {
        *type = FieldType::Integer;
    } else if (upper.startsWith(QLatin1String("BIT")) || upper.startsWith(QLatin1String("BOOL")) ||
               upper.startsWith(QLatin1String("YESNO"))) {
        *type = FieldType::Flag;
    } else if (upper.contains(QLatin1String("DATE")) || upper.contains(QLatin1String("TIME"))) {
        *type = FieldType::DateTime;
    } else if (upper.contains(QLatin1String("INT")) || upper.startsWith(QLatin1String("LONG"))) {
        *type = FieldType::Long;
    } else if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("TEXT")) ||
               upper.contains(QLatin1String("CLOB"))) {
        *type = FieldType::Text;
    } else {
        return false;
    }
    return true;
}

// Each column is built from its quoted name and its type. For example, History becomes CREATE
// TABLE "History" ("ID" INTEGER PRIMARY KEY, "StationSN" TEXT COLLATE NOCASE DEFAULT '',
// "StartTime" DATETIME).
QStringList CatalogueSchemaStatements() {
    QStringList statements;
    for (const TableDef& table : CatalogueSchema()) {
        QStringList columns;
        for (const FieldDef& field : table.fields) {
            QString column = Quoted(field.name) + QLatin1Char(' ');
            // The auto-numbered key is matched by string content, not by pointer, and gets no
            // collation or default.
            if (table.autoNumberField != nullptr &&
                qstrcmp(table.autoNumberField, field.name) == 0) {
                column += QLatin1String("INTEGER PRIMARY KEY");
            } else {
                column += QLatin1String(DeclaredTypeName(field.type));
                // Text columns compare without regard to case, in keeping with the
                // case-insensitive lookups in this file.
                if (field.type == FieldType::Text) column += QLatin1String(" COLLATE NOCASE");
                column += QLatin1String(DefaultClause(field.type));
            }
            columns << column;
        }
        statements << QStringLiteral("CREATE TABLE %1 (%2)")
                          .arg(Quoted(table.name), columns.join(QLatin1String(", ")));
        for (const auto& index : table.indexes) {
            QStringList names;
            QStringList quoted;
            for (const char* column : index) {
                names << QLatin1String(column);
                quoted << Quoted(column);
            }
            // The index name joins the raw table and column names with underscores; for example,
            // MyFavourLink's first index is "idx_MyFavourLink_FavourSN_StationSN".
            statements << QStringLiteral("CREATE INDEX \"idx_%1_%2\" ON %3 (%4)")
                              .arg(QLatin1String(table.name), names.join(QLatin1Char('_')),
                                   Quoted(table.name), quoted.join(QLatin1String(", ")));
        }
    }
    return statements;
}

// The INSERTs name no columns, so each VALUES tuple must follow the column order in BuildSchema;
// for example, PlayerType takes (PlayerTypeSN, PlayerTypeName). They must run after
// CatalogueSchemaStatements has created the tables.
QStringList CatalogueStarterRowStatements() {
    return {
        QStringLiteral("INSERT INTO PlayerType VALUES ('PT1', 'RealPlayer'), "
                       "('PT2', 'Windows Media Player')"),
        QStringLiteral("INSERT INTO StationType VALUES ('ST0', 'Radio'), ('ST1', 'Live TV'), "
                       "('ST2', 'Recorded TV'), ('ST3', 'Video Clip')"),
        QStringLiteral("INSERT INTO UpdateDB VALUES (7)"),
        QStringLiteral("INSERT INTO ModeType VALUES "
                       "('MT0', 'Normal', 'Plays the stream in the player window'), "
                       "('MT1', 'Compact', 'Plays with the panels hidden')"),
        QStringLiteral("INSERT INTO MyFavour VALUES (1, 'My Favorite Channels')"),
    };
}
