#pragma once

#include <QByteArrayView>

#include <optional>

// An XMLTV time, "YYYYMMDDhhmmss +hhmm": seconds and minutes may be left off (then 0), the
// offset from UTC may be "+hhmm", "-hhmm", "+hh:mm" or "Z", with or without a blank before
// it; without one the time is UTC. The result is seconds since 1970-01-01 UTC; nullopt when
// the text is no such time or names a day that does not exist.
std::optional<qint64> ParseXmltvTime(QByteArrayView text);
