#pragma once

// Fixed values of the player controls and hosts: texts, menu items, states and sizes.

// Windows Media Player play states.
namespace wmp_state {
inline constexpr int kUndefined = 0;
inline constexpr int kStopped = 1;
inline constexpr int kPaused = 2;
inline constexpr int kPlaying = 3;
inline constexpr int kBuffering = 6;
inline constexpr int kWaiting = 7;
inline constexpr int kMediaEnded = 8;
inline constexpr int kTransitioning = 9;
inline constexpr int kReady = 10;
inline constexpr int kReconnecting = 11;
}  // namespace wmp_state

// RealPlayer play states.
namespace rm_state {
inline constexpr int kStopped = 0;
inline constexpr int kContacting = 1;
inline constexpr int kBuffering = 2;
inline constexpr int kPlaying = 3;
inline constexpr int kPaused = 4;
inline constexpr int kSeeking = 5;
}  // namespace rm_state

// Status texts of the Windows Media Player control.
inline constexpr char kWmpStatusConnecting[] = "Connecting...";
inline constexpr char kWmpStatusBuffering[] = "Buffering (%1%)";
inline constexpr char kWmpStatusPlaying[] = "Playing";
inline constexpr char kWmpStatusPaused[] = "Paused";
inline constexpr char kWmpStatusStopped[] = "Stopped";
inline constexpr char kWmpStatusReady[] = "Ready";
// Both controls say this while a station that stopped sending is tried again.
inline constexpr char kStatusReconnecting[] = "Reconnecting...";

// Status texts of the RealPlayer control, and the host's replacements for an empty one.
inline constexpr char kRmStatusContacting[] = "Contacting...";
inline constexpr char kRmStatusBuffering[] = "Buffering %1%";
inline constexpr char kRmStatusReady[] = "Ready";
inline constexpr char kRmStatusError[] = "Error";
inline constexpr char kRmHostPlaying[] = "Playing";
inline constexpr char kRmHostPaused[] = "Paused";
inline constexpr char kRmHostSeeking[] = "Seeking";

// Host messages and the right-click menu.
inline constexpr char kPlayerInitializeFailed[] = "Player initialize failed";
inline constexpr int kMenuFullScreen = 1;
inline constexpr int kMenuNotOnTop = 3;
inline constexpr int kMenuKeepOnTop = 4;
// What screen readers call the area the video is shown in.
inline constexpr char kPictureName[] = "Picture";
// The menu names the key that does the same (after a tab, where menus show keys).
inline constexpr char kMenuTextFullScreen[] = "Full Screen\tF11";
inline constexpr char kMenuTextKeepOnTop[] = "Keep player on top of other Window";
inline constexpr char kMenuTextNotOnTop[] = "Not always on top of other Window";
inline constexpr int kMenuRecord = 5;
inline constexpr char kMenuTextRecord[] = "Record";

// Prefix of a local file's address.
inline constexpr char kLocalUrlPrefix[] = "file:\\\\";

// Settings the hosts give their controls.
inline constexpr int kWmpBufferingTimeMs = 10000;
inline constexpr char kWmpUiModeNone[] = "none";

// The RealPlayer control's own control bar, kept below the host window's edge.
inline constexpr int kRmControlBarHeight = 68;

// Window templates of the two hosts.
inline constexpr int kTemplateWmpViewer = 130;
inline constexpr int kTemplateRmViewer = 157;

// Host size when it has no parent: the player screen's size.
inline constexpr int kDefaultHostWidth = 388;
inline constexpr int kDefaultHostHeight = 305;

// How long "media ended" is reported before the player counts as stopped.
inline constexpr int kMediaEndedHoldMs = 1000;
