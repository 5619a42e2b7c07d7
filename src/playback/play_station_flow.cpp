/*
 * Turns a request to play (a station code, a bare address or an archived programme) into an open
 * stream. Each path checks what it needs, such as the connection, the catalogue row, the archive
 * address and the player host, and reports failures through Tell. It then funnels into
 * StartPlayback, which asks before replacing an active stream, makes the new one current in the
 * shared CPlaybackState, opens it, records it and applies the sound settings. StartPlayback
 * returns 0 whether or not it went ahead, so callers compare the state's address with the one they
 * asked for to learn whether the play happened.
 */
#include "playback/play_station_flow.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>

#include "catalogue/catalogue_recordsets.h"
#include "catalogue/client_db_manager.h"
#include "catalogue/dao_exception.h"
#include "catalogue/sql_text.h"
#include "guide/catchup_address.h"
#include "platform/user_prompt.h"
#include "playback/playback_state.h"
#include "playback/playback_texts.h"
#include "playback/player_screen_constants.h"
#include "playback/player_screen_ops.h"
#include "playback/stream_address.h"
#include "player/media_engine.h"

namespace {

// A programme played from an archive: "Station – Title".
const QString kArchivePlayName = QStringLiteral("%1 \u2013 %2");

}  // namespace

CPlayStationFlow::CPlayStationFlow(CPlaybackState& state, CClientDBManager& catalogue,
                                   CPlayerScreenOps& screen, CPlayFlowHost& host,
                                   CUserPrompt& prompt, QWidget* owner)
    : m_state(state),
      m_catalogue(catalogue),
      m_screen(screen),
      m_host(host),
      m_prompt(prompt),
      m_owner(owner),
      m_sequel(state, screen, catalogue.Database(),
               [this](const QString& stationSN, const std::optional<GuideProgramme>& next) {
                   // The sequel has already stopped the player and made the stream idle, so
                   // neither call asks to replace anything.
                   if (next)
                       PlayArchive(stationSN, *next);
                   else
                       PlayStation(stationSN);
               }) {}

void CPlayStationFlow::Tell(const QString& text) {
    m_prompt.Tell(m_owner, text);
}

int CPlayStationFlow::PlayStation(const QString& stationSN) {
    // Each failure below returns 0 and leaves the current stream as it was.
    if (!m_host.IsInternetConnected()) return 0;
    StationRow row;
    if (!LookUpStation(stationSN, &row)) return 0;

    const int playerType = PlayerTypeFromCode(row.playerTypeSN);
    const bool isLocal = IsLocalPath(row.url);
    // A local file that is gone is reported with its address between the two message parts, before
    // any player is made ready.
    if (isLocal && !QFileInfo::exists(LocalFilePath(row.url))) {
        Tell(kMsgLocalFileMissingPrefix + row.url + kMsgLocalFileMissingSuffix);
        return 0;
    }
    if (!EnsurePlayer(playerType)) return 0;
    m_state.m_nUiState = 0;

    // The station's own stream, not a programme of its archive: live replaces that.
    const bool alreadyCurrent = m_state.StationSN().compare(stationSN, Qt::CaseInsensitive) == 0 &&
                                !m_state.m_bIdle && m_state.URL() == WithoutBlanks(row.url);
    // The code is compared without case, and the address in the blank-free form StartPlayback
    // stores. Asking again for the station that plays shows its page again and returns 1 without
    // asking to replace it.
    if (alreadyCurrent) {
        m_screen.ShowPage(m_state.m_bVideoShown ? m_state.m_nPlayerType.load() : kPageConnecting);
        return 1;
    }
    return StartPlayback(stationSN, row.name, row.url, playerType, isLocal);
}

bool CPlayStationFlow::LookUpStation(const QString& stationSN, StationRow* row) {
    // The code goes inside the quoted literal that kSqlStationBySN opens, and the closing quote is
    // added here.
    auto recordset = m_catalogue.OpenRecordset(
        TableCode::Station, kSqlStationBySN + SqlText(stationSN) + QLatin1String("'"));
    if (!recordset) {
        Tell(kMsgLoadChannelFailed);
        return false;
    }
    try {
        if (recordset->IsEOF()) {
            Tell(kMsgNoSuchStation);
            return false;
        }
        // MoveLast makes the record count cover every row. With more than one row, the user is
        // told, and the first row is the one read.
        recordset->MoveLast();
        if (recordset->GetRecordCount() != 1) {
            Tell(kMsgMultiStations);
            recordset->MoveFirst();
        }
        row->url = recordset->GetFieldValue(QStringLiteral("StreamURL")).toString();
        // The address is checked before the name and player type are read: an address that is
        // neither local nor online ends the lookup.
        if (!IsLocalPath(row->url) && !IsOnlineURL(row->url)) {
            Tell(kMsgInvalidOnlineURL);
            return false;
        }
        row->name = recordset->GetFieldValue(QStringLiteral("StationName")).toString();
        row->playerTypeSN = recordset->GetFieldValue(QStringLiteral("PlayerTypeSN")).toString();
    } catch (const CDaoException&) {
        Tell(kMsgLoadChannelFailed);
        return false;
    }
    return true;
}

bool CPlayStationFlow::EnsurePlayer(int playerType) {
    if (playerType == kPlayerWMP) {
        if (!m_host.EnsureWMPRegistered()) return false;
        // An existing host is reused; one is made only when absent. The creators return false for
        // an existing host, which this order never reaches.
        if (m_screen.IsPlayerCreated(kPlayerWMP) || m_screen.CreateWMPViewer()) return true;
        Tell(kMsgWMPHostFailed);
        // The system's name follows, to help the user report the problem.
        Tell(QSysInfo::prettyProductName());
        return false;
    }
    if (playerType == kPlayerReal) {
        if (!m_host.EnsureRealRegistered()) return false;
        if (m_screen.IsPlayerCreated(kPlayerReal) || m_screen.CreateRealViewer()) return true;
        Tell(kMsgRealHostFailed);
        return false;
    }
    // Player types other than these two need nothing made ready.
    return true;
}

int CPlayStationFlow::PlayAddress(const QString& address) {
    // Only stations not marked deleted are found by address; an empty name means the address is
    // not in the catalogue.
    const QString known = StationNameOf(address);
    StartPlayback(address, known.isEmpty() ? NameFromAddress(address) : known, address, kPlayerWMP,
                  false);
    // Still this play (not refused): the server's own name may replace the made-up one.
    if (known.isEmpty() && m_state.URL() == WithoutBlanks(address)) m_state.m_bNameFromAddress = 1;
    return 0;
}

int CPlayStationFlow::PlayArchive(const QString& stationSN, const GuideProgramme& programme) {
    if (!m_host.IsInternetConnected()) return 0;
    StationRow row;
    if (!LookUpStation(stationSN, &row)) return 0;
    // An empty address has already been explained to the user by ArchiveAddress.
    const QString address = ArchiveAddress(stationSN, programme);
    if (address.isEmpty()) return 0;
    const int playerType = PlayerTypeFromCode(row.playerTypeSN);
    if (!EnsurePlayer(playerType)) return 0;
    StartPlayback(stationSN, kArchivePlayName.arg(row.name, programme.title), address, playerType,
                  false);
    // SetCurrent inside StartPlayback clears m_bArchive, so the flag is set only afterwards, and
    // only when this play went ahead and is not idle.
    if (m_state.URL() == WithoutBlanks(address) && !m_state.m_bIdle) {
        m_state.m_bArchive = 1;
        // The programme is a recording: the time-shift bar spans all of it.
        if (CMediaEngine* engine = m_screen.EngineOf(playerType))
            engine->TimeShift().SetRecording(true);
        // The stored URL is passed because Check compares the state's URL with exactly this text.
        m_sequel.Follow(stationSN, programme, m_state.URL());
    }
    return 0;
}

void CPlayStationFlow::PlayStationLive() {
    // Only an active archive play is replaced; a live or idle stream is left alone.
    if (m_state.m_bIdle || !m_state.m_bArchive) return;
    const QString stationSN = m_state.StationSN();
    // Stopped first, so that nothing asks to replace it.
    m_screen.Stop(m_state.m_nPlayerType);
    m_state.m_bIdle = 1;
    // The stream is idle now, so PlayStation does not find it current and StartPlayback does not
    // ask.
    PlayStation(stationSN);
}

QString CPlayStationFlow::ArchiveAddress(const QString& stationSN,
                                         const GuideProgramme& programme) {
    QString address;
    try {
        address = CGuideLookup(m_catalogue.Database())
                      .Catchup(stationSN)
                      .For(programme.start, programme.stop, QDateTime::currentDateTimeUtc());
    } catch (const CDaoException&) {
        // A guide that cannot be read is reported as a failed load, and no address results.
        Tell(kMsgLoadChannelFailed);
        return {};
    }
    if (address.isEmpty())
        Tell(kMsgNotInArchive);
    else if (!IsOnlineURL(address))
        Tell(kMsgInvalidOnlineURL);
    // Only an online address is returned; an empty or invalid one yields an empty string after the
    // user was told which case it was.
    return IsOnlineURL(address) ? address : QString();
}

QString CPlayStationFlow::StationNameOf(const QString& address) {
    // No query is made on a catalogue that failed to open; the address then names the play.
    if (m_catalogue.OpenFailed()) return {};
    auto recordset = m_catalogue.OpenRecordset(
        TableCode::Station, kSqlStationByAddress + SqlText(address) + QLatin1String("'"));
    if (!recordset) return {};
    try {
        if (recordset->IsEOF()) return {};
        return recordset->GetFieldValue(QStringLiteral("StationName")).toString();
    } catch (const CDaoException&) {
        return {};  // the address names the play then
    }
}

int CPlayStationFlow::StartPlayback(const QString& stationSN, const QString& name,
                                    const QString& url, int playerType, bool isLocal) {
    m_state.m_nUiState = 0;
    m_host.StartStatusWorker();
    // The question is asked only while a stream is active. A handler set with SetReplaceQuestion
    // answers it instead of the prompt, and a refusal returns 0 with the old stream untouched.
    if (!m_state.m_bIdle) {
        const bool replace =
            m_askReplace ? m_askReplace(m_owner) : m_prompt.AskYesNo(m_owner, kMsgReplaceStream);
        if (!replace) return 0;
        // The old stream is stopped on its own player type, which may differ from the new one.
        m_screen.Stop(m_state.m_nPlayerType);
    }
    // Blanks slip into typed and listed addresses; a file's own name may have them.
    const QString address = isLocal ? url : WithoutBlanks(url);
    // SetCurrent clears the quiet-failure, name-from-address and archive flags, so callers that
    // need them set them after this returns.
    m_state.SetCurrent(playerType, stationSN, address, name);
    m_state.m_bVideoShown = 0;
    m_state.m_bIdle = 0;

    m_host.ShowPlayingButtons();
    m_screen.ShowPage(kPageConnecting);
    // Counted before Open, so a failure of this play is news even when the player repeats the
    // error value of the play before.
    ++m_state.m_nPlayCount;
    m_screen.Open(playerType, address, isLocal);
    // Only streams from the network are recorded in the history, never local files.
    if (!isLocal) RecordHistory(stationSN);
    ApplySound(playerType);
    return 0;
}

void CPlayStationFlow::RecordHistory(const QString& stationSN) {
    // A catalogue that could not be opened was reported then; the play goes on unrecorded.
    if (m_catalogue.OpenFailed()) return;
    auto recordset = m_catalogue.OpenRecordset(TableCode::History, kSqlAllHistory);
    // Nothing is recorded when the recordset could not be opened or is not a history recordset.
    auto* history = dynamic_cast<CHistoryRecordset*>(recordset.get());
    if (!history) return;  // the play goes on unrecorded
    try {
        history->AddNew();
        history->m_strStationSN = stationSN;
        const QDateTime now = QDateTime::currentDateTime();
        // The milliseconds are cut off: 12:00:05.437 is stored as 12:00:05.000.
        history->m_dtStartTime = now.addMSecs(-now.time().msec());
        history->Update();
    } catch (const CDaoException&) {
        // Recording is a courtesy: a history that cannot take the row does not stop the play.
    }
}

void CPlayStationFlow::ApplySound(int playerType) {
    // When muted, only the mute is set and the volume is left as it was; otherwise the player is
    // unmuted and given the host's volume position.
    if (m_host.IsMuted()) {
        m_screen.SetMute(playerType, true);
        return;
    }
    m_screen.SetMute(playerType, false);
    m_screen.SetVolume(playerType, m_host.VolumePosition());
}
