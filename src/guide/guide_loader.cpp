#include "guide/guide_loader.h"

#include <QLockFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "guide/guide_download.h"
#include "guide/guide_file.h"
#include "guide/guide_new_file.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"
#include "guide/guide_station_keys.h"
#include "guide/guide_store.h"
#include "guide/guide_writer.h"
#include "guide/xmltv_reader.h"

namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;
constexpr char kGuideKept[] = " The guide is as it was.";

GuideLoadResult Ended(GuideLoadResult::Outcome outcome, const QString& message) {
    GuideLoadResult result;
    result.outcome = outcome;
    result.message = message + QLatin1String(kGuideKept);
    return result;
}

GuideLoadResult CancelledLoad() {
    return Ended(GuideLoadResult::Outcome::Cancelled, QStringLiteral("Cancelled."));
}

// Reads one file into the writer; a guide with too many channels fails like a malformed one.
XmltvReadResult ReadInto(CGuideFile& file, CGuideWriter& writer) {
    try {
        return ReadXmltv(file, writer);
    } catch (const CGuideWriter::TooManyChannels& tooMany) {
        XmltvReadResult result;
        result.errorLine = tooMany.line;
        result.error = QStringLiteral("more than %1 channels: not a programme guide")
                           .arg(CGuideWriter::kMaxChannels);
        return result;
    }
}

QString ReadFailure(const QString& name, const XmltvReadResult& read) {
    if (read.sourceFailed) return QStringLiteral("%1: %2.").arg(name, read.error);
    return QStringLiteral("%1: line %2: %3.").arg(name).arg(read.errorLine).arg(read.error);
}

// A guide of nothing the user has: refused, so that the working guide stays.
GuideLoadResult NothingMatched(GuideLoadResult result) {
    result.outcome = GuideLoadResult::Outcome::Failed;
    result.message =
        QStringLiteral("Nothing in this guide belongs to your stations; the guide is as it was.");
    if (!result.unusedExamples.isEmpty()) {
        result.message += QStringLiteral(" Its channels include \"%1\".")
                              .arg(result.unusedExamples.join(QLatin1String("\", \"")));
    }
    return result;
}

// The guide tables of an older catalogue go once a guide file has taken their place; the
// space they held is given back to the disk. Not having done so changes nothing the user sees,
// so a failure (the window busy writing) waits for the next load.
void MoveOutOldGuide(CDaoDatabase& catalogue) {
    try {
        catalogue.BeginTrans();
        const bool dropped = DropOldGuideTables(catalogue);
        catalogue.CommitTrans();
        if (dropped) ExecuteGuideSql(catalogue, "VACUUM");
    } catch (const CDaoException&) {
        catalogue.Rollback();
    }
}

}  // namespace

// The sources, each downloaded or opened, in their order.
struct GuideSourceFiles {
    std::unique_ptr<QTemporaryDir> downloads;
    std::vector<std::unique_ptr<CGuideFile>> files;
    qint64 totalBytes = 0;
};

void CGuideLoader::SetDownloadLimits(int timeoutMs, qint64 maxBytes) {
    m_downloadTimeoutMs = timeoutMs;
    m_maxDownloadBytes = maxBytes;
}

GuideLoadResult CGuideLoader::Load(const QStringList& sources) {
    const qint64 now =
        m_now.isValid() ? m_now.toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
    if (!m_db.IsOpen())
        return Ended(GuideLoadResult::Outcome::Failed,
                     QStringLiteral("The catalogue is not open."));
    QLockFile loading(GuideFilePath(m_db.GetName()) + QStringLiteral(".lock"));
    loading.setStaleLockTime(0);  // a load may take long; a dead one's lock is still found stale
    if (!loading.tryLock(0)) {
        return Ended(GuideLoadResult::Outcome::Failed,
                     QStringLiteral("A programme guide is being loaded already."));
    }
    // Every source is at hand before anything is built.
    GuideSourceFiles files;
    for (const QString& source : sources) {
        if (std::optional<GuideLoadResult> failed = OpenSource(source, files)) return *failed;
    }
    try {
        // A day of the past, or as many as the longest archive keeps.
        const int pastDays = std::max(1, LongestCatchupDays(m_db));
        return Build(sources, files, now - pastDays * kDaySeconds);
    } catch (const CDaoException& error) {
        if (Cancelled()) return CancelledLoad();
        return Ended(
            GuideLoadResult::Outcome::Failed,
            QStringLiteral("The guide could not be written: %1.").arg(error.Description()));
    }
}

std::optional<GuideLoadResult> CGuideLoader::OpenSource(const QString& source,
                                                        GuideSourceFiles& files) {
    using Outcome = GuideLoadResult::Outcome;
    QString path = source;
    if (IsGuideUrl(source)) {
        if (!files.downloads) files.downloads = std::make_unique<QTemporaryDir>();
        path = files.downloads->filePath(QStringLiteral("guide-%1").arg(files.files.size()));
        const QString what = QStringLiteral("Downloading %1").arg(source);
        // Named before the first byte comes, so that a server that keeps it waiting is known.
        if (m_progress) m_progress(what, 0, -1);
        CGuideDownload download(m_downloadTimeoutMs, m_maxDownloadBytes);
        download.SetCancelFlag(m_cancel);
        if (m_progress) {
            download.SetProgress(
                [&](qint64 received, qint64 size) { m_progress(what, received, size); });
        }
        if (!download.Fetch(QUrl(source), path)) {
            return Ended(download.Cancelled() ? Outcome::Cancelled : Outcome::Failed,
                         QStringLiteral("%1: %2.").arg(source, download.ErrorText()));
        }
    } else if (source.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        path = QUrl(source).toLocalFile();
    } else if (source.contains(QLatin1String("://"))) {
        return Ended(
            Outcome::Failed,
            QStringLiteral("%1: only files and http or https addresses are read.").arg(source));
    }
    auto file = std::make_unique<CGuideFile>();
    if (!file->Open(path))
        return Ended(Outcome::Failed, QStringLiteral("%1: %2.").arg(source, file->ErrorText()));
    files.totalBytes += file->Size();
    files.files.push_back(std::move(file));
    return std::nullopt;
}

GuideLoadResult CGuideLoader::Build(const QStringList& sources, GuideSourceFiles& files,
                                    qint64 cutoff) {
    GuideLoadResult result;
    CNewGuideFile guide(GuideFilePath(m_db.GetName()));
    InterruptGuideSqlWhen(guide.Database(), m_cancel);
    if (std::optional<GuideLoadResult> failed =
            Fill(guide.Database(), sources, files, cutoff, result))
        return *failed;
    if (result.counts.programmes == 0) return NothingMatched(result);
    // The last moment a cancel is heeded: after it the new guide is in place.
    if (Cancelled()) return CancelledLoad();
    InterruptGuideSqlWhen(guide.Database(), nullptr);
    guide.PutInPlace();
    MoveOutOldGuide(m_db);
    result.outcome = GuideLoadResult::Outcome::Loaded;
    result.message = GuideLoadSummary(result.counts, int(sources.size()));
    return result;
}

std::optional<GuideLoadResult> CGuideLoader::Fill(CDaoDatabase& guide, const QStringList& sources,
                                                  GuideSourceFiles& files, qint64 cutoff,
                                                  GuideLoadResult& result) {
    guide.BeginTrans();
    CGuideWriter writer(guide, ReadGuideMatchKeys(m_db), cutoff, result);
    qint64 done = 0;
    for (size_t i = 0; i < files.files.size(); ++i) {
        const QString& name = sources[qsizetype(i)];
        CGuideFile& file = *files.files[i];
        writer.BeginFile(name, int(i), &file, done, files.totalBytes, &m_progress, m_cancel);
        const XmltvReadResult read = ReadInto(file, writer);
        if (read.cancelled) return CancelledLoad();
        if (!read.Ok()) return Ended(GuideLoadResult::Outcome::Failed, ReadFailure(name, read));
        done += file.Size();
    }
    writer.Finish();
    guide.CommitTrans();
    return std::nullopt;
}
