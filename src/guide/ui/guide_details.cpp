/*
 * Keeps the now-and-next text of one shown station current with a single-shot timer. Show and each
 * timeout call Refresh, which looks up the programmes, sets the text and starts the timer for when
 * the current programme ends or the next one starts, at the latest an hour on.
 */
#include "guide/ui/guide_details.h"

#include <algorithm>

#include "catalogue/dao_exception.h"

namespace {

const QString kNowLabel = QStringLiteral("Now");
const QString kNextLabel = QStringLiteral("Next");
constexpr qint64 kRetryMs = 60 * 1000;     // after an engine error (an unreadable guide file)
constexpr qint64 kLongestWaitMs = 3600 * 1000;

}  // namespace

CGuideDetails::CGuideDetails(CDaoDatabase& database, QObject* parent)
    : QObject(parent), m_lookup(database) {
    m_nextChange.setSingleShot(true);
    connect(&m_nextChange, &QTimer::timeout, this, &CGuideDetails::Refresh);
}

void CGuideDetails::Show(const QString& stationSN) {
    m_stationSN = stationSN;
    Refresh();
}

void CGuideDetails::Clear() {
    m_stationSN.clear();
    m_nextChange.stop();
    SetText({});
}

void CGuideDetails::Refresh() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    GuideNowNext nowNext;
    qint64 waitMs = kLongestWaitMs;
    try {
        nowNext = m_lookup.NowNext(m_stationSN, now);
    } catch (const CDaoException&) {
        // An engine error leaves the lines empty and retries after a minute instead of an hour.
        waitMs = kRetryMs;
    }
    QStringList lines;
    if (nowNext.now) {
        lines << GuideLine(kNowLabel, *nowNext.now);
        waitMs = std::min(waitMs, now.msecsTo(nowNext.now->stop));
    }
    if (nowNext.next) {
        lines << GuideLine(kNextLabel, *nowNext.next);
        waitMs = std::min(waitMs, now.msecsTo(nowNext.next->start));
    }
    SetText(lines.join(QLatin1Char('\n')));
    // The wait is at least one second, so a time already past (a negative msecsTo) cannot fire the
    // timer at once again. If the next programme starts at 20:45 and it is now 20:30, the wait is
    // 900000 ms.
    m_nextChange.start(static_cast<int>(std::max<qint64>(waitMs, 1000)));
}

void CGuideDetails::SetText(const QString& text) {
    // TextChanged is emitted only when the text differs from the last one.
    if (text == m_text) return;
    m_text = text;
    Q_EMIT TextChanged(text);
}
