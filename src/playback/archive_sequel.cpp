/*
 * Watches an archive play handed to Follow by polling its player every half second, and when that
 * play has run to its end, starts what comes next through the Play callback. Check ends the watch
 * as soon as the stream is idle or its address is no longer the one followed, so a stop, a failure
 * or another play each end it. Only the Windows Media Player type is tested for the ended state;
 * any other type keeps polling until the stream changes.
 */
#include "playback/archive_sequel.h"

#include "catalogue/dao_exception.h"
#include "catalogue/player_type.h"
#include "playback/playback_state.h"
#include "playback/player_screen_ops.h"
#include "player/player_constants.h"

namespace {

constexpr int kPollMs = 500;

}  // namespace

CArchiveSequel::CArchiveSequel(CPlaybackState& state, CPlayerScreenOps& screen,
                               CDaoDatabase& catalogue, Play play)
    : m_state(state), m_screen(screen), m_catalogue(catalogue), m_play(std::move(play)) {
    m_poll.setInterval(kPollMs);
    // The timer starts only in Follow, so nothing is checked before an archive play is followed.
    QObject::connect(&m_poll, &QTimer::timeout, [this] { Check(); });
}

void CArchiveSequel::Follow(const QString& stationSN, const GuideProgramme& programme,
                            const QString& address) {
    m_stationSN = stationSN;
    m_address = address;
    m_stop = programme.stop;
    // A second Follow replaces the station, address and stop time, and restarts a timer that is
    // already running.
    m_poll.start();
}

void CArchiveSequel::Check() {
    if (m_state.m_bIdle || m_state.URL() != m_address) {
        m_poll.stop();  // stopped, failed or replaced: nothing follows
        return;
    }
    const int playerType = m_state.m_nPlayerType;
    if (playerType != kPlayerWMP || m_screen.GetPlayState(playerType) != wmp_state::kMediaEnded)
        return;
    m_poll.stop();
    const std::optional<GuideProgramme> next = NextFromArchive();
    m_screen.Stop(playerType);
    // Idle before the callback, so the play it starts does not ask to replace this one.
    m_state.m_bIdle = 1;
    m_play(m_stationSN, next);
}

// The programme on when this one stopped, when it has ended too and the archive keeps it.
std::optional<GuideProgramme> CArchiveSequel::NextFromArchive() const {
    try {
        const CGuideLookup lookup(m_catalogue);
        // Read at the ended programme's stop time, not the present: the programme on at that
        // moment is the one that follows it.
        const GuideNowNext then = lookup.NowNext(m_stationSN, m_stop);
        const std::optional<GuideProgramme> next = then.now ? then.now : then.next;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Kept only while the archive still covers it at the present time; nullopt sends the
        // station live.
        if (next && lookup.Catchup(m_stationSN).Covers(next->start, next->stop, now)) return next;
    } catch (const CDaoException&) {
        // An unreadable guide: the station live is what is left to play.
    }
    return std::nullopt;
}
