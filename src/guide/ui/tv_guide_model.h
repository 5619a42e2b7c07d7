#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

#include "guide/guide_lookup.h"
#include "guide/ui/tv_guide_stations.h"

// Where a programme stands against the present moment.
enum class ProgrammeTime { Past, Now, Future };
ProgrammeTime TimeOf(const GuideProgramme& programme, const QDateTime& now);

// The TV guide's data: its rows (stations) and, for any window of time, a row's programmes.
// Nothing is read before it is needed: a row's guide channel is found the first time the row
// is shown, and its programmes are read a few hours at a time and kept, so that scrolling
// reads only the hours and rows that come into view. Guide errors do not throw: the row shows
// nothing, and Error() says why.
class CTvGuideModel {
public:
    explicit CTvGuideModel(CDaoDatabase& catalogue) : m_lookup(catalogue) {}

    // New rows; everything read for the old ones is forgotten.
    void SetStations(std::vector<TvGuideStation> stations);
    // A new guide was loaded: its programmes are read again when next shown.
    void Forget();

    int RowCount() const { return int(m_stations.size()); }
    const TvGuideStation& Station(int row) const { return m_stations[size_t(row)]; }

    // The row's programmes that overlap [from, to), by start time.
    std::vector<GuideProgramme> Programmes(int row, const QDateTime& from, const QDateTime& to);
    // The programme of the row on at that moment: of several, the one that started last (then
    // the shortest).
    std::optional<GuideProgramme> ProgrammeAt(int row, const QDateTime& at);
    // The programme has ended and the row's station keeps it in its archive, so it can play.
    bool InArchive(int row, const GuideProgramme& programme, const QDateTime& now);

    // The engine's description of the last failed read; empty when none failed.
    const QString& Error() const { return m_error; }

private:
    const std::vector<GuideProgramme>& Block(int row, qint64 block);
    const GuideChannel& ChannelOf(int row);

    CGuideLookup m_lookup;
    std::vector<TvGuideStation> m_stations;
    std::vector<std::optional<GuideChannel>> m_channels;   // by row, once found
    std::vector<std::optional<CCatchupAddress>> m_archives;  // by row, once read
    QHash<quint64, std::vector<GuideProgramme>> m_blocks;  // by row and block of hours
    QString m_error;
};
