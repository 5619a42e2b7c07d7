#pragma once

// Fixed values of the player screen: templates, faces, link commands and welcome texts.

inline constexpr int kTemplatePlayerScreen = 135;
inline constexpr int kTemplatePageWindow = 159;
// Width of the panel's sunken edge; the client area, where the faces go, lies inside it.
inline constexpr int kSunkenEdge = 2;

// Faces (ShowPage's argument and the face shown).
inline constexpr int kPageWelcome = 0;
inline constexpr int kPageWmp = 1;
inline constexpr int kPageReal = 2;
inline constexpr int kPageBlank = 3;
inline constexpr int kPageConnecting = 4;

// Player types.
inline constexpr int kPlayerTypeWmp = 1;
inline constexpr int kPlayerTypeReal = 2;
inline constexpr int kPlayerTypePage = 3;

// Link commands.
inline constexpr int kCmdHelpLink = 1020;
inline constexpr int kCmdRealDownloadLink = 1022;
inline constexpr int kCmdWmpDownloadLink = 1023;
inline constexpr int kCmdAddPlaylistLink = 1024;

inline constexpr char kWelcomeText[] =
    "Please select a station from Stations List and click play to start. Please click link "
    "below for help if you have any problem.";
inline constexpr char kInstallText[] =
    "If you have problems watching stations, please be sure you have installed the latest "
    "version of FREE software RealPlayer and Windows Media Player.";
inline constexpr char kHelpLinkText[] = "Click here for help";
inline constexpr char kRealDownloadLinkText[] = "Click here to download FREE RealPlayer";
inline constexpr char kWmpDownloadLinkText[] = "click here to download FREE Windows Media player";
// Shown only while the catalogue has no station.
inline constexpr char kAddPlaylistLinkText[] = "Add a playlist...";
inline constexpr char kWelcomeFace[] = "Tahoma";
inline constexpr int kWelcomePoints = 8;
