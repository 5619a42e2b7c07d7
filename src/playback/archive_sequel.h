#pragma once

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "guide/guide_lookup.h"

class CDaoDatabase;
class CPlaybackState;
class CPlayerScreenOps;

// What plays when a programme played from a station's archive comes to its end: the next
// programme of the station's guide from the archive, or the station live once the guide
// reaches the present (or has nothing more). It watches only while that archive play is the
// current stream; any other play, or a stop, ends the watch. The Windows Media Player type
// tells an end apart from a stop; the RealPlayer type does not, so its archive plays end
// there.
class CArchiveSequel {
public:
    // Plays the station: `programme` from its archive, or live when nullopt. The player has
    // been stopped and the stream made idle first, so nothing asks to replace it.
    using Play =
        std::function<void(const QString& stationSN, const std::optional<GuideProgramme>&)>;

    CArchiveSequel(CPlaybackState& state, CPlayerScreenOps& screen, CDaoDatabase& catalogue,
                   Play play);

    // Watches the archive play of `programme` at `address`.
    void Follow(const QString& stationSN, const GuideProgramme& programme, const QString& address);

private:
    void Check();
    std::optional<GuideProgramme> NextFromArchive() const;

    CPlaybackState& m_state;
    CPlayerScreenOps& m_screen;
    CDaoDatabase& m_catalogue;
    Play m_play;
    QTimer m_poll;
    QString m_stationSN;
    QString m_address;
    QDateTime m_stop;  // of the programme playing
};
