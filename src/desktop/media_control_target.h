#pragma once

#include <QString>

#include <optional>

// What the desktop's media controls see of the player window.
struct MediaStatus {
    enum class State { Stopped, Playing, Paused };
    State state = State::Stopped;
    QString stationSN;  // empty for an address or file played outside the catalogue
    QString title;      // the station's name
    QString onNow;      // what is on (a radio's song, else the programme); may be empty
    QString artist;     // the song's artist, when the stream's title named one (not in onNow)
    QString url;        // the address or file playing
    bool onNowFromStream = false;  // onNow is the stream's own title (a song), not a programme
    bool windowActive = false;     // the player's window is the one the user works in
    bool canPause = false;
    // A live stream with something kept to go back in: it can be moved through.
    bool canSeek = false;
    qint64 positionUs = 0;  // with canSeek: microseconds since the start of what is kept
    int volume = 0;  // 0 to 100
};

// Why a command from the desktop was not carried out.
struct MediaRefusal {
    enum class Reason { NotReady, Failed };
    Reason reason = Reason::Failed;
    QString text;  // what the window would have told the user
};
// Empty when the command was carried out.
using MediaOutcome = std::optional<MediaRefusal>;

// What the desktop's media controls drive: the same play, pause, stop, open and volume paths
// as the window's own buttons and menus. Called on the GUI thread. A command never waits for
// the user: what the window would say about it comes back as its refusal.
class CMediaControlTarget {
public:
    virtual ~CMediaControlTarget() = default;

    virtual MediaStatus Status() const = 0;
    virtual MediaOutcome Play() = 0;
    virtual MediaOutcome Pause() = 0;
    virtual MediaOutcome Stop() = 0;
    // Plays an address, a file:// URL or a file path as Open URL and Open do.
    virtual MediaOutcome OpenUri(const QString& uri) = 0;
    virtual void SetVolume(int percent) = 0;
    // Moves through what is kept of a live stream: by an offset, or to a position counted
    // from its start (both in microseconds, clamped into it); nothing happens without it.
    virtual void SeekBy(qint64 offsetUs) = 0;
    virtual void SeekTo(qint64 positionUs) = 0;
    virtual void Raise() = 0;
    virtual void Quit() = 0;
};
