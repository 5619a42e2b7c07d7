/*
 * Builds a station's archive address in two stages. The constructor turns the station address and
 * its catch-up attributes into a template once, using pattern rewrites for the flussonic and xc
 * modes. For then fills that template for one programme. Expanded walks the template brace by
 * brace, Placeholder decides what each brace names, and Written and InUnits format the times and
 * lengths. Covers gates For, so a programme that has not ended, or that began too long ago, gets
 * an empty address.
 */
#include "guide/catchup_address.h"

#include <QRegularExpression>

#include <initializer_list>
#include <optional>

namespace {

constexpr qint64 kDaySeconds = 24 * 3600;

bool HasScheme(const QString& address) {
    return address.contains(QLatin1String("://"));
}

// ".../name.m3u8?q" → ".../name-{utc}-{duration}.m3u8?q"; ".../mpegts?q" →
// ".../timeshift_abs-{utc}.ts?q"; else empty.
QString FlussonicTemplate(const QString& address) {
    static const QRegularExpression stream(
        QStringLiteral("^(https?://[^/?]+/.+/)([^/?]+)(\\?.*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = stream.match(address);
    if (!match.hasMatch()) return {};
    const QString file = match.captured(2);
    const QString query = match.captured(3);
    if (file.compare(QLatin1String("mpegts"), Qt::CaseInsensitive) == 0)
        return match.captured(1) + QStringLiteral("timeshift_abs-{utc}.ts") + query;
    if (file.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive))
        return match.captured(1) + file.chopped(5) + QStringLiteral("-{utc}-{duration}.m3u8") +
               query;
    return {};
}

// "host/live/user/pass/id.ext" (or without "live/") → the host's timeshift address of id.
QString XtreamTemplate(const QString& address) {
    static const QRegularExpression stream(
        QStringLiteral("^(https?://[^/?]+)/(?:live/)?([^/?]+)/([^/?]+)/([^/?.]+)(\\.[^/?]+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = stream.match(address);
    if (!match.hasMatch()) return {};
    const QString extension =
        match.captured(5).isEmpty() ? QStringLiteral(".ts") : match.captured(5);
    return QStringLiteral("%1/timeshift/%2/%3/{duration:60}/{Y}-{m}-{d}:{H}-{M}/%4%5")
        .arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4), extension);
}

// An unknown mode, or no mode and no source, gives an empty template, which makes IsAvailable
// false. The "default" mode returns the source as it stands, even when it is empty.
QString ArchiveTemplate(const QString& address, const CatchupAttributes& catchup) {
    const QString& mode = catchup.mode;
    const QString& source = catchup.source;
    if (mode == QLatin1String("default")) return source;
    if (mode == QLatin1String("append")) return source.isEmpty() ? QString() : address + source;
    if (mode == QLatin1String("shift")) {
        const QChar joiner =
            address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
        return address + joiner + QStringLiteral("utc={utc}&lutc={lutc}");
    }
    if (mode == QLatin1String("flussonic") || mode == QLatin1String("fs"))
        return source.isEmpty() ? FlussonicTemplate(address) : source;
    if (mode == QLatin1String("xc")) return HasScheme(source) ? source : XtreamTemplate(address);
    // A source containing "://" replaces the address; one such as "?start={utc}" is appended to
    // it.
    if (mode.isEmpty() && !source.isEmpty()) return HasScheme(source) ? source : address + source;
    return {};
}

// A time written with the letters Y m d H M S standing for its parts, in local time.
QString Written(const QDateTime& time, const QString& format) {
    // Converts to local time first. Characters other than Y m d H M S are copied unchanged, so
    // "H:M" at 9 hours 7 minutes gives "09:07".
    const QDateTime local = time.toLocalTime();
    const QDate date = local.date();
    const QTime clock = local.time();
    const auto two = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    QString text;
    for (const QChar c : format) {
        switch (c.unicode()) {
            case 'Y':
                text += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
                break;
            case 'm':
                text += two(date.month());
                break;
            case 'd':
                text += two(date.day());
                break;
            case 'H':
                text += two(clock.hour());
                break;
            case 'M':
                text += two(clock.minute());
                break;
            case 'S':
                text += two(clock.second());
                break;
            default:
                text += c;
        }
    }
    return text;
}

// The moments and lengths a template may ask for.
struct ArchiveTimes {
    QDateTime start;
    QDateTime stop;
    QDateTime now;
};

// A count of seconds, divided by the unit a placeholder gives ("60": minutes).
std::optional<QString> InUnits(qint64 seconds, const QString& unit, bool roundUp) {
    // A unit that is not a positive number makes the placeholder unrecognised, so the brace is
    // left as written. For 3601 seconds with unit "60", rounding up gives 61 and rounding down
    // gives 60.
    if (unit.isEmpty()) return QString::number(seconds);
    bool ok = false;
    const qint64 size = unit.toLongLong(&ok);
    if (!ok || size <= 0) return std::nullopt;
    return QString::number(roundUp ? (seconds + size - 1) / size : seconds / size);
}

// What one placeholder ("utc", "duration:60", "$start", "Y"…) stands for; nullopt when it is
// none of them.
std::optional<QString> Placeholder(const QString& text, const ArchiveTimes& times) {
    // The name is letters with an optional leading "$". Everything after the first ":" or "-" is
    // the format, so "utc:Y-m-d" gives the name "utc" and the format "Y-m-d".
    static const QRegularExpression parts(QStringLiteral("^(\\$?[A-Za-z]+)(?:[:-](.*))?$"));
    const QRegularExpressionMatch match = parts.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QString name = match.captured(1);
    const QString format = match.captured(2);
    const bool formatted = match.hasCaptured(2);
    const auto is = [&](std::initializer_list<const char*> names) {
        for (const char* candidate : names)
            if (name == QLatin1String(candidate)) return true;
        return false;
    };
    const auto moment = [&](const QDateTime& time) {
        return formatted ? Written(time, format) : QString::number(time.toSecsSinceEpoch());
    };
    if (is({"utc", "start", "$start"})) return moment(times.start);
    if (is({"utcend", "end", "$end"})) return moment(times.stop);
    if (is({"lutc", "now", "$now", "timestamp", "$timestamp"})) return moment(times.now);
    // The duration rounds up so the whole programme is requested; the offset rounds down.
    if (is({"duration", "$duration"})) return InUnits(times.start.secsTo(times.stop), format, true);
    if (is({"offset", "$offset"})) return InUnits(times.start.secsTo(times.now), format, false);
    // A lone letter with no format is the start time written in local time; "{H}", for example,
    // gives a two-digit hour.
    if (!formatted && name.size() == 1 && QStringLiteral("YmdHMS").contains(name))
        return Written(times.start, name);
    return std::nullopt;
}

QString Expanded(const QString& pattern, const ArchiveTimes& times) {
    QString address;
    qsizetype at = 0;
    while (at < pattern.size()) {
        // Each pass finds the next "{" and the first "}" after it. When there is no closing brace,
        // the loop stops and the rest is copied unchanged.
        const qsizetype open = pattern.indexOf(QLatin1Char('{'), at);
        const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), open);
        if (close < 0) break;
        // A "$" just before the brace belongs to the name, so "${start}" is looked up as "$start"
        // and the "$" is dropped from the output. The check open > at keeps a "$" from text that
        // was already copied out of this test.
        const bool dollar = open > at && pattern[open - 1] == QLatin1Char('$');
        const QString inside = pattern.mid(open + 1, close - open - 1);
        const std::optional<QString> value =
            Placeholder(dollar ? QLatin1Char('$') + inside : inside, times);
        // An unrecognised placeholder is copied with its braces and the text before it.
        if (!value) {
            address += pattern.mid(at, close + 1 - at);
        } else {
            address += pattern.mid(at, open - at - (dollar ? 1 : 0));
            address += *value;
        }
        at = close + 1;
    }
    return address + pattern.mid(at);
}

}  // namespace

// The station address is trimmed before the template is built. A day count of 0 or less falls back
// to kDefaultDays.
CCatchupAddress::CCatchupAddress(const QString& stationAddress, const CatchupAttributes& catchup)
    : m_template(ArchiveTemplate(stationAddress.trimmed(), catchup)),
      m_nDays(catchup.days > 0 ? catchup.days : kDefaultDays) {}

bool CCatchupAddress::Covers(const QDateTime& start, const QDateTime& stop,
                             const QDateTime& now) const {
    // The day count is widened before it is multiplied. With one day, a programme that began 25
    // hours before now is not covered.
    return IsAvailable() && start < stop && stop <= now &&
           start.secsTo(now) <= qint64(m_nDays) * kDaySeconds;
}

QString CCatchupAddress::For(const QDateTime& start, const QDateTime& stop,
                             const QDateTime& now) const {
    if (!Covers(start, stop, now)) return {};
    return Expanded(m_template, {start, stop, now});
}
