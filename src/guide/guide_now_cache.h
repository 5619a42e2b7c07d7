#pragma once

#include <QDateTime>
#include <QString>

#include "guide/guide_lookup.h"

// What the guide says is on now for the station that plays, asked twice a second by the
// status line: looked up again only when the station changes, the programme ends (or the next
// one starts), or a new guide was loaded.
class CGuideNowCache {
public:
    explicit CGuideNowCache(CDaoDatabase& database) : m_lookup(database) {}

    // The title of the programme on at `now`; empty when the guide knows none. An engine
    // error (a guide file that cannot be read) reads as nothing, to be asked again.
    QString TitleAt(const QString& stationSN, const QDateTime& now);
    // A new guide was loaded: the next question looks it up.
    void Forget() { m_known = false; }

private:
    CGuideLookup m_lookup;
    bool m_known = false;
    QString m_stationSN;
    QString m_title;
    QDateTime m_validUntil;  // invalid: until the station changes or a new guide comes
};
