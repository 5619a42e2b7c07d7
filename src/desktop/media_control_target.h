#pragma once

#include <QString>

// What the desktop's media controls see of the player window.
struct MediaStatus {
    enum class State { Stopped, Playing, Paused };
    State state = State::Stopped;
    QString stationSN;  // empty for an address or file played outside the catalogue
    QString title;      // the station's name
    QString onNow;      // what the stream says is on (a radio's song); may be empty
    QString artist;     // the artist of onNow when it reads "Artist - Title"
    QString url;        // the address or file playing
    bool canPause = false;
    int volume = 0;  // 0 to 100
};

// What the desktop's media controls drive: the same play, pause, stop, open and volume paths
// as the window's own buttons and menus. Called on the GUI thread.
class CMediaControlTarget {
public:
    virtual ~CMediaControlTarget() = default;

    virtual MediaStatus Status() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Plays an address, a file:// URL or a file path as Open URL and Open do (they tell the
    // user what went wrong).
    virtual void OpenUri(const QString& uri) = 0;
    virtual void SetVolume(int percent) = 0;
    virtual void Raise() = 0;
    virtual void Quit() = 0;
};
