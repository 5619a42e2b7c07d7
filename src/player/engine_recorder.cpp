#include "player/engine_recorder.h"

#include <mpv/client.h>

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>

#include "player/mpv_names.h"

namespace {

// Some containers (raw mp3) do not report failed writes: a recording also ends when its disk
// has less than this left.
constexpr qint64 kMinFreeBytes = 1024 * 1024;
constexpr int kCheckPeriodMs = 1000;

}  // namespace

bool CEngineRecorder::Start(const QString& path) {
    if (m_handle == nullptr || path.isEmpty()) return false;
    End();
    const QByteArray target = path.toUtf8();
    if (mpv_set_property_string(m_handle, mpv_names::kStreamRecord, target.constData()) < 0)
        return false;
    m_file = path;
    m_identity = IdentityOf(path);
    m_checkClock.start();
    return true;
}

void CEngineRecorder::End() {
    if (m_handle == nullptr || m_file.isEmpty()) return;
    mpv_set_property_string(m_handle, mpv_names::kStreamRecord, "");
    m_file.clear();
    m_identity.reset();
}

bool CEngineRecorder::OnLogMessage(const mpv_event_log_message& message) {
    if (m_file.isEmpty() || QByteArray(message.prefix) != mpv_names::kRecorderLog) return false;
    QString reason = QString::fromUtf8(message.text).trimmed();
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);  // it is told inside a sentence
    Fail(reason);
    return true;
}

bool CEngineRecorder::Check() {
    if (m_file.isEmpty() || m_checkClock.elapsed() < kCheckPeriodMs) return false;
    m_checkClock.restart();
    const QString fault = FindFault();
    if (fault.isEmpty()) return false;
    Fail(fault);
    return true;
}

QString CEngineRecorder::FindFault() {
    // The engine writes on into a file that was removed, or that a removed folder or an
    // unmounted disk took away: the name then leads nowhere, or to another file.
    const std::optional<FileIdentity> identity = IdentityOf(m_file);
    if (!m_identity) {
        m_identity = identity;  // the engine had not made the file yet
    } else if (identity != m_identity) {
        return QStringLiteral("the file %1 is gone (removed, or its folder or disk)").arg(m_file);
    }
    const QStorageInfo volume(QFileInfo(m_file).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() < kMinFreeBytes)
        return QStringLiteral("the disk is full");
    return {};
}

std::optional<CEngineRecorder::FileIdentity> CEngineRecorder::IdentityOf(const QString& path) {
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

void CEngineRecorder::Fail(const QString& reason) {
    m_error = reason;
    ++m_failures;
    End();
}
