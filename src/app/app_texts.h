#pragma once

// Command ids of the main window's left column.
inline constexpr int kCmdBrowse = 12102;
inline constexpr int kCmdSearch = 12103;
inline constexpr int kCmdFavourites = 12104;
inline constexpr int kCmdHistory = 12105;
inline constexpr int kCmdAllChannels = 12106;
inline constexpr int kCmdLiveUpdate = 12107;
inline constexpr int kCmdHelp = 12108;

// Timers.
inline constexpr int kStartupDelayMs = 200;  // the deferred start-up, once

// Texts of the main window and of opening files and addresses.
inline constexpr char kTitleText[] = " Zentavo ";
// What screen readers call the two panels of the window.
inline constexpr char kPlayerScreenName[] = "Player screen";
inline constexpr char kTransportBarName[] = "Playback controls";
// Escape or Enter would end the program while a recording runs.
inline constexpr char kMsgQuitWhileRecording[] = "A recording is running. Stop it and quit?";
inline constexpr char kMsgUnsupportedMedia[] = "Unsupported media type!";
// Always On Top chosen where the window system does not allow it.
inline constexpr char kMsgOnTopNotAllowed[] =
    "Under Wayland the desktop decides which window stays on top: Zentavo cannot keep its "
    "window above the others here.";
// The check box under the question before what plays is replaced, and its Options entry.
inline constexpr char kDontAskAgain[] = "Don't ask again";
inline constexpr char kOptionsTitle[] = "Options";
inline constexpr char kOptionAskReplace[] =
    "Ask before stopping what plays to play another station";
inline constexpr char kOptionSongNotices[] =
    "Tell the desktop of each new song while the window is in the background";
// The time-shift limit in Options.
inline constexpr char kOptionTimeShiftGroup[] = "Time-shift on live streams";
inline constexpr char kOptionTimeShiftMinutes[] = "Keep up to &minutes:";
inline constexpr char kOptionTimeShiftMiB[] = "or up to M&iB:";
inline constexpr char kOptionTimeShiftNote[] =
    "Whichever is reached first. 0 turns time-shift off.";
inline constexpr char kMsgEnterValidAddress[] = "Please enter a valid address for playing!";

// Menu commands: the same id in every menu that carries the command.
inline constexpr int kCmdOpenFile = 32775;
inline constexpr int kCmdOpenUrl = 32776;
inline constexpr int kCmdRealDownload = 32778;
inline constexpr int kCmdWmpDownload = 32779;
inline constexpr int kCmdMenuLiveUpdate = 32784;
inline constexpr int kCmdOptions = 32771;
inline constexpr int kCmdAlwaysOnTop = 32785;
inline constexpr int kCmdExit = 32772;
inline constexpr int kCmdHelpContents = 32780;
inline constexpr int kCmdWebsite = 32781;
inline constexpr int kCmdAbout = 32773;
inline constexpr int kCmdRecord = 32790;
inline constexpr int kCmdUpdateGuide = 32791;
inline constexpr int kCmdAddPlaylist = 32792;
inline constexpr int kCmdPlaylists = 32793;
inline constexpr int kCmdTvGuide = 32794;

// Opening a file: the open dialog's filter, "|" between labels and patterns.
inline constexpr char kMediaFileFilter[] =
    "Media files (all types) | *.asf; *.wmv; *.wma; *.rm; *.ram; *.ra; *.avi; *.smi; *.smil; "
    "*.mp3; *.wav; *.mp2; *.mpa; *.wav; *.mkv; *.mka | Windows Media file(*.asf;*.wmv;*.wma) | *.asf; *.wmv; "
    "*.wma | Real Media files(*.rm;*.ram;*.ra;*.avi;*.smi;*.smil) | *.rm; *.ram; *.ra; *.avi; "
    "*.smi; *.smil | All Files (*.*) | *.* ||";

// The Open URL dialog.
inline constexpr char kOpenUrlTitle[] = "Open URL";
inline constexpr char kOpenUrlExplanation[] =
    "Enter the URL or path to a media file on the Internet that you want to play "
    "(http://www.example.com/live/news.asf)";
inline constexpr char kOpenUrlLabel[] = "Open:";
inline constexpr char kMsgEnterUrl[] =
    "Please enter a url address to play, or click Cancel to close this dialog.";

// The About window.
inline constexpr char kAboutTitle[] = "About Zentavo";
inline constexpr char kAboutProduct[] = "Zentavo";
inline constexpr char kAboutVersion[] = "Version 2.0 Build 160";
inline constexpr char kAboutSupportCaption[] = "Technical Support:";
inline constexpr char kAboutSalesCaption[] = "Sales Support:";
inline constexpr char kAboutWebsiteCaption[] = "Website Address:";
