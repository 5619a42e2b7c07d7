/*
 * Records a player's stream into a new file and keeps the engine and file of the one recording
 * under way. Start stops any earlier recording, checks that the engine has an open source, creates
 * the file with recording_file and only then asks the engine to record. Refresh drops the engine
 * once its failure count has moved or its recording file is no longer this one. IsRecording
 * compares the engine's file with the stored one, so a recording the engine ended stops counting
 * even before Refresh runs.
 */
#include "playback/station_recorder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "playback/playback_texts.h"
#include "playback/player_screen_ops.h"
#include "playback/recording_file.h"
#include "platform/user_prompt.h"
#include "player/media_engine.h"

namespace {

// "0:42", "12:05", "1:02:09".
QString Elapsed(qint64 ms) {
    const qint64 seconds = ms / 1000;
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg(seconds / 60 % 60)
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600) return minutesAndSeconds;
    // 3,729,000 ms gives 3729 s, so "2:09", padded to "02:09", then "1:02:09".
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds.rightJustified(5, '0'));
}

}  // namespace

CStationRecorder::CStationRecorder(CPlayerScreenOps& screen, CUserPrompt& prompt, QWidget* window)
    : m_screen(screen), m_prompt(prompt), m_window(window) {}

bool CStationRecorder::CanRecord(int playerType) const {
    const CMediaEngine* engine = m_screen.EngineOf(playerType);
    return engine != nullptr && engine->IsSourceOpen();
}

bool CStationRecorder::IsRecording() const {
    return m_engine != nullptr && m_engine->Status().recordingFile == m_file;
}

void CStationRecorder::Start(int playerType, const QString& station) {
    // A second Start ends the earlier recording before a new file is made.
    Stop();
    CMediaEngine* engine = m_screen.EngineOf(playerType);
    if (engine == nullptr || !engine->IsSourceOpen()) {
        m_prompt.Tell(m_window, QString::fromLatin1(kMsgRecordCannotStart).arg(kRecordNotOpen));
        return;
    }
    const MediaContent content = engine->Content();
    QString error;
    const QString file = recording_file::Create(
        recording_file::Folder(content),
        recording_file::BaseName(station, QDateTime::currentDateTime()),
        recording_file::Extension(content), &error);
    if (file.isEmpty()) {
        m_prompt.Tell(m_window, QString::fromLatin1(kMsgRecordCannotStart).arg(error));
        return;
    }
    // The count before starting; Refresh takes any change as this recording's failure.
    m_failuresSeen = engine->Status().recordingFailures;
    // A refused start leaves the just-made empty file, so it is removed.
    if (!engine->StartRecording(file)) {
        QFile::remove(file);
        m_prompt.Tell(m_window, QString::fromLatin1(kMsgRecordCannotStart).arg(kRecordNotOpen));
        return;
    }
    m_engine = engine;
    m_file = file;
    m_clock.start();
}

void CStationRecorder::Stop() {
    // m_file is kept, so File() still names the last recording.
    if (m_engine == nullptr) return;
    m_engine->StopRecording();
    m_engine = nullptr;
}

void CStationRecorder::Refresh() {
    if (m_engine == nullptr) return;
    const EngineStatus status = m_engine->Status();
    if (status.recordingFailures != m_failuresSeen) {
        m_engine = nullptr;  // first, so that the message is told once
        m_prompt.Tell(m_window, QString::fromLatin1(kMsgRecordStopped)
                                    .arg(status.recordingError, KeepWhatWasRecorded()));
    } else if (status.recordingFile != m_file) {
        // The engine ended the recording without a failure, so nothing is told.
        m_engine = nullptr;
    }
}

QString CStationRecorder::KeepWhatWasRecorded() {
    const QFileInfo file(m_file);
    // Reads the file after the failure to choose one of three endings.
    if (!file.exists()) return kMsgRecordLost;
    if (file.size() > 0) return QString::fromLatin1(kMsgRecordKept).arg(m_file);
    QFile::remove(m_file);  // an empty file would only be in the way
    return kMsgRecordNothing;
}

QString CStationRecorder::StatusText() const {
    if (!IsRecording()) return {};
    return QString::fromLatin1(kRecordingStatus).arg(Elapsed(m_clock.elapsed()));
}
