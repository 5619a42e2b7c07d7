#include "catalogue/playlist_reader.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "catalogue/playlist_texts.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The line without surrounding blanks and byte order marks. The decoder drops a mark that
// opens a line (playlists joined with cat carry one); one after a blank goes too, so that a
// line reads the same however it is written back.
QString Trimmed(const QString& line) {
    QString text = line.trimmed();
    while (text.startsWith(QChar(0xFEFF))) text = text.mid(1).trimmed();
    return text;
}

// The lines of a playlist, read one at a time from a device, so that memory holds one line
// (of at most 1 MiB) however long the file is.
class CLineSource {
public:
    explicit CLineSource(QIODevice& device) : m_device(device) {}

    // The next line, trimmed; false at the end, or at a line that is not text (Problem()).
    bool Next(QString* line) {
        if (m_problem != nullptr || m_device.atEnd()) return false;
        ++m_nNumber;
        QByteArray bytes = m_device.readLine(kMaxPlaylistLineBytes + 3);
        if (m_nNumber == 1 && bytes.startsWith(kByteOrderMark)) bytes.remove(0, 3);
        const bool ended = bytes.endsWith('\n');
        if (ended) bytes.chop(1);
        if (bytes.endsWith('\r')) bytes.chop(1);
        if (bytes.size() > kMaxPlaylistLineBytes || (!ended && !m_device.atEnd()))
            return Fail(kPlaylistLongLine);
        if (bytes.contains('\0')) return Fail(kPlaylistBinary);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes);
        if (decoder.hasError()) return Fail(kPlaylistNotUtf8);
        *line = Trimmed(decoded);
        return true;
    }
    int Number() const { return m_nNumber; }
    const char* Problem() const { return m_problem; }

private:
    bool Fail(const char* problem) {
        m_problem = problem;
        return false;
    }

    QIODevice& m_device;
    int m_nNumber = 0;
    const char* m_problem = nullptr;
};

PlaylistReadResult Failure(int line, const char* problem) {
    PlaylistReadResult result;
    result.errorLine = line;
    result.error = QLatin1String(problem);
    return result;
}

// The key="value" attributes of an "#EXTINF:" or "#EXTM3U" line's text after the tag, keys in
// lower case, up to the first comma outside quotes (attribute values may hold commas and "=").
struct Attributes {
    QHash<QString, QString> values;
    qsizetype nameStart = -1;  // just after that comma; -1 when there is none
    bool openQuote = false;
};

Attributes ParseAttributes(const QString& text) {
    Attributes attributes;
    bool quoted = false;
    qsizetype keyStart = 0;
    QString key;
    QString value;
    bool inValue = false;
    auto finishAttribute = [&] {
        attributes.values.insert(key.trimmed().toLower(), value.trimmed());
        key.clear();
        value.clear();
        inValue = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                value += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            if (inValue) finishAttribute();
            attributes.nameStart = i + 1;
            return attributes;
        } else if (c == QLatin1Char('=') && !inValue) {
            key = text.mid(keyStart, i - keyStart);
            inValue = true;
        } else if (c.isSpace()) {
            if (inValue) finishAttribute();
            keyStart = i + 1;
        } else if (inValue) {
            value += c;
        }
    }
    if (inValue && !quoted) finishAttribute();
    attributes.openQuote = quoted;
    return attributes;
}

// The attributes and name of an "#EXTINF:" line's text after the colon.
struct ExtInf {
    QString name;
    QString country;
    QString language;
    QString group;
    QString tvgId;
    QString tvgName;
    std::optional<int> tvgShiftSeconds;
    CatchupAttributes catchup;
};

// A tvg-shift value in hours as seconds; nullopt when there is none or it is no such value.
std::optional<int> ShiftSeconds(const Attributes& attributes) {
    const auto value = attributes.values.constFind(QStringLiteral("tvg-shift"));
    if (value == attributes.values.constEnd()) return std::nullopt;
    bool ok = false;
    const double hours = value->toDouble(&ok);
    if (!ok || !(hours >= -24 && hours <= 24)) return std::nullopt;
    return int(std::lround(hours * 3600));
}

// The catch-up attributes a line gives (any of them may be missing).
CatchupAttributes CatchupOf(const Attributes& attributes) {
    CatchupAttributes catchup;
    catchup.mode = attributes.values.value(QStringLiteral("catchup")).toLower();
    catchup.source = attributes.values.value(QStringLiteral("catchup-source"));
    bool ok = false;
    const int days = attributes.values.value(QStringLiteral("catchup-days")).toInt(&ok);
    if (ok && days >= 1 && days <= kMaxCatchupDays) catchup.days = days;
    return catchup;
}

// The entry's own catch-up attributes, each missing one taken from the header.
CatchupAttributes WithDefaults(CatchupAttributes own, const CatchupAttributes& header) {
    if (own.mode.isEmpty()) own.mode = header.mode;
    if (own.source.isEmpty()) own.source = header.source;
    if (own.days == 0) own.days = header.days;
    return own;
}

bool HasLongField(const ExtInf& info) {
    for (const QString* field : {&info.name, &info.country, &info.language, &info.group,
                                 &info.tvgId, &info.tvgName, &info.catchup.mode}) {
        if (field->size() > kMaxPlaylistName) return true;
    }
    return false;
}

// The entry's fields; nullopt with the problem set when the line is malformed.
std::optional<ExtInf> ParseExtInf(const QString& text, const char** problem) {
    const Attributes attributes = ParseAttributes(text);
    if (attributes.nameStart < 0) {
        *problem = attributes.openQuote ? kPlaylistOpenQuote : kPlaylistNoNameComma;
        return std::nullopt;
    }
    ExtInf info;
    info.name = text.mid(attributes.nameStart).trimmed();
    info.country = attributes.values.value(QStringLiteral("tvg-country"));
    info.language = attributes.values.value(QStringLiteral("tvg-language"));
    info.group = attributes.values.value(QStringLiteral("group-title"));
    info.tvgId = attributes.values.value(QStringLiteral("tvg-id"));
    info.tvgName = attributes.values.value(QStringLiteral("tvg-name"));
    info.tvgShiftSeconds = ShiftSeconds(attributes);
    info.catchup = CatchupOf(attributes);
    if (info.catchup.source.size() > kMaxPlaylistAddress) {
        *problem = kPlaylistLongAddress;
        return std::nullopt;
    }
    return info;
}

// The guide addresses of an "#EXTM3U" header's text after the tag ("x-tvg-url", or the older
// "url-tvg"; several separated by commas) and its tvg-shift, or false with the problem set.
bool ParseHeader(const QString& text, QStringList* addresses, int* shiftSeconds,
                 CatchupAttributes* catchup, const char** problem) {
    const Attributes attributes = ParseAttributes(text);
    if (attributes.openQuote) {
        *problem = kPlaylistOpenQuote;
        return false;
    }
    if (const std::optional<int> shift = ShiftSeconds(attributes)) *shiftSeconds = *shift;
    *catchup = WithDefaults(CatchupOf(attributes), *catchup);
    if (catchup->source.size() > kMaxPlaylistAddress || catchup->mode.size() > kMaxPlaylistName) {
        *problem = kPlaylistLongAddress;
        return false;
    }
    QString list = attributes.values.value(QStringLiteral("x-tvg-url"));
    if (list.isEmpty()) list = attributes.values.value(QStringLiteral("url-tvg"));
    QSet<QString> seen(addresses->cbegin(), addresses->cend());
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString address = part.trimmed();
        if (address.isEmpty() || seen.contains(address)) continue;
        seen.insert(address);
        if (address.size() > kMaxPlaylistAddress) {
            *problem = kPlaylistLongAddress;
            return false;
        }
        addresses->append(address);
    }
    return true;
}

PlaylistReadResult ReadM3u(CLineSource& lines) {
    PlaylistReadResult result;
    std::optional<ExtInf> pending;    // an #EXTINF still waiting for its address
    QString group;                    // #EXTGRP for the next entry
    int headerShiftSeconds = 0;       // the header's tvg-shift, for entries without their own
    CatchupAttributes headerCatchup;  // the header's catch-up, likewise
    bool first = true;
    for (QString line; lines.Next(&line);) {
        const int number = lines.Number();
        if (line.isEmpty()) continue;
        if (std::exchange(first, false) &&
            line.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0)
            return Failure(number, kPlaylistIsPls);
        if (line.startsWith(QLatin1String("#EXTM3U"), Qt::CaseInsensitive)) {
            const char* problem = nullptr;
            if (!ParseHeader(line.mid(7), &result.guideAddresses, &headerShiftSeconds,
                             &headerCatchup, &problem))
                return Failure(number, problem);
        } else if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            if (pending) ++result.withoutAddress;
            const char* problem = nullptr;
            pending = ParseExtInf(line.mid(8), &problem);
            if (!pending) return Failure(number, problem);
            if (HasLongField(*pending)) return Failure(number, kPlaylistLongName);
        } else if (line.startsWith(QLatin1String("#EXTGRP:"), Qt::CaseInsensitive)) {
            group = line.mid(8).trimmed();
        } else if (!line.startsWith(QLatin1Char('#'))) {
            if (line.size() > kMaxPlaylistAddress) return Failure(number, kPlaylistLongAddress);
            if (group.size() > kMaxPlaylistName) return Failure(number, kPlaylistLongName);
            PlaylistEntry entry;
            entry.line = number;
            entry.address = line;
            if (pending) {
                entry.name = pending->name;
                entry.country = pending->country;
                entry.language = pending->language;
                entry.group = pending->group;
                entry.tvgId = pending->tvgId;
                entry.tvgName = pending->tvgName;
            }
            entry.catchup =
                WithDefaults(pending ? pending->catchup : CatchupAttributes(), headerCatchup);
            entry.tvgShiftSeconds = pending && pending->tvgShiftSeconds ? *pending->tvgShiftSeconds
                                                                        : headerShiftSeconds;
            if (entry.group.isEmpty()) entry.group = group;
            result.entries.push_back(std::move(entry));
            pending.reset();
            group.clear();
        }
    }
    if (lines.Problem() != nullptr) return Failure(lines.Number(), lines.Problem());
    if (pending) ++result.withoutAddress;
    return result;
}

// FileN and TitleN of one N.
struct PlsSlot {
    int fileLine = 0;
    QString file;
    QString title;
};

PlaylistReadResult ReadPls(CLineSource& lines) {
    static const QRegularExpression numberedKey(QStringLiteral("^(file|title)(\\d+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    std::map<qint64, PlsSlot> slots;  // ordered by N
    bool inPlaylist = false;
    bool sawSection = false;
    bool first = true;
    for (QString line; lines.Next(&line);) {
        const int number = lines.Number();
        if (line.isEmpty()) continue;
        if (std::exchange(first, false) &&
            (line.startsWith(QLatin1String("#EXTM3U"), Qt::CaseInsensitive) ||
             line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive))) {
            return Failure(number, kPlaylistIsM3u);
        }
        if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inPlaylist = line.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0;
            sawSection = sawSection || inPlaylist;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) return Failure(number, kPlaylistNotKeyValue);
        if (!sawSection) return Failure(number, kPlaylistNoSection);
        if (!inPlaylist) continue;  // keys of other sections are not ours
        const QRegularExpressionMatch match = numberedKey.match(line.left(equals).trimmed());
        if (!match.hasMatch()) continue;  // NumberOfEntries, Version, LengthN, ...
        bool numbered = false;
        const qint64 n = match.captured(2).toLongLong(&numbered);
        if (!numbered) return Failure(number, kPlaylistEntryNumber);
        PlsSlot& slot = slots[n];
        const QString value = line.mid(equals + 1).trimmed();
        if (match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
            if (value.size() > kMaxPlaylistAddress) return Failure(number, kPlaylistLongAddress);
            slot.file = value;
            slot.fileLine = number;
        } else {
            if (value.size() > kMaxPlaylistName) return Failure(number, kPlaylistLongName);
            slot.title = value;
        }
    }
    if (lines.Problem() != nullptr) return Failure(lines.Number(), lines.Problem());
    if (!sawSection) return Failure(1, kPlaylistNoPlsSection);
    PlaylistReadResult result;
    for (auto& [n, slot] : slots) {
        if (slot.file.isEmpty()) {
            ++result.withoutAddress;
            continue;
        }
        PlaylistEntry entry;
        entry.line = slot.fileLine;
        entry.name = slot.title;
        entry.address = slot.file;
        result.entries.push_back(std::move(entry));
    }
    return result;
}

}  // namespace

PlaylistReadResult ReadPlaylist(QIODevice& device, PlaylistFormat format) {
    CLineSource lines(device);
    return format == PlaylistFormat::M3u ? ReadM3u(lines) : ReadPls(lines);
}

PlaylistReadResult ReadPlaylist(const QByteArray& bytes, PlaylistFormat format) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPlaylist(buffer, format);
}
