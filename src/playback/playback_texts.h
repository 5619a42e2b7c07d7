/*
 * Fixed user texts and SQL fragments of playback, kept as narrow character arrays that callers
 * turn into QString. Several are pieces that callers complete: a prefix and suffix around an
 * address, SQL texts left open for a value and a closing quote, and texts with %1 and %2 marks.
 */
#pragma once

// Texts the play flow, the status worker and the transport bar show.
inline constexpr char kMsgLoadChannelFailed[] = "failed to load channel info.";
inline constexpr char kMsgNoSuchStation[] = "Cannot find such station in database!";
// Told when a code finds more than one station; LookUpStation then reads the first row and plays
// it.
inline constexpr char kMsgMultiStations[] =
    "find multi-stations in database, will play the first selected one";
inline constexpr char kMsgInvalidOnlineURL[] = "The online URL link is not valid!";
inline constexpr char kMsgNotInArchive[] =
    "This programme is not in the station's archive (any more).";
// The address of a missing local file goes between this prefix and the suffix below.
inline constexpr char kMsgLocalFileMissingPrefix[] = "Cannot find the local file: ";
inline constexpr char kMsgLocalFileMissingSuffix[] = "!\tPlease try again!";
inline constexpr char kMsgWMPHostFailed[] = "Not able to create WMP controler";
inline constexpr char kMsgRealHostFailed[] = "failed to load rm control";
// Asked in StartPlayback only while a stream is active, and only when no other question was set
// with SetReplaceQuestion.
inline constexpr char kMsgReplaceStream[] =
    "Player is playing a media now. Would you like to stop it and play the new one?";
inline constexpr char kMsgNotConnected[] =
    "Failed to connect to Internet. Please check your Internet connection and then try again";
inline constexpr char kMsgSelectChannel[] = "Please select a channel to play!";
inline constexpr char kMsgChannelFailedPrefix[] = "Channel ";
inline constexpr char kMsgChannelFailedSuffix[] = " is not available now! Please try again later!";
inline constexpr char kMsgChannelStoppedSuffix[] = " stopped sending. Please try again later!";
inline constexpr char kIdleStatusText[] = "Please select one station!";

// SQL texts of the play flow.
inline constexpr char kSqlStationBySN[] = "select * from station where stationsn='";
// Unlike the query by code, this one skips stations marked deleted, so a deleted station's address
// plays as if it were not in the catalogue.
inline constexpr char kSqlStationByAddress[] =
    "select * from station where isdeleted=FALSE and streamurl='";
// RecordHistory opens the whole table only to add one row to it.
inline constexpr char kSqlAllHistory[] = "select  *  from history";

// Texts of recording.
inline constexpr char kRecordingStatus[] = "Recording %1";
inline constexpr char kMsgRecordCannotStart[] = "Cannot record: %1.";
inline constexpr char kMsgRecordStopped[] = "Recording stopped: %1.\n%2";
inline constexpr char kMsgRecordKept[] = "What was recorded until then is in %1.";
inline constexpr char kMsgRecordNothing[] = "Nothing was recorded.";
inline constexpr char kMsgRecordLost[] = "What was recorded went with it.";
inline constexpr char kRecordNotOpen[] = "nothing is playing that can be recorded";

// Texts of the time-shift bar.
inline constexpr char kTimeShiftSliderName[] = "Time-shift position";
inline constexpr char kTimeShiftSliderTip[] =
    "Where playback is in what was kept of the stream: Left and Right go 10 seconds, "
    "Page Up and Page Down a minute";
inline constexpr char kTimeShiftBehindName[] = "Behind live";
inline constexpr char kTimeShiftAtLive[] = "Live";
inline constexpr char kTimeShiftLiveButton[] = "&Live";
inline constexpr char kTimeShiftLiveName[] = "Go to live";
inline constexpr char kTimeShiftLiveTip[] = "Jump to the live broadcast";
// The same bar over a programme played from an archive.
inline constexpr char kProgrammeSliderTip[] =
    "Where playback is in the programme: Left and Right go 10 seconds, "
    "Page Up and Page Down a minute";
inline constexpr char kProgrammeTimeName[] = "Time in the programme";
// Here Live means the station live (PlayStationLive), not the live edge of a kept stream.
inline constexpr char kProgrammeLiveTip[] = "Play the station live";
