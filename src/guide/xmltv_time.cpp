/*
 * Turns XMLTV time stamps into seconds since 1970-01-01 UTC. ParseXmltvTime counts the leading
 * digits to learn the precision. It reads each two-digit field that is present through Part, gives
 * absent fields the start of their unit, and checks the date against the calendar. DaysFromCivil
 * converts the date to days, and Offset reads the zone after the digits, numeric or named, whose
 * seconds are subtracted.
 */
#include "guide/xmltv_time.h"

namespace {

// The value of `count` digits at `at`, or -1.
int Digits(QByteArrayView text, qsizetype at, int count) {
    // A count that runs past the end also gives -1, so callers test a single value.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs month 1..12; ParseXmltvTime checks this first, and short-circuiting keeps an invalid
    // month from reaching this line.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
qint64 DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so a leap day ends its year. For 1970-01-01: y=1969, era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4*146097+135080-719468 gives 0. The era
    // division rounds down for negative years.
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct ZoneName {
    const char* name;
    int minutes;  // east of UTC
};

// The zone names of the date library XMLTV's tools use, those guides are seen to write.
constexpr ZoneName kZoneNames[] = {
    {"UTC", 0},    {"UT", 0},     {"GMT", 0},    {"WET", 0},    {"WEST", 60},   {"BST", 60},
    {"IST", 330},  {"CET", 60},   {"CEST", 120}, {"MET", 60},   {"MEST", 120},  {"MEZ", 60},
    {"MESZ", 120}, {"EET", 120},  {"EEST", 180}, {"MSK", 180},  {"MSD", 240},   {"HKT", 480},
    {"AWST", 480}, {"JST", 540},  {"KST", 540},  {"ACST", 570}, {"ACDT", 630},  {"AEST", 600},
    {"AEDT", 660}, {"NZST", 720}, {"NZDT", 780}, {"HST", -600}, {"AKST", -540}, {"AKDT", -480},
    {"PST", -480}, {"PDT", -420}, {"MST", -420}, {"MDT", -360}, {"CST", -360},  {"CDT", -300},
    {"EST", -300}, {"EDT", -240}, {"AST", -240}, {"ADT", -180}, {"NST", -210},  {"NDT", -150},
};

std::optional<int> NamedZone(QByteArrayView name) {
    for (const ZoneName& zone : kZoneNames) {
        // The whole remaining text must match a name, so anything that follows the name fails.
        if (name.compare(QByteArrayView(zone.name), Qt::CaseInsensitive) == 0)
            return zone.minutes * 60;
    }
    return std::nullopt;
}

// The offset in seconds east of UTC from `at` to the end, or nullopt.
std::optional<int> Offset(QByteArrayView text, qsizetype at) {
    while (at < text.size() && text[at] == ' ') ++at;
    // Nothing after the digits but blanks means UTC. Trailing blanks were already chopped, so this
    // also covers digits followed by blanks only.
    if (at == text.size()) return 0;
    if (text[at] == 'Z' && at + 1 == text.size()) return 0;
    const char sign = text[at];
    if (sign != '+' && sign != '-') return NamedZone(text.sliced(at));
    const int hours = Digits(text, at + 1, 2);
    qsizetype minutesAt = at + 3;
    if (minutesAt < text.size() && text[minutesAt] == ':') ++minutesAt;
    // "+hh" ends exactly three characters after the sign. "+01:" fails, because its minutes read
    // -1.
    const bool hoursOnly = at + 3 == text.size();
    const int minutes = hoursOnly ? 0 : Digits(text, minutesAt, 2);
    // Hours reach at most 14, and the text must end right after the minutes: "+0100" gives 3600,
    // "-05:30" gives -19800.
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59 ||
        (!hoursOnly && minutesAt + 2 != text.size()))
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return sign == '-' ? -seconds : seconds;
}

// The value of the two digits at `at` when the text has that many digits, else `absent`.
int Part(QByteArrayView text, qsizetype digits, qsizetype at, int absent) {
    // A field exists only when both of its digits lie within the leading digit run.
    return digits >= at + 2 ? Digits(text, at, 2) : absent;
}

}  // namespace

std::optional<qint64> ParseXmltvTime(QByteArrayView text) {
    while (!text.isEmpty() && text.back() == ' ') text.chop(1);
    qsizetype digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // An even count of 4 to 14 digits: a year plus whole two-digit fields. "2026121320" has 10
    // digits and gives hour 20, with minute and second 0.
    if (digits < 4 || digits > 14 || digits % 2 != 0) return std::nullopt;
    const int year = Digits(text, 0, 4);
    const int month = Part(text, digits, 4, 1);
    const int day = Part(text, digits, 6, 1);
    const int hour = Part(text, digits, 8, 0);
    const int minute = Part(text, digits, 10, 0);
    const int second = Part(text, digits, 12, 0);
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::optional<int> offset = Offset(text, digits);
    if (!offset) return std::nullopt;
    // "20261213200000 +0100" gives 19:00 UTC. DaysFromCivil returns qint64, so the whole sum is
    // computed in 64 bits.
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - *offset;
}
