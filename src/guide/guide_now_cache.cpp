/*
 * Keeps the last title looked up for one station and the moment it stops being right. TitleAt asks
 * the lookup again only when the station changes, that moment has come, or Forget was called.
 */
#include "guide/guide_now_cache.h"

#include "catalogue/dao_exception.h"

QString CGuideNowCache::TitleAt(const QString& stationSN, const QDateTime& now) {
    // A title that ends at 20:45 is looked up again at 20:45 exactly.
    const bool stillValid = !m_validUntil.isValid() || now < m_validUntil;
    if (m_known && stationSN == m_stationSN && stillValid) return m_title;
    GuideNowNext nowNext;
    try {
        nowNext = m_lookup.NowNext(stationSN, now);
    } catch (const CDaoException&) {
        m_known = false;
        return {};
    }
    m_known = true;
    m_stationSN = stationSN;
    m_title = nowNext.now ? nowNext.now->title : QString();
    // What is shown changes when this programme ends or the next one starts.
    m_validUntil = nowNext.now ? nowNext.now->stop
                               : (nowNext.next ? nowNext.next->start : QDateTime());
    return m_title;
}
