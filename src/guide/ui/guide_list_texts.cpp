/*
 * Builds the plain texts of one Guide-list row from a programme and the present moment; each
 * function stands alone and keeps no state.
 */
#include "guide/ui/guide_list_texts.h"

#include <QLocale>

namespace {

const QString kToday = QStringLiteral("Today");
const QString kTomorrow = QStringLiteral("Tomorrow");
const QString kYesterday = QStringLiteral("Yesterday");
const QString kCatchup = QStringLiteral("Catch-up");
const QString kRunFor = QStringLiteral("%1 of %2 min");

}  // namespace

// Only the distance in days picks the word: one day after `today` gives "Tomorrow, " and the date,
// two days or more the date alone.
QString GuideDayHeading(const QDate& day, const QDate& today) {
    const QString date = QLocale().toString(day, QStringLiteral("ddd d MMM"));
    const qint64 from = today.daysTo(day);
    if (from == 0) return kToday + QStringLiteral(", ") + date;
    if (from == 1) return kTomorrow + QStringLiteral(", ") + date;
    if (from == -1) return kYesterday + QStringLiteral(", ") + date;
    return date;
}

QString GuideTimeSpan(const GuideProgramme& programme) {
    const QString format = QStringLiteral("HH:mm");
    return programme.start.toLocalTime().toString(format) + QChar(0x2013) +
           programme.stop.toLocalTime().toString(format);
}

QString GuideFullTitle(const GuideProgramme& programme) {
    QString title = programme.title;
    if (!programme.subTitle.isEmpty()) title += QStringLiteral(" \u2013 ") + programme.subTitle;
    if (!programme.episode.isEmpty()) title += QStringLiteral(" (%1)").arg(programme.episode);
    return title;
}

// The length rounds up to whole minutes and the time run so far rounds down: 20:00 to 20:44:30 is
// 2670 s, so 45, and at 20:12:40 the 760 s give "12 of 45 min". Outside the running span,
// `archived` alone picks between "Catch-up" and nothing.
QString GuideProgrammeState(const GuideProgramme& programme, const QDateTime& now, bool archived) {
    if (programme.start <= now && now < programme.stop) {
        const qint64 length = (programme.start.secsTo(programme.stop) + 59) / 60;
        return kRunFor.arg(programme.start.secsTo(now) / 60).arg(length);
    }
    return archived ? kCatchup : QString();
}
