#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// How the list control reads a cell's text for a typed sort.

// The leading integer of the text as atol reads it: blanks, an optional sign, digits; 0 when
// there are none ("300Kbps" is 300). Values beyond 64 bits saturate.
std::int64_t ListTextToInteger(const QString& strText);

// The leading decimal number of the text as atof reads it ("2.5 Mbps" is 2.5); 0 when there
// is none.
double ListTextToDecimal(const QString& strText);

// The text as a date and time in the user's locale (long or short form, date alone, or
// ISO 8601), in milliseconds since the epoch; nothing when it is not one.
std::optional<std::int64_t> ListTextToDateTime(const QString& strText);

// The order of the row indices 0..texts.size()-1 that sorts texts by nType (2 integer,
// 3 text without regard to case, 4 date and time, 5 decimal). The sort is stable: rows that
// compare equal keep their order in both directions, and any other type keeps every row in
// place. Texts that are no date sort before every date, unparsable numbers ("nan") before
// every number.
std::vector<std::uint32_t> ListSortOrder(const std::vector<QString>& texts, int nType,
                                         bool bAscending);
