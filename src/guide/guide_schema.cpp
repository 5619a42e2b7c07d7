#include "guide/guide_schema.h"

#include "guide/guide_statement.h"

namespace {

// Text columns compare without regard to case, as every text of the catalogue does.
constexpr const char* kGuideTables[] = {
    "CREATE TABLE IF NOT EXISTS StationGuide (StationSN TEXT COLLATE NOCASE, "
    "GuideChannelID TEXT COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS idx_StationGuide_StationSN ON StationGuide (StationSN)",
    "CREATE TABLE IF NOT EXISTS GuideSource (Address TEXT)",
    "CREATE TABLE IF NOT EXISTS GuideChannel (GuideChannelID TEXT COLLATE NOCASE, "
    "DisplayName TEXT COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS idx_GuideChannel_DisplayName ON GuideChannel (DisplayName)",
    "CREATE TABLE IF NOT EXISTS Programme (GuideChannelID TEXT COLLATE NOCASE, "
    "StartTime INTEGER, StopTime INTEGER, Title TEXT, Description TEXT)",
    "CREATE INDEX IF NOT EXISTS idx_Programme_GuideChannelID_StartTime ON Programme "
    "(GuideChannelID, StartTime)",
};

}  // namespace

void EnsureGuideTables(CDaoDatabase& database) {
    for (const char* sql : kGuideTables) ExecuteGuideSql(database, sql);
}

bool HasGuideTables(CDaoDatabase& database) {
    CGuideStatement count(database,
                          "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                          "('StationGuide', 'GuideChannel', 'Programme')");
    return count.Step() && count.Integer(0) == 3;
}
