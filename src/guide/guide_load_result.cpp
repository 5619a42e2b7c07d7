/*
 * Turns the counts from one guide load into a summary: the number of programmes, channels and
 * sources loaded, then each nonzero skip reason with its count, then how many long texts were cut.
 */
#include "guide/guide_load_result.h"

namespace {

QString Counted(int count, const char* noun) {
    // A count of 1 gives "1 channel"; 0 or 3 give "0 channels" and "3 channels".
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}

}  // namespace

QString GuideLoadSummary(const GuideLoadCounts& counts, int sources) {
    // For example: "Loaded 120 programmes of 2 channels from 1 source."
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
    add(counts.stopBeforeStart, "with a stop before the start");
    add(counts.zeroLength, "of no length");
    add(counts.repeated, "given again");
    add(counts.ended, "that ended over a day ago");
    add(counts.noEnd, "without an end");
    // For example: " Programmes passed over: 3 given again, 1 without an end."
    if (!skipped.isEmpty())
        text +=
            QStringLiteral(" Programmes passed over: %1.").arg(skipped.join(QLatin1String(", ")));
    if (counts.cut > 0) text += QStringLiteral(" Long texts cut: %1.").arg(counts.cut);
    return text;
}
