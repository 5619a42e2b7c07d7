/*
 * Writes and reads the store file, a registry-export text with a header line, bracketed
 * HKEY_LOCAL_MACHINE sections and name=data value lines. FormatRegFile renders each value through
 * FormatValue, which picks the quoted form, dword: or a hex list wrapped with trailing
 * backslashes. ParseRegFile joins continued lines through LogicalLines, then reads section headers
 * and value lines, handing the text after '=' to ReadData. Text values are UTF-8 in memory and
 * UTF-16LE hex in the file unless quoted.
 */
#include "platform/machine_store_file.h"

#include <QList>

namespace {

constexpr int kWrapColumn = 76;  // hex lists are wrapped near this column, as an export does

bool IsTextType(RegType type) {
    return type == RegType::Sz || type == RegType::ExpandSz || type == RegType::MultiSz;
}

// Only backslash and double quote get a backslash; ReadQuoted takes any byte after a backslash
// literally, so every string comes back unchanged.
QByteArray Quote(const QByteArray& text) {
    QByteArray out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

bool IsUtf8(const QByteArray& bytes) {
    // Invalid sequences decode to replacement characters, so the round trip differs from the input
    // and the test fails for them.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// A REG_SZ fits the quoted form when it is one line of text ending in its single NUL. Text
// that is not UTF-8 came from the quoted form of a file and goes back to it byte for byte: the
// UTF-16 of the hex form could not hold it.
bool FitsQuotedForm(const QByteArray& data) {
    if (data.isEmpty() || !data.endsWith('\0')) return false;
    const QByteArray body = data.left(data.size() - 1);
    if (body.contains('\n')) return false;
    // UTF-8 text holding an embedded NUL or a carriage return goes to the hex form instead; data
    // "ab\0" gives body "ab" and fits.
    return !IsUtf8(body) || (!body.contains('\0') && !body.contains('\r'));
}

QByteArray Utf8ToUtf16Le(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Each UTF-16 code unit goes out low byte first; characters beyond the BMP are already two
        // surrogate units in QString.
        out += static_cast<char>(c.unicode() & 0xFF);
        out += static_cast<char>(c.unicode() >> 8);
    }
    return out;
}

QByteArray Utf16LeToUtf8(const QByteArray& utf16) {
    QString text;
    text.reserve(utf16.size() / 2);
    // An odd trailing byte would be skipped; ReadData refuses odd lengths before calling this.
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(utf16[i]);
        const auto hi = static_cast<unsigned char>(utf16[i + 1]);
        text += QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text.toUtf8();
}

// Writes two-digit lowercase hex joined by commas; when a line with its comma reaches kWrapColumn
// it moves into out with a backslash and a new line starts with a two-space indent. The last line
// stays in line for the caller to finish, and no wrap follows the final byte.
void AppendHexList(QByteArray& line, QByteArray& out, const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        line += QByteArray::number(static_cast<unsigned char>(bytes[i]), 16).rightJustified(2, '0');
        if (i + 1 < bytes.size()) {
            line += ',';
            if (line.size() >= kWrapColumn) {
                out += line + "\\\n";
                line = "  ";
            }
        }
    }
}

// The first form that fits wins: quoted text, then dword:, then a hex list.
QByteArray FormatValue(const RegFileValue& value) {
    QByteArray line = value.name.isEmpty() ? QByteArray("@") : Quote(value.name.toUtf8());
    line += '=';
    const QByteArray& data = value.data;
    if (value.type == RegType::Sz && value.fileUtf16.isEmpty() && FitsQuotedForm(data)) {
        // The single trailing NUL is dropped here and put back by ReadData.
        return line + Quote(data.left(data.size() - 1)) + '\n';
    }
    if (value.type == RegType::Dword && data.size() == 4) {
        quint32 number = 0;
        // Bytes are little-endian: data 78 56 34 12 builds 0x12345678, written as dword:12345678.
        for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(data[i]);
        return line + "dword:" + QByteArray::number(number, 16).rightJustified(8, '0') + '\n';
    }
    if (value.type == RegType::Binary) {
        line += "hex:";
    } else {
        // Type codes are unpadded hex: ExpandSz gives hex(2):, MultiSz hex(7):.
        line += "hex(" + QByteArray::number(static_cast<quint32>(value.type), 16) + "):";
    }
    QByteArray out;
    QByteArray bytes = data;
    if (IsTextType(value.type))
        bytes = value.fileUtf16.isEmpty() ? Utf8ToUtf16Le(data) : value.fileUtf16;
    AppendHexList(line, out, bytes);
    return out + line + '\n';
}

// Reads a quoted string starting at pos (on the opening quote); pos ends past the closing one.
// The bytes come back as they stand, so that text in any encoding is written back unchanged.
std::optional<QByteArray> ReadQuoted(const QByteArray& line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    QByteArray text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c == '\\') {
            // A backslash as the line's last byte leaves the escape open, so the string is
            // malformed.
            if (++pos >= line.size()) return std::nullopt;
            c = line[pos];
        }
        text += c;
    }
    return std::nullopt;
}

std::optional<QByteArray> ReadHexList(QByteArrayView list) {
    QByteArray bytes;
    // Spaces and tabs, including the indent of continued lines, go before splitting; an empty list
    // is a value with no bytes.
    const QByteArray compact = list.toByteArray().replace(' ', "").replace('\t', "");
    if (compact.isEmpty()) return bytes;
    for (const QByteArray& item : compact.split(',')) {
        bool ok = false;
        const uint byte = item.toUInt(&ok, 16);
        // Each item must be one or two hex digits: "1ff" or the empty item of ",," fails.
        if (!ok || item.size() > 2 || byte > 0xFF) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// The data part of a value line (after "="), or nullopt when it is malformed.
std::optional<RegFileValue> ReadData(QByteArrayView rawData) {
    const QByteArray data = rawData.trimmed().toByteArray();
    RegFileValue value;
    if (data.startsWith('"')) {
        qsizetype pos = 0;
        const auto text = ReadQuoted(data, pos);
        // Anything after the closing quote makes the line malformed.
        if (!text || pos != data.size()) return std::nullopt;
        value.type = RegType::Sz;
        value.data = *text + '\0';
        return value;
    }
    const qsizetype colon = data.indexOf(':');
    if (colon < 0) return std::nullopt;
    // Type names match without case: DWORD: and Hex: are accepted.
    const QByteArray kind = data.left(colon).toLower();
    const QByteArray rest = data.mid(colon + 1);
    if (kind == "dword") {
        bool ok = false;
        const uint number = rest.toUInt(&ok, 16);
        // At most eight hex digits, so any 32-bit number; dword:1 gives bytes 01 00 00 00.
        if (!ok || rest.isEmpty() || rest.size() > 8) return std::nullopt;
        value.type = RegType::Dword;
        for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return value;
    }
    const auto bytes = ReadHexList(rest);
    if (!bytes) return std::nullopt;
    if (kind == "hex") {
        value.type = RegType::Binary;
        value.data = *bytes;
        return value;
    }
    if (!kind.startsWith("hex(") || !kind.endsWith(')')) return std::nullopt;
    bool ok = false;
    // hex(7) gives 7, MultiSz; any code is accepted and kept as the enum value.
    const uint type = kind.mid(4, kind.size() - 5).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    value.type = static_cast<RegType>(type);
    if (IsTextType(value.type)) {
        // Text types hold whole UTF-16 code units, so an odd byte count is malformed.
        if (bytes->size() % 2 != 0) return std::nullopt;
        value.data = Utf16LeToUtf8(*bytes);
        if (Utf8ToUtf16Le(value.data) != *bytes) value.fileUtf16 = *bytes;
    } else {
        value.data = *bytes;
    }
    return value;
}

struct LogicalLine {
    int number;  // of its first physical line
    QByteArray text;
};

// Physical lines, joined where a value's hex list continues with a trailing backslash.
QList<LogicalLine> LogicalLines(const QByteArray& text) {
    QList<LogicalLine> lines;
    QByteArray pending;
    int first = 0;
    int number = 0;
    bool continuing = false;
    for (QByteArray line : text.split('\n')) {
        ++number;
        if (line.endsWith('\r')) line.chop(1);
        const QByteArray trimmed = line.trimmed();
        const bool isValue =
            !trimmed.startsWith('[') && !trimmed.startsWith(';') && trimmed.contains('=');
        if (!continuing) first = number;
        // Only value lines or lines already continuing continue, so a section header or comment
        // ending in a backslash stays whole.
        if (trimmed.endsWith('\\') && (continuing || isValue)) {
            // The backslash goes and trimmed pieces are joined: "a=hex:01,\" then "  02" gives
            // "a=hex:01,02".
            pending += trimmed.chopped(1);
            continuing = true;
            continue;
        }
        lines.push_back({first, continuing ? pending + trimmed : line});
        pending.clear();
        continuing = false;
    }
    // A file ending mid-continuation keeps what was gathered, numbered by its first line.
    if (continuing) lines.push_back({first, pending});
    return lines;
}

}  // namespace

QByteArray FormatRegFile(const std::vector<RegFileKey>& keys) {
    QByteArray out = QByteArray(kRegFileHeader) + "\n\n";
    for (const RegFileKey& key : keys) {
        out += '[' + QByteArray(kRegFileRoot);
        // An empty path names the root itself: [HKEY_LOCAL_MACHINE].
        if (!key.path.isEmpty()) out += '\\' + key.path.toUtf8();
        out += "]\n";
        for (const RegFileValue& value : key.values) out += FormatValue(value);
        out += '\n';
    }
    return out;
}

std::optional<std::vector<RegFileKey>> ParseRegFile(const QByteArray& text, QString* error) {
    // Fills *error, when given, as "line N: reason" and yields nullopt for the caller to return.
    auto fail = [error](int lineNumber, const QString& why) {
        if (error) *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
        return std::nullopt;
    };
    std::vector<RegFileKey> keys;
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
    // Blank text is an empty store, needing no header.
    if (body.trimmed().isEmpty()) return keys;

    bool seenHeader = false;
    int lineNumber = 0;
    for (const LogicalLine& logical : LogicalLines(body)) {
        lineNumber = logical.number;
        const QByteArray line = logical.text.trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (!seenHeader) {
            if (line != kRegFileHeader) return fail(lineNumber, "missing header");
            seenHeader = true;
            continue;
        }
        if (line.startsWith('[')) {
            if (!line.endsWith(']')) return fail(lineNumber, "unterminated key name");
            const QString full = QString::fromUtf8(line.mid(1, line.size() - 2));
            const QString root = QString::fromLatin1(kRegFileRoot);
            // The root matches ignoring case; [HKEY_LOCAL_MACHINE\Software] gives path Software,
            // while [HKEY_LOCAL_MACHINEX] fails.
            if (!full.startsWith(root, Qt::CaseInsensitive)) return fail(lineNumber, "bad root");
            const QString rest = full.mid(root.size());
            if (!rest.isEmpty() && !rest.startsWith('\\')) return fail(lineNumber, "bad root");
            // A repeated section becomes a second key with the same path; nothing merges them.
            keys.push_back({rest.mid(1), {}});
            continue;
        }
        if (keys.empty()) return fail(lineNumber, "value outside a key");
        QString name;
        qsizetype pos = 0;
        if (line.startsWith('@')) {
            // @ names the default value, stored with an empty name.
            pos = 1;
        } else {
            const auto quoted = ReadQuoted(line, pos);
            if (!quoted) return fail(lineNumber, "bad value name");
            name = QString::fromUtf8(*quoted);
        }
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size() || line[pos] != '=') return fail(lineNumber, "missing '='");
        auto value = ReadData(QByteArrayView(line).sliced(pos + 1));
        if (!value) return fail(lineNumber, "bad value data");
        value->name = name;
        keys.back().values.push_back(std::move(*value));
    }
    // Text of only blank and comment lines has no header and fails at its last line's number.
    if (!seenHeader) return fail(lineNumber, "missing header");
    return keys;
}
