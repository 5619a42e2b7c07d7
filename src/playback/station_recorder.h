#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>

class CMediaEngine;
class CPlayerScreenOps;
class CUserPrompt;
class QWidget;

// Records what the current player plays, unchanged, into a new file named after the station
// (see recording_file). A recording ends when the user stops it, and with its source: stop, a
// switch to another station, the end of the stream or the program's end. A recording that
// cannot start or goes wrong is told once; playback goes on. Call on the GUI thread only.
class CStationRecorder {
public:
    // screen and prompt must outlive the recorder; messages are placed over window.
    CStationRecorder(CPlayerScreenOps& screen, CUserPrompt& prompt, QWidget* window);

    // True when the player of that type has a source open that can be recorded.
    bool CanRecord(int playerType) const;
    bool IsRecording() const;
    // Starts recording what the player of that type plays, for the station's name.
    void Start(int playerType, const QString& station);
    void Stop();
    // Takes note of a recording the engine has ended; tells its error once.
    void Refresh();
    // "Recording 0:42" while recording; empty otherwise.
    QString StatusText() const;
    // The file of the recording under way, or of the last one.
    QString File() const { return m_file; }

private:
    // After a failure: what became of the file, as the message's second sentence (an empty
    // file is removed).
    QString KeepWhatWasRecorded();

    CPlayerScreenOps& m_screen;
    CUserPrompt& m_prompt;
    QWidget* m_window;
    CMediaEngine* m_engine = nullptr;  // the engine recording; null when not recording
    QString m_file;
    QElapsedTimer m_clock;
    std::uint64_t m_failuresSeen = 0;
};
