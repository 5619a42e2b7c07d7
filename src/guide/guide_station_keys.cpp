/*
 * Reads from the catalogue what the guide needs about stations: one station's match keys, shift
 * and archive for a lookup, the folded ids and names of every station for a load, and the longest
 * archive depth. Each function reads the Station table first, and then the StationGuide table only
 * when HasGuideTables reports it. Columns that older catalogues lack are found by name with Column
 * and keep their defaults when absent.
 */
#include "guide/guide_station_keys.h"

#include "guide/guide_schema.h"
#include "guide/guide_statement.h"
#include "guide/guide_store.h"

namespace {

// The text of a column that older catalogues may not have.
QString TextOf(const CGuideStatement& row, const char* column) {
    // Column gives -1 for a missing column, so an absent column yields an empty string instead of
    // reading a bad index.
    const int index = row.Column(column);
    return index >= 0 ? row.Text(index) : QString();
}

}  // namespace

std::optional<StationGuideKeys> ReadStationGuideKeys(CDaoDatabase& catalogue,
                                                     const QString& stationSN) {
    CGuideStatement station(catalogue,
                            "SELECT StationName, StreamURL FROM Station WHERE StationSN = ?1");
    station.Bind(1, stationSN);
    if (!station.Step()) return std::nullopt;
    StationGuideKeys keys;
    keys.name = station.Text(0);
    // Blanks around a stored address are dropped; the name is kept as stored.
    keys.address = station.Text(1).trimmed();
    // Without guide tables the station still has its name and address, with empty guide keys, zero
    // shift and a default archive.
    if (!HasGuideTables(catalogue)) return keys;
    CGuideStatement guide(catalogue,
                          "SELECT * FROM StationGuide WHERE StationSN = ?1 ORDER BY rowid LIMIT 1");
    guide.Bind(1, stationSN);
    if (!guide.Step()) return keys;
    keys.tvgId = TextOf(guide, "GuideChannelID");
    keys.tvgName = TextOf(guide, "TvgName");
    const int shift = guide.Column("ShiftSeconds");
    if (shift >= 0) keys.shiftSeconds = guide.Integer(shift);
    keys.catchup.mode = TextOf(guide, "CatchupMode");
    keys.catchup.source = TextOf(guide, "CatchupSource");
    const int days = guide.Column("CatchupDays");
    if (days >= 0) keys.catchup.days = int(guide.Integer(days));
    return keys;
}

GuideMatchKeys ReadGuideMatchKeys(CDaoDatabase& catalogue) {
    GuideMatchKeys keys;
    CGuideStatement names(catalogue, "SELECT StationName FROM Station");
    while (names.Step()) keys.names.insert(GuideKey(names.Text(0)));
    if (!HasGuideTables(catalogue)) return keys;
    CGuideStatement guide(catalogue, "SELECT * FROM StationGuide");
    const int id = guide.Column("GuideChannelID");
    const int name = guide.Column("TvgName");
    while (guide.Step()) {
        // Null and empty ids and tvg-names from guide rows are skipped, so a blank key is never
        // added from them.
        if (!guide.IsNull(id) && !guide.Text(id).isEmpty())
            keys.ids.insert(GuideKey(guide.Text(id)));
        if (name >= 0 && !guide.IsNull(name) && !guide.Text(name).isEmpty())
            keys.names.insert(GuideKey(guide.Text(name)));
    }
    return keys;
}

int LongestCatchupDays(CDaoDatabase& catalogue) {
    if (!HasGuideTables(catalogue)) return 0;
    // LIMIT 0 returns no rows but still gives the result's column names, so the column is tested
    // for without reading the table.
    CGuideStatement columns(catalogue, "SELECT * FROM StationGuide LIMIT 0");
    if (columns.Column("CatchupDays") < 0) return 0;  // a catalogue from before archives
    // Only rows that name a catchup mode or source count, so days stored for a station without an
    // archive do not widen the window.
    CGuideStatement days(catalogue,
                         "SELECT max(CatchupDays) FROM StationGuide WHERE CatchupMode <> '' "
                         "OR CatchupSource <> ''");
    return days.Step() ? int(days.Integer(0)) : 0;
}
