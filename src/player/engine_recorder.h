#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

struct mpv_handle;
struct mpv_event_log_message;

// Writes what one libmpv instance's current source sends, unchanged, into a file (the
// engine's stream record), and watches that the file can still be written: the engine's own
// write errors (told only in its log), a disk that is (nearly) full, and the file itself gone
// (removed, its folder removed, its disk unmounted), which the engine never notices. A failure
// ends the recording and is counted, so that its owner tells it once. GUI thread only.
class CEngineRecorder {
public:
    // handle may be null (an engine that could not start): nothing is then ever recorded.
    explicit CEngineRecorder(mpv_handle* handle) : m_handle(handle) {}

    // Starts writing to path (its extension chooses the container), ending a recording under
    // way first; false when the engine refuses.
    bool Start(const QString& path);
    // Closes the file complete. No failure is counted.
    void End();

    // The file being written; empty when not recording.
    const QString& File() const { return m_file; }
    // Recordings that ended in an error so far, and the last error.
    std::uint64_t Failures() const { return m_failures; }
    const QString& Error() const { return m_error; }

    // A line of the engine's log; true when it was the recorder's error, which ended the
    // recording.
    bool OnLogMessage(const mpv_event_log_message& message);
    // Call often (a few times a second): about once a second it looks at the disk and the
    // file. True when it found a fault, which ended the recording.
    bool Check();

private:
    // The device and inode the path named when it was last seen.
    using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;
    static std::optional<FileIdentity> IdentityOf(const QString& path);
    // The fault found on the disk or with the file; empty when there is none.
    QString FindFault();
    void Fail(const QString& reason);

    mpv_handle* m_handle;
    QString m_file;
    std::optional<FileIdentity> m_identity;  // known once the file exists
    QElapsedTimer m_checkClock;              // since the disk and the file were last looked at
    std::uint64_t m_failures = 0;
    QString m_error;
};
