#pragma once

// Numeric ids of the skin's bitmaps, cursors and icon. Each bitmap is reachable as
// ":/bitmaps/<id>.bmp" (see SkinBitmapPath), cursors as ":/cursors/<id>.png" and the icon as
// ":/icons/<id>-<size>.png" in every program that links the skin library.

// Backgrounds.
inline constexpr int kBmpMainBackground = 129;    // 393 x 452: main window, My Channels panel
inline constexpr int kBmpPlayerBackground = 132;  // 320 x 240: player hosts, blank page
inline constexpr int kBmpTransportBar = 136;      // 300 x 35
inline constexpr int kBmpPlayerScreen = 214;      // 320 x 240: welcome face of the player screen
inline constexpr int kBmpSplash = 223;            // 197 x 49, magenta cut out

inline constexpr int kIconApp = 128;

// Main window's left column, 80 (or 79) x 18.
inline constexpr int kBmpHelpHover = 228;
inline constexpr int kBmpHelpNormal = 229;
inline constexpr int kBmpHelpPressed = 230;
inline constexpr int kBmpUpdateHover = 231;
inline constexpr int kBmpChannelsNormal = 232;
inline constexpr int kBmpChannelsPressed = 233;
inline constexpr int kBmpChannelsHover = 234;
inline constexpr int kBmpBrowseNormal = 235;
inline constexpr int kBmpBrowsePressed = 236;
inline constexpr int kBmpBrowseHover = 237;
inline constexpr int kBmpFavouritesPressed = 238;
inline constexpr int kBmpSpare239 = 239;
inline constexpr int kBmpSpare240 = 240;
inline constexpr int kBmpSpare241 = 241;
inline constexpr int kBmpFavouritesNormal = 242;
inline constexpr int kBmpFavouritesHover = 243;
inline constexpr int kBmpSearchHover = 244;
inline constexpr int kBmpSearchNormal = 245;
inline constexpr int kBmpSearchPressed = 246;
inline constexpr int kBmpHistoryHover = 247;
inline constexpr int kBmpHistoryNormal = 248;
inline constexpr int kBmpHistoryPressed = 249;
inline constexpr int kBmpSpare250 = 250;
inline constexpr int kBmpUpdateNormal = 251;
inline constexpr int kBmpUpdatePressed = 252;
inline constexpr int kBmpFirstMainButton = 228;
inline constexpr int kBmpLastMainButton = 252;

// Transport bar.
inline constexpr int kBmpPlayNormal = 138;  // also the pressed image
inline constexpr int kBmpPlayDisabled = 139;
inline constexpr int kBmpPlayHover = 140;
inline constexpr int kBmpPauseHover = 141;
inline constexpr int kBmpPauseNormal = 142;  // also the pressed image
inline constexpr int kBmpPauseDisabled = 143;
inline constexpr int kBmpStopHover = 144;
inline constexpr int kBmpStopNormal = 145;
inline constexpr int kBmpStopPressed = 146;
inline constexpr int kBmpStopDisabled = 147;
inline constexpr int kBmpSoundHover = 151;  // the button shown while muted
inline constexpr int kBmpSoundNormal = 152;
inline constexpr int kBmpSoundPressed = 153;
inline constexpr int kBmpMuteHover = 154;  // the button shown while sound is on
inline constexpr int kBmpMuteNormal = 155;
inline constexpr int kBmpMutePressed = 156;

// Volume slider.
inline constexpr int kBmpSliderThumb = 148;  // 18 x 12, 8 bpp, three cells of 6 x 12
inline constexpr int kBmpSliderLeft = 149;   // 90 x 15, channel left of the thumb
inline constexpr int kBmpSliderRight = 150;  // 90 x 15, channel right of the thumb

// List header pieces, 8 bpp.
inline constexpr int kBmpHeaderLeft = 164;   // 2 x 20
inline constexpr int kBmpHeaderRight = 165;  // 2 x 20
inline constexpr int kBmpHeaderFill = 166;   // 1 x 20

// Search dialog, 61 x 14.
inline constexpr int kBmpSearchButtonNormal = 172;
inline constexpr int kBmpSearchButtonPressed = 173;
inline constexpr int kBmpSearchButtonHover = 174;
inline constexpr int kBmpCloseButtonHover = 175;
inline constexpr int kBmpCloseButtonNormal = 176;
inline constexpr int kBmpCloseButtonPressed = 177;

// My Channels panel, 120 x 28.
inline constexpr int kBmpRemoveHistoryHover = 205;
inline constexpr int kBmpAddFavouriteNormal = 206;
inline constexpr int kBmpAddFavouritePressed = 207;
inline constexpr int kBmpAddFavouriteHover = 208;
inline constexpr int kBmpRemoveFavouriteNormal = 209;
inline constexpr int kBmpRemoveFavouritePressed = 210;
inline constexpr int kBmpRemoveHistoryPressed = 211;
inline constexpr int kBmpRemoveFavouriteHover = 212;
inline constexpr int kBmpRemoveHistoryNormal = 213;

// Cursors over the list header's dividers (hot spot in the middle of 32 x 32).
inline constexpr int kCurDividerHidden = 218;
inline constexpr int kCurDivider = 219;
