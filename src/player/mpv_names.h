#pragma once

// Names of the libmpv options, properties, commands and values this folder uses.
namespace mpv_names {

// Options set before initialisation.
inline constexpr char kConfig[] = "config";
inline constexpr char kLoadScripts[] = "load-scripts";
inline constexpr char kYtdl[] = "ytdl";
inline constexpr char kTerminal[] = "terminal";
inline constexpr char kIdle[] = "idle";
inline constexpr char kInputDefaultBindings[] = "input-default-bindings";
inline constexpr char kInputVoKeyboard[] = "input-vo-keyboard";
inline constexpr char kOsc[] = "osc";
inline constexpr char kOsdLevel[] = "osd-level";
inline constexpr char kVo[] = "vo";
inline constexpr char kAo[] = "ao";
inline constexpr char kVid[] = "vid";
inline constexpr char kHwdecInterop[] = "gpu-hwdec-interop";
inline constexpr char kNetworkTimeout[] = "network-timeout";
inline constexpr char kCachePauseWait[] = "cache-pause-wait";
inline constexpr char kReadaheadSecs[] = "demuxer-readahead-secs";
inline constexpr char kKeepAspect[] = "keepaspect";
inline constexpr char kVideoUnscaled[] = "video-unscaled";
inline constexpr char kKeepOpen[] = "keep-open";
inline constexpr char kRtspTransport[] = "rtsp-transport";
// The demuxer cache, which time-shift keeps live streams in.
inline constexpr char kCache[] = "cache";
inline constexpr char kSeekableCache[] = "demuxer-seekable-cache";
inline constexpr char kCacheOnDisk[] = "cache-on-disk";
inline constexpr char kCacheDir[] = "cache-dir";
inline constexpr char kDonateBuffer[] = "demuxer-donate-buffer";
inline constexpr char kDemuxerMaxBytes[] = "demuxer-max-bytes";
inline constexpr char kDemuxerMaxBackBytes[] = "demuxer-max-back-bytes";

// Observed properties.
inline constexpr char kPause[] = "pause";
inline constexpr char kPausedForCache[] = "paused-for-cache";
inline constexpr char kCacheBufferingState[] = "cache-buffering-state";
inline constexpr char kDemuxerCacheTime[] = "demuxer-cache-time";
inline constexpr char kTimePos[] = "time-pos";
inline constexpr char kDuration[] = "duration";
inline constexpr char kFileSize[] = "file-size";
inline constexpr char kSeekable[] = "seekable";
// Followed by an option's name and "/default-value": libmpv's default for it.
inline constexpr char kOptionInfo[] = "option-info/";
// The demuxer cache's state and the members of it that time-shift reads.
inline constexpr char kDemuxerCacheState[] = "demuxer-cache-state";
inline constexpr char kSeekableRanges[] = "seekable-ranges";
inline constexpr char kRangeStart[] = "start";
inline constexpr char kRangeEnd[] = "end";
inline constexpr char kTotalBytes[] = "total-bytes";
inline constexpr char kForwardBytes[] = "fw-bytes";
inline constexpr char kIcyTitle[] = "metadata/by-key/icy-title";
inline constexpr char kIcyName[] = "metadata/by-key/icy-name";
// The stream's own tags (looked up without regard to case: Vorbis comments are upper case).
inline constexpr char kTitleTag[] = "metadata/by-key/title";
inline constexpr char kArtistTag[] = "metadata/by-key/artist";
inline constexpr char kMute[] = "mute";
inline constexpr char kVolume[] = "volume";

// Recording and what the current source carries.
inline constexpr char kStreamRecord[] = "stream-record";
inline constexpr char kVideoTrackAlbumArt[] = "current-tracks/video/albumart";
inline constexpr char kAudioCodecName[] = "audio-codec-name";
// The log of the part that writes recordings, and the level the engine listens at.
inline constexpr char kRecorderLog[] = "recorder";
inline constexpr char kLogErrors[] = "error";

// Commands.
inline constexpr char kLoadfile[] = "loadfile";
inline constexpr char kReplace[] = "replace";
inline constexpr char kStop[] = "stop";
inline constexpr char kSeek[] = "seek";
inline constexpr char kAbsolute[] = "absolute";

// Values.
inline constexpr char kYes[] = "yes";
inline constexpr char kNo[] = "no";
inline constexpr char kAuto[] = "auto";
inline constexpr char kNull[] = "null";
inline constexpr char kLibmpv[] = "libmpv";
// RTSP over UDP first, then over TCP when no packets come: servers offer either.
inline constexpr char kRtspUdpThenTcp[] = "lavf";
// The usual sound outputs in libmpv's own order, then none: a machine without a sound device
// still plays (silently) instead of failing every stream.
inline constexpr char kAudioOutputs[] = "pipewire,pulse,alsa,jack,sdl,null";

}  // namespace mpv_names
