#pragma once

// Names and texts of the desktop integration.

#include <QtGlobal>

// The media player interface on the session bus.
inline constexpr char kMprisService[] = "org.mpris.MediaPlayer2.zentavo";
inline constexpr char kMprisObjectPath[] = "/org/mpris/MediaPlayer2";
inline constexpr char kMprisRootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char kMprisPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
inline constexpr char kPropertiesChanged[] = "PropertiesChanged";

inline constexpr char kMprisIdentity[] = "Zentavo";
inline constexpr char kMprisDesktopEntry[] = "example.zentavo.Zentavo";
inline constexpr char kStatusPlaying[] = "Playing";
inline constexpr char kStatusPaused[] = "Paused";
inline constexpr char kStatusStopped[] = "Stopped";
inline constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
inline constexpr char kTrackPathPrefix[] = "/org/zentavo/Zentavo/track/";
inline constexpr char kMetaTrackId[] = "mpris:trackid";
inline constexpr char kMetaTitle[] = "xesam:title";
inline constexpr char kMetaUrl[] = "xesam:url";
inline constexpr char kMetaArtist[] = "xesam:artist";
inline constexpr char kMetaAlbum[] = "xesam:album";

// Errors a call on the bus answers with: a name under kMprisErrorPrefix, and a sentence.
inline constexpr char kMprisErrorPrefix[] = "org.mpris.MediaPlayer2.zentavo.Error.";
inline constexpr char kErrorNameNotReady[] = "NotReady";
inline constexpr char kErrorNameUnsupportedUri[] = "UnsupportedUri";
inline constexpr char kErrorNameFailed[] = "Failed";
inline constexpr char kErrorNotStarted[] =
    "Zentavo is starting; the command can be given again once its window is ready.";
inline constexpr qsizetype kUriShownInErrors = 100;  // characters of a refused address
inline constexpr char kErrorUnsupportedUri[] =
    "Zentavo opens http, https, mms, rtsp and file addresses and absolute file paths, not \"%1\".";

// How often the player's state is compared with what the bus was last told.
inline constexpr int kMprisPollMs = 200;

// Desktop notifications of a new song.
inline constexpr char kNotificationsService[] = "org.freedesktop.Notifications";
inline constexpr char kNotificationsPath[] = "/org/freedesktop/Notifications";
inline constexpr char kNotificationsInterface[] = "org.freedesktop.Notifications";
inline constexpr int kSongNotifierPollMs = 1000;
inline constexpr int kNotificationTimeoutMs = 5000;

// What OpenUri and the desktop entry accept.
inline constexpr const char* kSupportedUriSchemes[] = {"http", "https", "mms", "rtsp", "file"};
inline constexpr const char* kSupportedMimeTypes[] = {"video/x-ms-asf",
                                                      "video/x-ms-wmv",
                                                      "audio/x-ms-wma",
                                                      "audio/mpeg",
                                                      "audio/x-wav",
                                                      "audio/x-pn-realaudio",
                                                      "application/vnd.rn-realmedia",
                                                      "video/x-msvideo",
                                                      "application/smil+xml",
                                                      "x-scheme-handler/mms",
                                                      "x-scheme-handler/rtsp"};
