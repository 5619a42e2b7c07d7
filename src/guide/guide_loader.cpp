#include "guide/guide_loader.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "guide/guide_download.h"
#include "guide/guide_file.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"
#include "guide/xmltv_reader.h"
#include "guide/xmltv_time.h"

namespace {

constexpr int kMaxWarnings = 20;
// No real guide has more channels; the bound keeps the set of channel names small.
constexpr int kMaxChannels = 200000;
constexpr qint64 kDaySeconds = 24 * 60 * 60;

QString Folded(QByteArrayView utf8) {
    return QString::fromUtf8(utf8).toCaseFolded();
}

QString Shown(QByteArrayView utf8) {
    return QString::fromUtf8(utf8.first(std::min<qsizetype>(utf8.size(), 80)));
}

// The keys by which stations find their guide channel.
struct StationKeys {
    QSet<QString> tvgIds;               // folded
    QHash<QString, QStringList> names;  // folded -> the names as the stations spell them
};

StationKeys ReadStationKeys(CDaoDatabase& db) {
    StationKeys keys;
    CGuideStatement names(db, "SELECT StationName FROM Station");
    while (names.Step()) {
        const QString name = names.Text(0);
        QStringList& spellings = keys.names[name.toCaseFolded()];
        if (!spellings.contains(name)) spellings << name;
    }
    if (HasGuideTables(db)) {
        CGuideStatement ids(db, "SELECT GuideChannelID FROM StationGuide");
        while (ids.Step()) keys.tvgIds.insert(ids.Text(0).toCaseFolded());
    }
    return keys;
}

struct TooManyChannels {
    int line;
};

// Writes what the reader finds into the emptied guide tables, keeping what stations use.
class CGuideWriter final : public IXmltvSink {
public:
    CGuideWriter(CDaoDatabase& db, StationKeys keys, qint64 cutoff, GuideLoadResult& result)
        : m_keys(std::move(keys)),
          m_cutoff(cutoff),
          m_result(result),
          m_insertChannel(db,
                          "INSERT INTO GuideChannel (GuideChannelID, DisplayName) VALUES (?1, ?2)"),
          m_insertProgramme(db,
                            "INSERT INTO Programme (GuideChannelID, StartTime, StopTime, Title, "
                            "Description) VALUES (?1, ?2, ?3, ?4, ?5)") {}

    // The file about to be read, and how progress is told.
    void BeginFile(const QString& name, const CGuideFile* file, qint64 doneBefore, qint64 total,
                   const CGuideLoader::Progress* progress, const std::atomic<bool>* cancel) {
        m_name = name;
        m_file = file;
        m_doneBefore = doneBefore;
        m_total = total;
        m_progress = progress;
        m_cancel = cancel;
    }

    void Channel(const XmltvChannel& channel) override {
        const QString key = Folded(channel.id);
        m_lastChannel.clear();  // what a programme's channel means may change now
        if (key.isEmpty()) return Warn(channel.line, QStringLiteral("a channel without an id"));
        if (m_kept.contains(key)) return;  // named again by a later source
        bool used = m_keys.tvgIds.contains(key);
        for (const QByteArray& name : channel.displayNames)
            used = used || m_keys.names.contains(Folded(name));
        if (m_kept.size() + m_declared.size() >= kMaxChannels) throw TooManyChannels{channel.line};
        if (!used) {
            m_declared.insert(key);
            return;
        }
        m_declared.remove(key);
        m_kept.insert(key);
        ++m_result.counts.channels;
        // Each display name, and the station's spelling of it where that differs: the engine
        // compares text without regard to case for ASCII letters only, so "MÜNCHEN TV" would
        // not find the station "München TV".
        QStringList written;
        for (const QByteArray& name : channel.displayNames) {
            QStringList spellings = m_keys.names.value(Folded(name));
            spellings.prepend(QString::fromUtf8(name));
            for (const QString& spelling : spellings) {
                if (written.contains(spelling)) continue;
                written << spelling;
                m_insertChannel.Reset();
                m_insertChannel.Bind(1, QByteArrayView(channel.id));
                m_insertChannel.Bind(2, spelling);
                m_insertChannel.Step();
            }
        }
    }

    void Programme(const XmltvProgramme& programme) override {
        if (programme.channel != m_lastChannel) {
            m_lastChannel = programme.channel;
            m_lastUse = UseOf(programme.channel);
        }
        if (m_lastUse == Use::Unused) {
            ++m_result.counts.unusedChannel;
            return;
        }
        if (m_lastUse == Use::Unknown) {
            ++m_result.counts.unknownChannel;
            return Warn(programme.line, QStringLiteral("a programme of the unknown channel \"%1\"")
                                            .arg(Shown(programme.channel)));
        }
        const std::optional<qint64> start = ParseXmltvTime(programme.start);
        std::optional<qint64> stop;
        if (!programme.stop.isEmpty()) stop = ParseXmltvTime(programme.stop);
        if (!start || (!programme.stop.isEmpty() && (!stop || *stop <= *start))) {
            ++m_result.counts.unreadableTime;
            return Warn(programme.line, QStringLiteral("a programme with the unreadable time "
                                                       "\"%1\"")
                                            .arg(Shown(!start ? programme.start : programme.stop)));
        }
        if (stop && *stop < m_cutoff) {
            ++m_result.counts.ended;
            return;
        }
        m_insertProgramme.Reset();
        m_insertProgramme.Bind(1, QByteArrayView(programme.channel));
        m_insertProgramme.Bind(2, *start);
        if (stop)
            m_insertProgramme.Bind(3, *stop);
        else
            m_insertProgramme.BindNull(3);
        m_insertProgramme.Bind(4, QByteArrayView(programme.title));
        m_insertProgramme.Bind(5, QByteArrayView(programme.description));
        m_insertProgramme.Step();
        if (programme.cut) {
            ++m_result.counts.cut;
            Warn(programme.line, QStringLiteral("a title longer than %1 KiB or a description "
                                                "longer than %2 KiB was cut there")
                                     .arg(kMaxTitleBytes / 1024)
                                     .arg(kMaxDescriptionBytes / 1024));
        }
    }

    bool Continue(qint64) override {
        if (m_progress != nullptr && *m_progress) {
            (*m_progress)(QStringLiteral("Reading %1").arg(m_name),
                          m_doneBefore + m_file->Position(), m_total);
        }
        return m_cancel == nullptr || !m_cancel->load();
    }

private:
    enum class Use { Kept, Unused, Unknown };

    Use UseOf(const QByteArray& channel) const {
        const QString key = Folded(channel);
        if (m_kept.contains(key) || m_keys.tvgIds.contains(key)) return Use::Kept;
        return m_declared.contains(key) ? Use::Unused : Use::Unknown;
    }

    void Warn(int line, const QString& text) {
        if (m_result.warnings.size() < kMaxWarnings)
            m_result.warnings << QStringLiteral("%1: line %2: %3").arg(m_name).arg(line).arg(text);
    }

    const StationKeys m_keys;
    const qint64 m_cutoff;
    GuideLoadResult& m_result;
    CGuideStatement m_insertChannel;
    CGuideStatement m_insertProgramme;
    QSet<QString> m_kept;      // folded ids of the channels stored
    QSet<QString> m_declared;  // folded ids of the guide's other channels
    QByteArray m_lastChannel;  // programmes come grouped by channel: the last one's use
    Use m_lastUse = Use::Unknown;
    QString m_name;
    const CGuideFile* m_file = nullptr;
    qint64 m_doneBefore = 0;
    qint64 m_total = 0;
    const CGuideLoader::Progress* m_progress = nullptr;
    const std::atomic<bool>* m_cancel = nullptr;
};

// Room in the page cache for the whole new guide while it is written: the engine writes no
// page to the file before the commit unless the cache is full, and once it does it locks the
// file against readers until the commit, so the window could not read the old guide meanwhile.
// Bounded all the same: a larger guide spills (and locks readers out) rather than use more
// memory. The connection's own size is restored afterwards.
class CLoadCacheSize {
public:
    explicit CLoadCacheSize(CDaoDatabase& db) : m_db(db) {
        CGuideStatement current(db, "PRAGMA cache_size");
        m_previous = current.Step() ? current.Integer(0) : 0;
        ExecuteGuideSql(db, "PRAGMA cache_size=-65536");
    }
    ~CLoadCacheSize() {
        try {
            CGuideStatement restore(
                m_db,
                QByteArray("PRAGMA cache_size=" + QByteArray::number(m_previous)).constData());
            restore.Execute();
        } catch (const CDaoException&) {
            // The connection keeps the larger cache: nothing is lost.
        }
    }
    CLoadCacheSize(const CLoadCacheSize&) = delete;
    CLoadCacheSize& operator=(const CLoadCacheSize&) = delete;

private:
    CDaoDatabase& m_db;
    qint64 m_previous = 0;
};

// Ends each programme without a stop where the next on its channel starts, then drops those
// with no next one and those ended before the cutoff; updates the counts.
void FinishProgrammes(CDaoDatabase& db, qint64 cutoff, GuideLoadCounts& counts) {
    ExecuteGuideSql(db,
                    "UPDATE Programme SET StopTime = (SELECT min(n.StartTime) FROM Programme n "
                    "WHERE n.GuideChannelID = Programme.GuideChannelID "
                    "AND n.StartTime > Programme.StartTime) WHERE StopTime IS NULL");
    counts.noEnd = ExecuteGuideSql(db, "DELETE FROM Programme WHERE StopTime IS NULL");
    CGuideStatement ended(db, "DELETE FROM Programme WHERE StopTime < ?1");
    ended.Bind(1, cutoff);
    counts.ended += ended.Execute();
    CGuideStatement stored(db, "SELECT count(*) FROM Programme");
    counts.programmes = stored.Step() ? int(stored.Integer(0)) : 0;
}

QString Counted(int count, const char* noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}

QString Summary(const GuideLoadCounts& counts, int sources) {
    QString text = QStringLiteral("Loaded %1 of %2 from %3.")
                       .arg(Counted(counts.programmes, "programme"),
                            Counted(counts.channels, "channel"), Counted(sources, "source"));
    QStringList skipped;
    auto add = [&](int count, const char* what) {
        if (count > 0) skipped << QStringLiteral("%1 %2").arg(count).arg(QLatin1String(what));
    };
    add(counts.unusedChannel, "of channels no station uses");
    add(counts.unknownChannel, "of unknown channels");
    add(counts.unreadableTime, "with an unreadable time");
    add(counts.ended, "that ended over a day ago");
    add(counts.noEnd, "without an end");
    if (!skipped.isEmpty())
        text +=
            QStringLiteral(" Programmes passed over: %1.").arg(skipped.join(QLatin1String(", ")));
    if (counts.cut > 0) text += QStringLiteral(" Long texts cut: %1.").arg(counts.cut);
    return text;
}

// Reads one file into the writer; a guide with too many channels fails like a malformed one.
XmltvReadResult ReadInto(CGuideFile& file, CGuideWriter& writer) {
    try {
        return ReadXmltv(file, writer);
    } catch (const TooManyChannels& tooMany) {
        XmltvReadResult result;
        result.errorLine = tooMany.line;
        result.error =
            QStringLiteral("more than %1 channels: not a programme guide").arg(kMaxChannels);
        return result;
    }
}

constexpr char kGuideKept[] = " The guide is as it was.";

GuideLoadResult Ended(GuideLoadResult::Outcome outcome, const QString& message) {
    GuideLoadResult result;
    result.outcome = outcome;
    result.message = message + QLatin1String(kGuideKept);
    return result;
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
    // Every source is at hand before anything is changed.
    GuideSourceFiles files;
    for (const QString& source : sources) {
        if (std::optional<GuideLoadResult> failed = OpenSource(source, files)) return *failed;
    }
    try {
        return Replace(sources, files, now - kDaySeconds);
    } catch (const CDaoException& error) {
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
        CGuideDownload download(m_downloadTimeoutMs, m_maxDownloadBytes);
        download.SetCancelFlag(m_cancel);
        if (m_progress) {
            download.SetProgress([&](qint64 received, qint64 size) {
                m_progress(QStringLiteral("Downloading %1").arg(source), received, size);
            });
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

GuideLoadResult CGuideLoader::Replace(const QStringList& sources, GuideSourceFiles& files,
                                      qint64 cutoff) {
    GuideLoadResult result;
    const StationKeys keys = ReadStationKeys(m_db);
    const CLoadCacheSize cacheSize(m_db);
    m_db.BeginTrans();
    try {
        EnsureGuideTables(m_db);
        ExecuteGuideSql(m_db, "DELETE FROM Programme");
        ExecuteGuideSql(m_db, "DELETE FROM GuideChannel");
        CGuideWriter writer(m_db, keys, cutoff, result);
        qint64 done = 0;
        for (size_t i = 0; i < files.files.size(); ++i) {
            const QString& name = sources[qsizetype(i)];
            CGuideFile& file = *files.files[i];
            writer.BeginFile(name, &file, done, files.totalBytes, &m_progress, m_cancel);
            const XmltvReadResult read = ReadInto(file, writer);
            if (read.cancelled) {
                m_db.Rollback();
                return Ended(GuideLoadResult::Outcome::Cancelled, QStringLiteral("Cancelled."));
            }
            if (!read.Ok()) {
                m_db.Rollback();
                return Ended(GuideLoadResult::Outcome::Failed, QStringLiteral("%1: line %2: %3.")
                                                                   .arg(name)
                                                                   .arg(read.errorLine)
                                                                   .arg(read.error));
            }
            done += file.Size();
        }
        FinishProgrammes(m_db, cutoff, result.counts);
        m_db.CommitTrans();
    } catch (const CDaoException&) {
        m_db.Rollback();
        throw;
    }
    result.outcome = GuideLoadResult::Outcome::Loaded;
    result.message = Summary(result.counts, int(sources.size()));
    return result;
}
