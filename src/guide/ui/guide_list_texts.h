#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "guide/guide_lookup.h"

// The texts of the Guide list's rows, apart from the widgets that show them.

// The heading of a day's first row: "Today, Sun 13 Dec", "Tomorrow, …", "Yesterday, …", or
// the date alone.
QString GuideDayHeading(const QDate& day, const QDate& today);

// "20:00–20:45" in local time.
QString GuideTimeSpan(const GuideProgramme& programme);

// The title with its sub-title and episode when the guide gives them:
// "Title – Sub-title (S1 E5)".
QString GuideFullTitle(const GuideProgramme& programme);

// What the row says of the programme at `now`: how far it has run while it is on
// ("12 of 45 min"), "Catch-up" when it has ended and the archive plays it, else nothing.
QString GuideProgrammeState(const GuideProgramme& programme, const QDateTime& now, bool archived);
