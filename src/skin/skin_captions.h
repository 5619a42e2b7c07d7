#pragma once

// The words drawn into the skin's button bitmaps. The skin generator draws them, and the
// buttons carry them as their accessible names, so that a screen reader says what is on screen
// (the tooltip, a longer text, is the description).
inline constexpr char kCaptionBrowse[] = "Browse";
inline constexpr char kCaptionSearch[] = "Search";
inline constexpr char kCaptionFavourites[] = "Favourites";
inline constexpr char kCaptionHistory[] = "History";
inline constexpr char kCaptionChannels[] = "Channels";
inline constexpr char kCaptionUpdate[] = "Update";
inline constexpr char kCaptionHelp[] = "Help";
inline constexpr char kCaptionClose[] = "Close";

// The transport bar's buttons show signs, not words; their names say what the signs mean.
inline constexpr char kCaptionPlay[] = "Play";
inline constexpr char kCaptionPause[] = "Pause";
inline constexpr char kCaptionStop[] = "Stop";
inline constexpr char kCaptionMute[] = "Mute";
inline constexpr char kCaptionSound[] = "Sound";
inline constexpr char kCaptionVolume[] = "Volume";
