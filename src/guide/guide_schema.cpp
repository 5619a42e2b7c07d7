/*
 * Creates and drops the catalogue's guide tables. EnsureGuideTables runs CREATE statements that
 * pass over what already exists, then adds each later StationGuide column the table lacks, so an
 * old catalogue is brought to the full form and a new one gets it at once. TableExists backs the
 * checks of the other two.
 */
#include "guide/guide_schema.h"

#include <QStringList>

#include "guide/guide_statement.h"

namespace {

// Text columns compare without regard to case, as every text of the catalogue does.
constexpr const char* kGuideTables[] = {
    "CREATE TABLE IF NOT EXISTS StationGuide (StationSN TEXT COLLATE NOCASE, "
    "GuideChannelID TEXT COLLATE NOCASE, TvgName TEXT, ShiftSeconds INTEGER)",
    "CREATE INDEX IF NOT EXISTS idx_StationGuide_StationSN ON StationGuide (StationSN)",
    "CREATE TABLE IF NOT EXISTS GuideSource (Address TEXT)",
    "CREATE INDEX IF NOT EXISTS idx_GuideSource_Address ON GuideSource (Address)",
};

// Columns that StationGuide gained after its first form.
constexpr const char* kLaterColumns[][2] = {
    {"TvgName", "ALTER TABLE StationGuide ADD COLUMN TvgName TEXT"},
    {"ShiftSeconds", "ALTER TABLE StationGuide ADD COLUMN ShiftSeconds INTEGER"},
    {"CatchupMode", "ALTER TABLE StationGuide ADD COLUMN CatchupMode TEXT"},
    {"CatchupSource", "ALTER TABLE StationGuide ADD COLUMN CatchupSource TEXT"},
    {"CatchupDays", "ALTER TABLE StationGuide ADD COLUMN CatchupDays INTEGER"},
};

// Looks in the main schema's sqlite_master, matching the name exactly.
bool TableExists(CDaoDatabase& database, const char* table) {
    CGuideStatement exists(database,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    exists.Bind(1, QByteArrayView(table));
    return exists.Step();
}

}  // namespace

void EnsureGuideTables(CDaoDatabase& database) {
    for (const char* sql : kGuideTables) ExecuteGuideSql(database, sql);
    QStringList columns;
    // Column 1 of table_info is the column's name.
    CGuideStatement info(database, "PRAGMA table_info(StationGuide)");
    while (info.Step()) columns << info.Text(1);
    for (const auto& [column, sql] : kLaterColumns) {
        // Compared without regard to case, as SQLite treats column names, so a column under other
        // case is not added twice.
        if (!columns.contains(QLatin1String(column), Qt::CaseInsensitive))
            ExecuteGuideSql(database, sql);
    }
}

bool HasGuideTables(CDaoDatabase& database) {
    return TableExists(database, "StationGuide");
}

bool DropOldGuideTables(CDaoDatabase& database) {
    bool dropped = false;
    // Each table is dropped only when present; a catalogue without either gives false, and the
    // caller then skips the VACUUM.
    if (TableExists(database, "Programme")) {
        ExecuteGuideSql(database, "DROP TABLE Programme");
        dropped = true;
    }
    if (TableExists(database, "GuideChannel")) {
        ExecuteGuideSql(database, "DROP TABLE GuideChannel");
        dropped = true;
    }
    return dropped;
}
