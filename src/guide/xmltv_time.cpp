#include "guide/xmltv_time.h"

namespace {

// The value of `count` digits at `at`, or -1.
int Digits(QByteArrayView text, qsizetype at, int count) {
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
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
qint64 DaysFromCivil(int year, int month, int day) {
    const qint64 y = year - (month <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The offset in seconds east of UTC from `at` to the end, or nullopt.
std::optional<int> Offset(QByteArrayView text, qsizetype at) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) return 0;
    if (text[at] == 'Z' && at + 1 == text.size()) return 0;
    const char sign = text[at];
    if (sign != '+' && sign != '-') return std::nullopt;
    const int hours = Digits(text, at + 1, 2);
    qsizetype minutesAt = at + 3;
    if (minutesAt < text.size() && text[minutesAt] == ':') ++minutesAt;
    const int minutes = Digits(text, minutesAt, 2);
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59 || minutesAt + 2 != text.size())
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return sign == '-' ? -seconds : seconds;
}

}  // namespace

std::optional<qint64> ParseXmltvTime(QByteArrayView text) {
    while (!text.isEmpty() && text.back() == ' ') text.chop(1);
    qsizetype digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits != 12 && digits != 14) return std::nullopt;
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 4, 2);
    const int day = Digits(text, 6, 2);
    const int hour = Digits(text, 8, 2);
    const int minute = Digits(text, 10, 2);
    const int second = digits == 14 ? Digits(text, 12, 2) : 0;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::optional<int> offset = Offset(text, digits);
    if (!offset) return std::nullopt;
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - *offset;
}
