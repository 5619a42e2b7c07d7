/*
 * Takes channels and programmes from the XMLTV reader through the IXmltvSink calls and stores the
 * kept ones with three prepared inserts. BeginFile comes before each source's calls. Channel
 * decides which channel keys are kept, and Programme resolves each programme's channel once per
 * run of one channel and inserts the programme. Finish runs after the last source: it fills
 * missing stops and deletes what cannot be shown. Counts and up to twenty warnings go into the
 * caller's GuideLoadResult.
 */
#include "guide/guide_writer.h"

#include "guide/guide_file.h"
#include "guide/guide_store.h"
#include "guide/xmltv_time.h"

namespace {

constexpr int kMaxWarnings = 20;
constexpr int kMaxUnusedExamples = 3;
constexpr qsizetype kShownBytes = 80;

// A text of the guide as a message quotes it: shortened, control characters escaped.
QString Shown(QByteArrayView utf8) {
    // The text is cut to its first 80 bytes before decoding. A cut through a multibyte character
    // decodes to a replacement character rather than failing. A tab is shown as \x09.
    const QString text = QString::fromUtf8(utf8.first(std::min(utf8.size(), kShownBytes)));
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// Unused channels are kept only as hashes, so each costs little memory; two keys with the same
// hash are counted as one.
size_t HashOf(const QString& key) {
    return qHash(key);
}

}  // namespace

CGuideWriter::CGuideWriter(CDaoDatabase& guide, GuideMatchKeys keys, qint64 cutoff,
                           GuideLoadResult& result)
    : m_guide(guide),
      m_keys(std::move(keys)),
      m_cutoff(cutoff),
      m_result(result),
      m_insertChannel(guide, "INSERT OR IGNORE INTO Channel (ChannelKey) VALUES (?1)"),
      m_insertName(guide, "INSERT INTO ChannelName (NameKey, ChannelKey) VALUES (?1, ?2)"),
      // Once per channel and start from the sources together, the first source's; a source
      // may give several programmes of one start (a block and its parts), each once.
      m_insertProgramme(guide,
                        "INSERT INTO Programme (ChannelKey, StartTime, StopTime, Title, "
                        "Description, Source, SubTitle, Episode) "
                        "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8 WHERE NOT EXISTS "
                        "(SELECT 1 FROM Programme WHERE ChannelKey = ?1 AND StartTime = ?2 "
                        "AND (Source < ?6 OR StopTime IS ?3))") {}

void CGuideWriter::BeginFile(const QString& name, int source, const CGuideFile* file,
                             qint64 doneBefore, qint64 total, const Progress* progress,
                             const std::atomic<bool>* cancel) {
    m_name = name;
    m_source = source;
    m_file = file;
    m_doneBefore = doneBefore;
    m_total = total;
    m_progress = progress;
    m_cancel = cancel;
    m_lastChannel.clear();
}

void CGuideWriter::Channel(const XmltvChannel& channel) {
    const QString key = GuideKey(QString::fromUtf8(channel.id));
    m_lastChannel.clear();  // what a programme's channel means may change now
    if (key.isEmpty()) return Warn(channel.line, QStringLiteral("a channel without an id"));
    if (m_kept.contains(key)) return;  // named again by a later source
    // A channel is kept when its id is a station's tvg-id, or when any of its display names is a
    // station's tvg-name or name. Names are folded and each is listed once, in order.
    bool used = m_keys.ids.contains(key);
    QStringList names;
    for (const QByteArray& name : channel.displayNames) {
        const QString nameKey = GuideKey(QString::fromUtf8(name));
        used = used || m_keys.names.contains(nameKey);
        if (!names.contains(nameKey)) names << nameKey;
    }
    // The limit counts channels kept and unused before this one is added. So when 200000 are known
    // the next distinct channel throws, and exactly 200000 fit.
    if (qsizetype(m_kept.size() + m_unused.size()) >= kMaxChannels)
        throw TooManyChannels{channel.line};
    if (!used) {
        // insert gives second == false for an id already counted, so each unused channel is
        // counted once, and at most three are quoted as examples.
        if (m_unused.insert(HashOf(key)).second) {
            ++m_result.counts.unusedChannels;
            if (m_result.unusedExamples.size() < kMaxUnusedExamples)
                m_result.unusedExamples << Shown(channel.id);
        }
        return;
    }
    Keep(key);
    // A channel kept here gets its display names; one kept by UseOf from a programme gets none.
    for (const QString& name : names) {
        m_insertName.Reset();
        m_insertName.Bind(1, name);
        m_insertName.Bind(2, key);
        m_insertName.Step();
    }
}

void CGuideWriter::Keep(const QString& key) {
    m_kept.insert(key);
    // The statement is reused for every channel, so it is reset before it is bound again.
    m_insertChannel.Reset();
    m_insertChannel.Bind(1, key);
    m_insertChannel.Step();
}

CGuideWriter::Use CGuideWriter::UseOf(const QByteArray& channel) {
    // The folded key stays in m_lastKey, which Programme binds as the channel of every following
    // programme of that channel.
    m_lastKey = GuideKey(QString::fromUtf8(channel));
    if (m_kept.contains(m_lastKey)) return Use::Kept;
    if (m_keys.ids.contains(m_lastKey)) {
        Keep(m_lastKey);  // a station's tvg-id, though the guide does not declare it
        return Use::Kept;
    }
    // Unused is a declared channel that no station wants and is counted silently; Unknown is a
    // channel never declared and is warned about.
    return m_unused.count(HashOf(m_lastKey)) != 0 ? Use::Unused : Use::Unknown;
}

void CGuideWriter::Programme(const XmltvProgramme& programme) {
    // The use is looked up again only when the channel text changes. An empty channel is always
    // looked up, because an empty m_lastChannel also means that nothing is cached after BeginFile
    // or Channel.
    if (programme.channel != m_lastChannel || m_lastChannel.isEmpty()) {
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
    // A programme without a stop is stored with a null stop, which Finish fills in.
    const std::optional<qint64> start = ParseXmltvTime(programme.start);
    const bool hasStop = !programme.stop.isEmpty();
    const std::optional<qint64> stop =
        hasStop ? ParseXmltvTime(programme.stop) : std::optional<qint64>();
    if (!start || (hasStop && !stop)) {
        ++m_result.counts.unreadableTime;
        return Warn(programme.line, QStringLiteral("a programme with the unreadable time \"%1\"")
                                        .arg(Shown(!start ? programme.start : programme.stop)));
    }
    if (stop && *stop < *start) {
        ++m_result.counts.stopBeforeStart;
        return Warn(programme.line,
                    QStringLiteral("a programme whose stop \"%1\" is before its start \"%2\"")
                        .arg(Shown(programme.stop), Shown(programme.start)));
    }
    // A programme that ended before the cutoff is dropped now. One without a stop waits for
    // Finish, which applies the cutoff again.
    if (stop && *stop < m_cutoff) {
        ++m_result.counts.ended;
        return;
    }
    // A programme of no length is kept until Finish: a programme before it without a stop
    // ends where it starts.
    m_insertProgramme.Reset();
    m_insertProgramme.Bind(1, m_lastKey);
    m_insertProgramme.Bind(2, *start);
    if (stop)
        m_insertProgramme.Bind(3, *stop);
    else
        m_insertProgramme.BindNull(3);
    m_insertProgramme.Bind(4, QByteArrayView(programme.title));
    m_insertProgramme.Bind(5, QByteArrayView(programme.description));
    m_insertProgramme.Bind(6, qint64(m_source));
    m_insertProgramme.Bind(7, QByteArrayView(programme.subTitle));
    m_insertProgramme.Bind(8, QByteArrayView(programme.episode));
    // Execute reports 0 changed rows when the NOT EXISTS guard skipped the insert.
    if (m_insertProgramme.Execute() == 0) {
        ++m_result.counts.repeated;
        return;
    }
    // A cut text is warned about only for a programme that was stored.
    if (programme.cut) {
        ++m_result.counts.cut;
        Warn(programme.line, QStringLiteral("a title longer than %1 KiB or a description longer "
                                            "than %2 KiB was cut there")
                                 .arg(kMaxTitleBytes / 1024)
                                 .arg(kMaxDescriptionBytes / 1024));
    }
}

bool CGuideWriter::Continue(qint64) {
    // Progress adds this file's position to the bytes of the sources before it; returning false
    // stops the reader once cancel is set.
    if (m_progress != nullptr && *m_progress) {
        (*m_progress)(QStringLiteral("Reading %1").arg(m_name), m_doneBefore + m_file->Position(),
                      m_total);
    }
    return m_cancel == nullptr || !m_cancel->load();
}

void CGuideWriter::Finish() {
    GuideLoadCounts& counts = m_result.counts;
    // Example: a programme starting at 20:00 with a null stop, followed on its channel by one at
    // 20:45, gets the stop 20:45. The last stopless programme of a channel has no later start, so
    // min gives NULL and the next delete counts it as noEnd.
    ExecuteGuideSql(m_guide,
                    "UPDATE Programme SET StopTime = (SELECT min(n.StartTime) FROM Programme n "
                    "WHERE n.ChannelKey = Programme.ChannelKey "
                    "AND n.StartTime > Programme.StartTime) WHERE StopTime IS NULL");
    counts.noEnd = ExecuteGuideSql(m_guide, "DELETE FROM Programme WHERE StopTime IS NULL");
    // A programme of no length was kept until here only so that it could end the stopless one
    // before it; now it goes.
    counts.zeroLength =
        ExecuteGuideSql(m_guide, "DELETE FROM Programme WHERE StopTime = StartTime");
    // The cutoff is applied again to the stops just filled in, and these deletions add to the
    // count made while reading.
    CGuideStatement ended(m_guide, "DELETE FROM Programme WHERE StopTime < ?1");
    ended.Bind(1, m_cutoff);
    counts.ended += ended.Execute();
    CGuideStatement stored(m_guide, "SELECT count(*), count(DISTINCT ChannelKey) FROM Programme");
    if (stored.Step()) {
        counts.programmes = int(stored.Integer(0));
        counts.channels = int(stored.Integer(1));
    }
}

void CGuideWriter::Warn(qint64 line, const QString& text) {
    // Warnings after the twentieth are dropped, while the counts still record them.
    if (m_result.warnings.size() < kMaxWarnings)
        m_result.warnings << QStringLiteral("%1: line %2: %3").arg(m_name).arg(line).arg(text);
}
