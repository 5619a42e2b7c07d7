#pragma once

#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <unordered_set>

#include "guide/guide_load_result.h"
#include "guide/guide_statement.h"
#include "guide/guide_station_keys.h"
#include "guide/xmltv_reader.h"

class CGuideFile;

// Writes what the reader finds into a new guide file (guide_store.h), keeping the channels
// that stations use (GuideMatchKeys) and their programmes. Channels no station uses are only
// counted: memory does not grow with them, however many a guide names.
class CGuideWriter final : public IXmltvSink {
public:
    using Progress = std::function<void(const QString& what, qint64 done, qint64 total)>;

    // No guide names more channels than this; more is refused (TooManyChannels).
    static constexpr int kMaxChannels = 200000;
    struct TooManyChannels {
        qint64 line;
    };

    CGuideWriter(CDaoDatabase& guide, GuideMatchKeys keys, qint64 cutoff, GuideLoadResult& result);

    // The source about to be read (counted from 0), and how progress is told.
    void BeginFile(const QString& name, int source, const CGuideFile* file, qint64 doneBefore,
                   qint64 total, const Progress* progress, const std::atomic<bool>* cancel);

    void Channel(const XmltvChannel& channel) override;
    void Programme(const XmltvProgramme& programme) override;
    bool Continue(qint64 bytesRead) override;

    // After the last source: ends each programme without a stop where the next on its channel
    // starts, then drops those with no next one, those of no length and those ended before the
    // cutoff; counts what is left.
    void Finish();

private:
    enum class Use { Kept, Unused, Unknown };

    Use UseOf(const QByteArray& channel);
    void Keep(const QString& key);
    void Warn(qint64 line, const QString& text);

    CDaoDatabase& m_guide;
    const GuideMatchKeys m_keys;
    const qint64 m_cutoff;
    GuideLoadResult& m_result;
    CGuideStatement m_insertChannel;
    CGuideStatement m_insertName;
    CGuideStatement m_insertProgramme;
    QSet<QString> m_kept;                 // keys of the channels kept
    std::unordered_set<size_t> m_unused;  // hashes of the keys of the others
    QByteArray m_lastChannel;             // programmes come grouped by channel: the last one's use
    Use m_lastUse = Use::Unknown;
    QString m_lastKey;
    QString m_name;
    int m_source = 0;
    const CGuideFile* m_file = nullptr;
    qint64 m_doneBefore = 0;
    qint64 m_total = 0;
    const Progress* m_progress = nullptr;
    const std::atomic<bool>* m_cancel = nullptr;
};
