#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class CListTextColumn;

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

// Dense ranks of a column's texts by nType (2 integer, 3 text without regard to case, in the
// order of the folded characters, 4 date and time, 5 decimal): equal texts get equal ranks, a
// greater text a greater rank; any other type ranks every text 0. Texts that are no date rank
// before every date, unparsable numbers ("nan") before every number.
std::vector<std::uint32_t> ListSortRanks(const CListTextColumn& texts, int nType);

// The stable order of the rows by their ranks: rows of equal rank keep their order in both
// directions. Element i of the result is the row that goes to place i.
std::vector<std::uint32_t> ListOrderByRanks(const std::vector<std::uint32_t>& ranks,
                                            bool bAscending);
