#pragma once

#include <QString>
#include <QStringList>

// What a load kept and what it passed over.
struct GuideLoadCounts {
    int channels = 0;         // guide channels with programmes stored: a station uses them
    int programmes = 0;       // programmes stored
    int unusedChannels = 0;   // channels of the guide that no station uses
    int unusedChannel = 0;    // programmes of those channels
    int unknownChannel = 0;   // programmes of a channel neither the guide nor a tvg-id names
    int unreadableTime = 0;   // a start or stop that is no time
    int stopBeforeStart = 0;  // a stop before the start
    int zeroLength = 0;       // the stop is the start
    int repeated = 0;         // the same programme again (see CGuideLoader)
    int ended = 0;            // ended more than a day before the load
    int noEnd = 0;            // no stop, and no later programme on the channel to end it
    int cut = 0;              // a title or description cut at its bound
};

struct GuideLoadResult {
    enum class Outcome { Loaded, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    // Failed: what went wrong, naming the source (and the line); Loaded: a one-line summary.
    QString message;
    QStringList warnings;  // the first few things passed over, each naming its file and line
    GuideLoadCounts counts;
    QStringList unusedExamples;  // the ids of the first few channels no station uses
    bool Ok() const { return outcome == Outcome::Loaded; }
};

// "Loaded 3 programmes of 2 channels from 1 source." and what was passed over, why.
QString GuideLoadSummary(const GuideLoadCounts& counts, int sources);
