#pragma once

#include <QByteArrayView>

#include <optional>

// An XMLTV time, "YYYYMMDDhhmmss +hhmm". The precision may be reduced from the right
// ("YYYYMMDDhhmm", "YYYYMMDDhh", "YYYYMMDD", "YYYYMM", "YYYY"; what is left off is the start
// of its unit). The zone, with or without a blank before it, is an offset from UTC ("+hhmm",
// "-hhmm", "+hh:mm", "+hh"), "Z", or one of the zone names XMLTV's own tools know ("UTC",
// "GMT", "BST", "CET", "EST", ... without regard to case); without one the time is UTC. The
// result is seconds since 1970-01-01 UTC; nullopt when the text is no such time or names a
// day that does not exist.
std::optional<qint64> ParseXmltvTime(QByteArrayView text);
