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
inline constexpr char kMsgUnsupportedMedia[] = "Unsupported media type!";
inline constexpr char kMsgEnterValidAddress[] = "Please enter a valid address for playing!";
