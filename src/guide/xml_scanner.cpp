/*
 * Parses a guide document in XML as a stream. Bytes come from an IGuideByteSource into one buffer
 * that is compacted and refilled as parsing moves on. Each element, attribute and run of text is
 * reported to an IXmlScanHandler as soon as it is met. Run reads the prologue first to learn the
 * encoding, then alternates Text and Markup until the input ends. After the prologue every newly
 * read byte goes through a CXmlCharCheck, and newlines are counted before bytes are dropped, so
 * each fault can name its line. Faults, read errors and a cancel through the handler's Continue
 * leave by exception, not by return value.
 */
#include "guide/xml_scanner.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "guide/xml_char_check.h"

namespace {

// Reads start at 4096 bytes and double after each read that filled its whole request, up to this
// size; 4096 reaches 1 MiB after eight full reads.
constexpr size_t kReadBytes = 1 << 20;
// Bounds how far TagClose and DocumentType look for the closing ">", so a missing one cannot grow
// the buffer without end.
constexpr size_t kMaxTagBytes = 64 * 1024;
constexpr size_t kMaxDepth = 256;
constexpr size_t kMaxReferenceBytes = 12;  // "&#x10FFFF;" and a little room
// ReadPrologue looks for the declaration's "?>" only within this many bytes.
constexpr size_t kMaxDeclarationBytes = 1024;

bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above pass without decoding, so names with non-ASCII letters are accepted.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) {
    // Lenient: any byte counts except blanks and the delimiters that end a name inside a tag.
    return !IsXmlBlank(c) && c != '/' && c != '>' && c != '=' && c != '"' && c != '\'' && c != '<';
}

// The code point as UTF-8, or false when XML forbids it as a character.
bool AppendCodePoint(char32_t cp, std::string& out) {
    // The ranges leave out the other control characters, the surrogates and U+FFFE/U+FFFF. For
    // 0xE9 the output is C3 A9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
    const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
    if (!allowed) return false;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return true;
}

// The text between "&" and ";" decoded into `out`; false when it is no predefined entity or
// character reference.
bool AppendReference(std::string_view name, std::string& out) {
    if (name == "lt") return out += '<', true;
    if (name == "gt") return out += '>', true;
    if (name == "amp") return out += '&', true;
    if (name == "quot") return out += '"', true;
    if (name == "apos") return out += '\'', true;
    // Only a lowercase x marks hexadecimal. With at most eight digits the sum stays within 32 bits
    // (at most 0xFFFFFFFF or 99999999), and AppendCodePoint refuses anything out of range. "#x41"
    // gives A, and "#233" gives C3 A9.
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    char32_t cp = 0;
    for (char c : digits) {
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        if (hex && c >= 'a' && c <= 'f') value = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') value = c - 'A' + 10;
        if (value < 0) return false;
        cp = cp * (hex ? 16 : 10) + char32_t(value);
    }
    return AppendCodePoint(cp, out);
}

class CXmlScanner {
public:
    CXmlScanner(IGuideByteSource& source, IXmlScanHandler& handler)
        : m_source(source), m_handler(handler) {}

    void Run() {
        // The first read comes before the prologue, which needs its opening bytes in the buffer.
        More();
        ReadPrologue();
        // The checker learns the encoding only now. The bytes still held from the prologue were
        // left unchecked, so they are checked next.
        m_check.SetLatin1(m_latin1);
        m_encodingKnown = true;
        CheckCharacters();
        // The input may have ended during the prologue, before More could ask the checker about a
        // cut character.
        if (m_eof) {
            if (const std::optional<QString> cut = m_check.Finish()) Fail(m_end, *cut);
        }
        while (Text()) Markup();
        if (!m_stack.empty()) {
            Fail(m_end, QStringLiteral("the document ends inside <%1> (is the file complete?)")
                            .arg(QString::fromStdString(m_stack.back())));
        }
        m_handler.EndDocument(m_sawRoot, LineAt(m_end));
    }

private:
    // --- the buffer ---------------------------------------------------------------------
    const char* At(size_t index) const { return m_buf.data() + index; }

    // Drops what lies before m_pos and reads more after what is left; false at the end.
    bool More() {
        if (m_eof) return false;
        // Newlines in the bytes about to be dropped are counted first. This also leaves
        // m_countedTo at least m_pos, so the subtraction cannot wrap. m_checkedTo can lie before
        // m_pos while the prologue is read unchecked, hence the clamp.
        CountLinesTo(m_pos);
        m_countedTo -= m_pos;
        m_checkedTo -= std::min(m_checkedTo, m_pos);
        // The first time round the buffer is empty and has no storage to move.
        if (m_end > m_pos) std::memmove(m_buf.data(), m_buf.data() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
        // Reads grow to their full size while the source fills them, so that a small document
        // needs only a small buffer.
        const size_t wanted = m_nextRead;
        if (m_buf.size() < m_end + wanted) m_buf.resize(m_end + wanted);
        const qint64 got = m_source.Read(m_buf.data() + m_end, qint64(wanted));
        // Only a read that filled its whole request doubles the next one.
        if (got == qint64(wanted)) m_nextRead = std::min(wanted * 2, kReadBytes);
        if (got < 0) throw XmlFault{0, m_source.ErrorText(), true};
        if (got == 0) {
            m_eof = true;
            // Before the encoding is known nothing has been checked, so there is nothing to
            // finish; Run asks again once it is known.
            if (m_encodingKnown) {
                if (const std::optional<QString> cut = m_check.Finish()) Fail(m_end, *cut);
            }
            return false;
        }
        m_end += size_t(got);
        m_read += got;
        if (m_encodingKnown) CheckCharacters();
        // Progress is given as the total of bytes read; a false answer ends the scan by exception.
        if (!m_handler.Continue(m_read)) throw XmlCancelled{};
        return true;
    }

    // Reads until `count` bytes from m_pos are there; false when the document ends first.
    bool Need(size_t count) {
        // Returns false when the input ends short; callers test the length themselves afterwards.
        while (m_end - m_pos < count) {
            if (!More()) return false;
        }
        return true;
    }

    // Checks the bytes read since the last check; the encoding is known by then.
    void CheckCharacters() {
        const std::optional<CXmlCharCheck::Fault> fault =
            m_check.Check(At(m_checkedTo), m_end - m_checkedTo);
        if (fault) Fail(m_checkedTo + fault->offset, fault->text);
        m_checkedTo = m_end;
    }

    void CountLinesTo(size_t index) {
        if (index <= m_countedTo) return;
        m_line += std::count(At(m_countedTo), At(index), '\n');
        m_countedTo = index;
    }

    qint64 LineAt(size_t index) {
        // The newlines between the index and m_countedTo are taken back off rather than counted
        // forward.
        if (index < m_countedTo)  // a fault found behind what was counted already
            return m_line - std::count(At(index), At(m_countedTo), '\n');
        CountLinesTo(index);
        return m_line;
    }

    [[noreturn]] void Fail(size_t index, const QString& text) {
        // The index is clamped to m_end, so LineAt never counts past the bytes held.
        throw XmlFault{LineAt(std::min(index, m_end)), text};
    }

    // --- text -----------------------------------------------------------------------------
    void ReadPrologue() {
        // Each Need may fall short on a tiny document; the length test before each memcmp covers
        // that.
        Need(3);
        if (m_end - m_pos >= 3 && std::memcmp(At(m_pos), "\xEF\xBB\xBF", 3) == 0) m_pos += 3;
        Need(2);
        if (m_end - m_pos >= 2 && (std::memcmp(At(m_pos), "\xFF\xFE", 2) == 0 ||
                                   std::memcmp(At(m_pos), "\xFE\xFF", 2) == 0)) {
            Fail(m_pos, QStringLiteral("the guide is UTF-16 text; only UTF-8 and ISO-8859-1 "
                                       "are read"));
        }
        Need(6);
        // A blank must follow "<?xml", so "<?xml-stylesheet ...?>" is not taken for the
        // declaration.
        if (m_end - m_pos < 6 || std::memcmp(At(m_pos), "<?xml", 5) != 0 ||
            !IsXmlBlank(*At(m_pos + 5)))
            return;
        Need(kMaxDeclarationBytes);
        const std::string_view head(At(m_pos), std::min(m_end - m_pos, kMaxDeclarationBytes));
        const size_t close = head.find("?>");
        if (close == std::string_view::npos)
            Fail(m_pos, QStringLiteral("the XML declaration has no end"));
        const std::string_view declaration = head.substr(0, close);
        // Without an encoding attribute the document stays UTF-8. The value is compared in lower
        // case, so "ISO-8859-1" also selects ISO-8859-1.
        const size_t key = declaration.find("encoding");
        if (key != std::string_view::npos) {
            const size_t open = declaration.find_first_of("\"'", key);
            const size_t end = open == std::string_view::npos
                                   ? open
                                   : declaration.find(declaration[open], open + 1);
            if (end == std::string_view::npos)
                Fail(m_pos, QStringLiteral("the XML declaration's encoding is not quoted"));
            const QString encoding =
                QString::fromLatin1(declaration.substr(open + 1, end - open - 1)).toLower();
            if (encoding == QLatin1String("iso-8859-1") || encoding == QLatin1String("latin1") ||
                encoding == QLatin1String("latin-1")) {
                m_latin1 = true;
            } else if (encoding != QLatin1String("utf-8") && encoding != QLatin1String("utf8") &&
                       encoding != QLatin1String("us-ascii")) {
                Fail(m_pos, QStringLiteral("the encoding %1 is not read (only UTF-8 and "
                                           "ISO-8859-1)")
                                .arg(encoding));
            }
        }
        m_pos += close + 2;
    }

    // Reads character data up to the next "<": true there, false at the end of the document.
    bool Text() {
        for (;;) {
            // The search starts again from m_pos on each pass, because More moves the bytes and
            // would leave an old pointer stale.
            const auto* lt = static_cast<const char*>(std::memchr(At(m_pos), '<', m_end - m_pos));
            const size_t stop = lt != nullptr ? size_t(lt - m_buf.data()) : m_end;
            m_pos = TextRun(m_pos, stop);
            // With a "<" found, TextRun either reaches it or fails. Otherwise the buffer is used
            // up, or an "&" at its end is held back, and more is read.
            if (lt != nullptr && m_pos == stop) return true;
            if (!More()) {
                // Bytes left over here are an "&" that TextRun held back while waiting for its
                // ";".
                if (m_pos < m_end) Fail(m_pos, QStringLiteral("an entity reference has no end"));
                return false;
            }
        }
    }

    // Character data [from, to) without markup; returns where it stopped: `to`, or the "&" of
    // a reference that the buffer holds only part of.
    size_t TextRun(size_t from, size_t to) {
        while (from < to) {
            const auto* amp = static_cast<const char*>(std::memchr(At(from), '&', to - from));
            const size_t runEnd = amp != nullptr ? size_t(amp - m_buf.data()) : to;
            Characters(from, runEnd);
            if (amp == nullptr) return to;
            // The ";" must come within 12 bytes of the "&". When fewer than 12 bytes remain in the
            // buffer and more input is to come, the "&" is kept for the next read instead of
            // failing.
            const size_t limit = std::min(to, runEnd + kMaxReferenceBytes);
            const auto* semi =
                static_cast<const char*>(std::memchr(At(runEnd), ';', limit - runEnd));
            if (semi == nullptr) {
                if (to == m_end && to - runEnd < kMaxReferenceBytes && !m_eof) return runEnd;
                Fail(runEnd, QStringLiteral("an \"&\" that starts no reference (write &amp;)"));
            }
            m_decoded.clear();
            Reference(runEnd, size_t(semi - m_buf.data()), m_decoded);
            // References outside the root are still decoded, and so checked, but they are not
            // reported.
            if (!m_stack.empty()) m_handler.Decoded(m_decoded);
            from = size_t(semi - m_buf.data()) + 1;
        }
        return to;
    }

    void Characters(size_t from, size_t to) {
        if (from == to) return;
        if (!m_stack.empty()) {
            // Text is passed on raw, with the encoding flag, to be decoded by the handler; outside
            // the root only blanks may appear.
            m_handler.Characters(std::string_view(At(from), to - from), m_latin1);
        } else {
            for (size_t i = from; i < to; ++i) {
                if (!IsXmlBlank(*At(i)))
                    Fail(i, QStringLiteral("text outside the <tv> element: not an XMLTV guide"));
            }
        }
    }

    // Decodes the reference from "&" at `amp` to ";" at `semi`.
    void Reference(size_t amp, size_t semi, std::string& out) {
        const std::string_view name(At(amp + 1), semi - amp - 1);
        if (AppendReference(name, out)) return;
        Fail(amp, QStringLiteral("the entity &%1; is not accepted (only &lt; &gt; &amp; &quot; "
                                 "&apos; and character references are)")
                      .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    }

    // --- markup ---------------------------------------------------------------------------
    void Markup() {
        // Makes room for the nine bytes of "<![CDATA[" or "<!DOCTYPE". Near the end fewer may be
        // there, so each look below is bounded by what is held.
        Need(9);
        const char next = m_end - m_pos > 1 ? *At(m_pos + 1) : '\0';
        if (next == '/') return EndTag();
        if (next == '?') return SkipPast(2, "?>", "a processing instruction");
        if (next == '!') {
            const std::string_view head(At(m_pos), std::min<size_t>(m_end - m_pos, 9));
            if (head.substr(0, 4) == "<!--") return SkipPast(4, "-->", "a comment");
            if (head == "<![CDATA[") return CData();
            if (head == "<!DOCTYPE") return DocumentType();
            Fail(m_pos, QStringLiteral("unknown markup after \"<!\""));
        }
        StartTag();
    }

    // Steps over everything up to and including `terminator`, reading on as needed.
    void SkipPast(size_t skip, std::string_view terminator, const char* what) {
        m_pos += std::min(skip, m_end - m_pos);
        for (;;) {
            const std::string_view rest(At(m_pos), m_end - m_pos);
            const size_t found = rest.find(terminator);
            if (found != std::string_view::npos) {
                m_pos += found + terminator.size();
                return;
            }
            // Keep a possible first part of the terminator.
            m_pos = std::max(m_pos, m_end - std::min(m_end, terminator.size() - 1));
            if (!More())
                Fail(m_end, QStringLiteral("the document ends inside %1").arg(QLatin1String(what)));
        }
    }

    void CData() {
        if (m_stack.empty())
            Fail(m_pos, QStringLiteral("a CDATA section outside the <tv> element"));
        m_pos += 9;
        for (;;) {
            const std::string_view rest(At(m_pos), m_end - m_pos);
            const size_t found = rest.find("]]>");
            if (found != std::string_view::npos) {
                m_handler.Characters(std::string_view(At(m_pos), found), m_latin1);
                m_pos += found + 3;
                return;
            }
            // Content is passed on in pieces as the buffer fills, holding back up to two bytes
            // that could start "]]>". The handler may therefore get one section in several calls.
            const size_t keep = std::min<size_t>(rest.size(), 2);
            m_handler.Characters(std::string_view(At(m_pos), rest.size() - keep), m_latin1);
            m_pos = m_end - keep;
            if (!More()) Fail(m_end, QStringLiteral("the document ends inside a CDATA section"));
        }
    }

    void DocumentType() {
        if (m_sawRoot) Fail(m_pos, QStringLiteral("a document type after the root element"));
        for (size_t i = m_pos + 9;; ++i) {
            if (i == m_end) {
                const size_t offset = i - m_pos;
                // More moves the bytes so that m_pos becomes 0; the offset from m_pos carries i
                // over.
                if (offset > kMaxTagBytes || !More())
                    Fail(m_pos, QStringLiteral("the document type has no end"));
                i = m_pos + offset;
            }
            const char c = *At(i);
            // An internal subset could declare entities, which this scanner does not expand, so it
            // is refused.
            if (c == '[') {
                Fail(m_pos, QStringLiteral("the document type declares entities or elements of "
                                           "its own; a guide is read without them"));
            }
            if (c == '>') {
                if (i - m_pos > kMaxTagBytes)
                    Fail(m_pos, QStringLiteral("the document type has no end"));
                m_pos = i + 1;
                return;
            }
        }
    }

    // The index of the ">" that closes the tag opening at m_pos (quoted values may hold one).
    size_t TagClose() {
        char quote = 0;
        for (size_t i = m_pos + 1;; ++i) {
            if (i == m_end) {
                const size_t offset = i - m_pos;
                if (offset > kMaxTagBytes) Fail(m_pos, QStringLiteral("a tag longer than 64 KiB"));
                if (!More()) Fail(m_pos, QStringLiteral("the document ends inside a tag"));
                i = m_pos + offset;
            }
            const char c = *At(i);
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // Checked here too, so that a tag's fate does not hang on where a buffer ends.
                if (i - m_pos > kMaxTagBytes)
                    Fail(m_pos, QStringLiteral("a tag longer than 64 KiB"));
                return i;
            } else if (c == '<') {
                Fail(i, QStringLiteral("a \"<\" inside a tag"));
            }
        }
    }

    size_t NameEnd(size_t from, size_t limit) const {
        while (from < limit && IsNameChar(*At(from))) ++from;
        return from;
    }

    void StartTag() {
        const size_t close = TagClose();
        // TagClose runs before m_pos is read, because reading more moves the tag to the start of
        // the buffer.
        const size_t tagStart = m_pos;
        size_t i = m_pos + 1;
        if (!IsNameStart(*At(i))) Fail(tagStart, QStringLiteral("a \"<\" that opens no tag"));
        const size_t nameEnd = NameEnd(i, close);
        const std::string_view name(At(i), nameEnd - i);
        // The handler's answer decides whether attribute values are decoded into its targets or
        // only checked.
        const bool wanted = m_handler.StartTag(name, m_stack.size() + 1, LineAt(tagStart));
        bool empty = false;
        for (i = nameEnd; i < close;) {
            const size_t blankStart = i;
            while (i < close && IsXmlBlank(*At(i))) ++i;
            if (i == close) break;
            // A "/" counts as the empty-element mark only right before ">".
            if (*At(i) == '/' && i + 1 == close) {
                empty = true;
                break;
            }
            // Each attribute must follow a blank: in <a x="1"y="2"> the second attribute fails
            // here.
            if (i == blankStart || !IsNameStart(*At(i)))
                Fail(i, QStringLiteral("a malformed attribute in <%1>")
                            .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
            i = Attribute(i, close, name, wanted);
        }
        m_pos = close + 1;
        Open(name, tagStart);
        // An empty element is opened and then closed at once, so the handler sees both events, as
        // it would for <x></x>.
        if (empty) Close();
    }

    // One attribute from `from`; returns the index after its value.
    size_t Attribute(size_t from, size_t close, std::string_view element, bool wanted) {
        const size_t nameEnd = NameEnd(from, close);
        const std::string_view name(At(from), nameEnd - from);
        size_t i = nameEnd;
        while (i < close && IsXmlBlank(*At(i))) ++i;
        if (i == close || *At(i) != '=') {
            Fail(from, QStringLiteral("the attribute %1 of <%2> has no value")
                           .arg(QString::fromUtf8(name.data(), qsizetype(name.size())),
                                QString::fromUtf8(element.data(), qsizetype(element.size()))));
        }
        ++i;
        while (i < close && IsXmlBlank(*At(i))) ++i;
        const char quote = i < close ? *At(i) : '\0';
        if (quote != '"' && quote != '\'')
            Fail(i, QStringLiteral("an attribute value without quotes"));
        const size_t valueStart = i + 1;
        const auto* valueEnd =
            static_cast<const char*>(std::memchr(At(valueStart), quote, close - valueStart));
        if (valueEnd == nullptr) Fail(i, QStringLiteral("an attribute value without an end"));
        const size_t end = size_t(valueEnd - m_buf.data());
        // AttributeTarget is asked only for wanted elements. A null target means the value is
        // checked into scratch space and then dropped.
        std::string* target = wanted ? m_handler.AttributeTarget(name) : nullptr;
        AttributeValue(valueStart, end, target);
        return end + 1;
    }

    // Checks the references of a value and, when wanted, decodes it into `target` (UTF-8).
    void AttributeValue(size_t from, size_t to, std::string* target) {
        std::string& out = target != nullptr ? *target : m_decoded;
        out.clear();
        while (from < to) {
            const auto* amp = static_cast<const char*>(std::memchr(At(from), '&', to - from));
            const size_t runEnd = amp != nullptr ? size_t(amp - m_buf.data()) : to;
            if (target != nullptr) {
                // In ISO-8859-1 each byte of 0x80 and above becomes two UTF-8 bytes, so targets
                // always hold UTF-8.
                if (m_latin1)
                    AppendLatin1(At(from), runEnd - from, out);
                else
                    out.append(At(from), runEnd - from);
            }
            if (amp == nullptr) return;
            // Unlike in text, the ";" may lie anywhere before the end of the value, since the
            // whole tag is in the buffer.
            const auto* semi = static_cast<const char*>(std::memchr(amp, ';', to - runEnd));
            if (semi == nullptr)
                Fail(runEnd, QStringLiteral("an \"&\" that starts no reference (write &amp;)"));
            Reference(runEnd, size_t(semi - m_buf.data()), out);
            from = size_t(semi - m_buf.data()) + 1;
        }
    }

    void Open(std::string_view name, size_t tagStart) {
        if (m_stack.empty()) {
            if (m_sawRoot) Fail(tagStart, QStringLiteral("a second root element"));
            m_sawRoot = true;
        }
        // The depth test comes before the push: with 256 elements open, a 257th is refused.
        if (m_stack.size() == kMaxDepth)
            Fail(tagStart, QStringLiteral("elements nested more than %1 deep").arg(kMaxDepth));
        m_stack.emplace_back(name);
        m_handler.ElementOpened();
    }

    void Close() {
        // The handler hears of the close while the element's name is still on the stack.
        m_handler.ElementClosed();
        m_stack.pop_back();
    }

    void EndTag() {
        const size_t close = TagClose();
        const size_t tagStart = m_pos;
        const size_t nameEnd = NameEnd(m_pos + 2, close);
        const std::string_view name(At(m_pos + 2), nameEnd - m_pos - 2);
        // Only blanks may follow the name: </a > passes, </a b> fails.
        for (size_t i = nameEnd; i < close; ++i) {
            if (!IsXmlBlank(*At(i))) Fail(i, QStringLiteral("a malformed end tag"));
        }
        const QString named = QString::fromUtf8(name.data(), qsizetype(name.size()));
        if (m_stack.empty()) Fail(tagStart, QStringLiteral("</%1> closes no element").arg(named));
        if (m_stack.back() != name) {
            Fail(tagStart, QStringLiteral("</%1> does not close <%2>")
                               .arg(named, QString::fromStdString(m_stack.back())));
        }
        m_pos = close + 1;
        Close();
    }

    IGuideByteSource& m_source;
    IXmlScanHandler& m_handler;
    std::vector<char> m_buf;
    size_t m_pos = 0;
    size_t m_end = 0;
    size_t m_nextRead = 4096;
    bool m_eof = false;
    qint64 m_read = 0;
    qint64 m_line = 1;       // the line at m_countedTo
    size_t m_countedTo = 0;  // newlines before it are in m_line
    bool m_latin1 = false;
    bool m_encodingKnown = false;  // the declaration has been read: bytes can be checked
    CXmlCharCheck m_check;
    size_t m_checkedTo = 0;  // the bytes before it have been checked
    bool m_sawRoot = false;
    std::vector<std::string> m_stack;  // the names of the open elements
    // Scratch space for references decoded in text and for attribute values no handler asked for.
    std::string m_decoded;
};

}  // namespace

// Maps each byte to the code point of the same value; 0xE9 becomes C3 A9.
void AppendLatin1(const char* data, size_t size, std::string& out) {
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

void ScanXml(IGuideByteSource& source, IXmlScanHandler& handler) {
    CXmlScanner(source, handler).Run();
}
