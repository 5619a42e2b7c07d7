/*
 * Indexes a small XML text without building strings for it. ParseText keeps the text and, for each
 * element, records the offsets of its tags plus parent, first-child and next-sibling links in one
 * vector. Entry 0 is a sentinel: it holds the root as its child and stands for "none" in every
 * link. Parsing is depth first through ReadStartTag, ReadEndTag and Attach over ReadToken;
 * comments, processing instructions, CDATA and the document type are skipped, and text between
 * tags is not indexed. FindNextElement then moves m_parent and m_current, while GetTagName and
 * GetAttribute tokenise the current start tag again on each call.
 */
#include "update/xml_document.h"

#include <cstring>
#include <limits>

#include "update/update_texts.h"

namespace {

constexpr std::size_t kNone = std::string::npos;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters that end a token, and that are a token of their own.
bool IsDelimiter(char c) {
    // A NUL byte is a delimiter too, since strchr also finds the string's terminating NUL.
    return IsBlank(c) || std::strchr("<>=\\/?!", c) != nullptr;
}

struct NamedEntity {
    std::string_view reference;  // after the "&"
    char character;
};

// Only the five predefined XML entities; any other named reference stays as written.
constexpr NamedEntity kNamedEntities[] = {
    {"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'},
};

// A character reference's ";" must lie within this many characters after the "&".
constexpr std::size_t kReferenceReach = 8;

// The UTF-8 form of a code point; empty when it has none (0, surrogates, beyond Unicode).
std::string Utf8(unsigned code) {
    std::string out;
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Returns -1 for a character that is not a digit in the chosen base; letters count only when hex
// is set.
int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character reference at text[amp] ("&#65;" or "&#x41;"), decoded; empty when it is none.
// Its length in the text goes to *length.
std::string CharacterReference(std::string_view text, std::size_t amp, std::size_t* length) {
    if (text.compare(amp, 2, "&#") != 0) return {};
    const bool hex = amp + 2 < text.size() && text[amp + 2] == 'x';
    std::size_t i = amp + (hex ? 3 : 2);
    const std::size_t digits = i;
    unsigned code = 0;  // at most seven digits fit within the reach: no overflow
    // Digits are read only within the reach, so a long run stops early and then fails the ";"
    // test.
    for (; i < text.size() && i - amp <= kReferenceReach; ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) break;
        code = code * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    }
    // "&#65;" reads 6 and 5, stops at the ";" four characters after "&", sets *length to 5 and
    // gives "A"; "&#;" or a missing ";" gives nothing.
    if (i == digits || i >= text.size() || text[i] != ';' || i - amp > kReferenceReach) return {};
    *length = i - amp + 1;
    return Utf8(code);
}

}  // namespace

CXmlDocument::CXmlDocument() {
    // Entry 0 always exists: it is the root's parent and the value every link uses for none.
    m_elements.emplace_back();
}

void CXmlDocument::Clear() {
    m_text.clear();
    m_error.clear();
    // Keeps only the sentinel and resets the position, so navigation finds nothing until a new
    // parse.
    m_elements.assign(1, ElementRecord{});
    ResetPos();
}

void CXmlDocument::ResetPos() {
    m_parent = 0;
    m_current = 0;
    m_nodeKind = kNodeNone;
}

bool CXmlDocument::ParseText(std::string text) {
    Clear();
    // Offsets are 32-bit: a text of 2 GiB or more is not indexed.
    if (text.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return Fail(kXmlErrElementTagNotFound);
    }
    m_text = std::move(text);
    // The capacity is only an estimate of one element per 64 characters.
    m_elements.reserve(m_text.size() / 64 + 8);
    // On failure only the sentinel is kept, so FindNextElement returns false, while m_error keeps
    // the reason.
    if (m_text.empty() || !ParseRoot()) {
        m_elements.assign(1, ElementRecord{});
        return false;
    }
    return true;
}

// Reads elements depth first. The elements whose children are being read wait on a stack;
// a complete element is linked under the one below it on the stack.
bool CXmlDocument::ParseRoot() {
    // The stack starts with the sentinel; each entry's lastChild says where the next child is
    // linked.
    std::vector<OpenElement> open{{0, 0}};
    for (;;) {
        const int parent = open.back().entry;
        int entry = 0;
        switch (ReadStartTag(parent, &entry)) {
            case StartTag::Failed:
                return false;
            case StartTag::OpenElement:
                open.push_back({entry, 0});
                continue;
            case StartTag::EndOfParent:
                // An end tag with no element open (parent 0) is an error, as is one that does not
                // close the open element.
                if (parent == 0 || !ReadEndTag(parent)) return false;
                entry = parent;
                open.pop_back();
                break;
            case StartTag::EmptyElement:
                break;
        }
        // For "<a><b/></a>": a opens and is pushed, b is empty and attached under a, "</" closes
        // a, which is popped and attached under the sentinel, leaving only the sentinel, so
        // parsing ends.
        Attach(open.back(), entry);
        if (open.size() == 1) return true;  // the root is complete; the rest is ignored
    }
}

void CXmlDocument::Attach(OpenElement& parent, int child) {
    if (parent.lastChild == 0)
        m_elements[parent.entry].firstChild = child;
    else
        m_elements[parent.lastChild].nextSibling = child;
    parent.lastChild = child;
    // Until its real end tag is read, a parent's endTagOpen serves as its scan cursor; moving it
    // past the child's end makes the next search for "<" start after the child.
    m_elements[parent.entry].endTagOpen = m_elements[child].endTagClose + 1;
}

CXmlDocument::StartTag CXmlDocument::ReadStartTag(int parent, int* entry) {
    const int e = static_cast<int>(m_elements.size());
    ElementRecord record;
    record.parent = parent;
    // The record is pushed before the tag is known, so e is its index; it is popped again if the
    // tag turns out to be an end tag.
    m_elements.push_back(record);
    auto fail = [this](const char* message) {
        Fail(message);
        return StartTag::Failed;
    };
    for (;;) {
        const std::size_t open = m_text.find('<', m_elements[parent].endTagOpen);
        if (open == kNone) return fail(kXmlErrElementTagNotFound);
        m_elements[e].startTagOpen = static_cast<std::int32_t>(open);
        // The parent's cursor follows each "<", so a special node or an end tag is searched for
        // from there.
        m_elements[parent].endTagOpen = static_cast<std::int32_t>(open);
        const Token token = ReadToken(open + 1);
        if (!token.found) return fail(kXmlErrAbruptEnd);
        if (token.quoted) return fail(kXmlErrTagStartsWithQuote);
        // "!" and "?" are one-character tokens, so "<!--", "<![", "<!DOCTYPE" and "<?" all come
        // here and are skipped by moving the parent's cursor past them.
        if (token.Is('!') || token.Is('?')) {
            NodeKind kind = kNodeNone;
            const std::size_t after = SkipSpecialNode(open, &kind);
            if (kind == kNodeNone) return fail(kXmlErrInvalidNode);
            m_elements[parent].endTagOpen = static_cast<std::int32_t>(after);
            continue;
        }
        if (token.Is('/')) {
            m_elements.pop_back();  // the parent's end tag: no element here
            return StartTag::EndOfParent;
        }
        // The first ">" after the name ends the tag.
        const std::size_t close = m_text.find('>', token.next);
        if (close == kNone) return fail(kXmlErrEndOfTagNotFound);
        ElementRecord& element = m_elements[e];
        element.startTagClose = static_cast<std::int32_t>(close);
        *entry = e;
        // A "/" just before ">" marks an empty element; its end-tag offsets then point into its
        // own start tag.
        if (m_text[close - 1] == '/') {
            element.endTagOpen = static_cast<std::int32_t>(close - 1);
            element.endTagClose = static_cast<std::int32_t>(close);
            return StartTag::EmptyElement;
        }
        // For an open element, endTagOpen starts out as the cursor for finding its first child.
        element.endTagOpen = static_cast<std::int32_t>(close + 1);
        return StartTag::OpenElement;
    }
}

// The end tag: "/" first, then the element's name, then anything up to ">".
bool CXmlDocument::ReadEndTag(int entry) {
    const std::size_t open = m_text.find('<', m_elements[entry].endTagOpen);
    if (open == kNone) return Fail(kXmlErrEndTagNotFound, entry);
    std::size_t offset = open + 1;
    // Tokens are numbered: the first must be "/", the second must match the element's name, and a
    // ">" is accepted only from the third on.
    for (int number = 1;; ++number) {
        const Token token = ReadToken(offset);
        if (!token.found) return Fail(kXmlErrEndTagNotCompleted, entry);
        offset = token.next;
        if (token.quoted) continue;
        if (number == 1 && !token.Is('/')) return Fail(kXmlErrExpectingEndTag, entry);
        if (number == 2 && !Matches(TokenText(token), NameAt(entry)))
            return Fail(kXmlErrEndTagMismatch, entry);
        if (token.Is('>')) {
            if (number < 3) return Fail(kXmlErrEndTagNotCompleted, entry);
            // Both offsets now mark the real end tag, and Attach later moves the parent's cursor
            // past it.
            m_elements[entry].endTagOpen = static_cast<std::int32_t>(open);
            m_elements[entry].endTagClose = static_cast<std::int32_t>(token.start);
            return true;
        }
    }
}

std::size_t CXmlDocument::SkipSpecialNode(std::size_t lessThan, NodeKind* kind) const {
    *kind = kNodeNone;
    // Fewer than three characters cannot hold a special node; returning lessThan with kind none
    // makes the caller report an invalid node.
    if (m_text.size() - lessThan < 3) return lessThan;
    auto skipTo = [&](std::string_view terminator, std::size_t from, NodeKind found) {
        const std::size_t end = m_text.find(terminator, from);
        if (end == kNone) return lessThan;
        *kind = found;
        return end + terminator.size();
    };
    const char second = m_text[lessThan + 1];
    const char third = m_text[lessThan + 2];
    if (second == '?') return skipTo("?>", lessThan + 2, kNodeProcessingInstruction);
    if (second != '!') return lessThan;
    // Any "<![" is taken as CDATA and skipped to the next "]]>".
    if (third == '[') return skipTo("]]>", lessThan + 3, kNodeCData);
    if (third == '-') return skipTo("-->", lessThan + 3, kNodeComment);
    // A document type: its internal subset in brackets may hold ">" characters.
    int depth = 0;
    // Brackets are counted outside quotes, so only a ">" at depth 0 ends the declaration.
    for (Token token = ReadToken(lessThan + 2); token.found; token = ReadToken(token.next)) {
        if (token.quoted) continue;
        if (token.first == '[') ++depth;
        if (token.first == ']') --depth;
        if (token.Is('>') && depth == 0) {
            *kind = kNodeDocumentType;
            return token.next;
        }
    }
    return lessThan;
}

CXmlDocument::Token CXmlDocument::ReadToken(std::size_t offset) const {
    Token token;
    const std::size_t size = m_text.size();
    while (offset < size && IsBlank(m_text[offset])) ++offset;
    if (offset >= size) return token;
    token.found = true;
    const char c = m_text[offset];
    // A quoted token runs to the matching quote, or to the end of the text if none follows; start
    // and length leave out the quotes.
    if (c == '"' || c == '\'') {
        token.quoted = true;
        token.start = offset + 1;
        const std::size_t close = m_text.find(c, token.start);
        token.length = (close == kNone ? size : close) - token.start;
        token.next = close == kNone ? size : close + 1;
        token.first = token.length > 0 ? m_text[token.start] : '\0';
        return token;
    }
    token.start = offset;
    token.first = c;
    std::size_t end = offset + 1;
    // A delimiter is a token of one character; anything else runs up to the next delimiter.
    if (!IsDelimiter(c)) {
        while (end < size && !IsDelimiter(m_text[end])) ++end;
    }
    token.length = end - offset;
    token.next = end;
    return token;
}

std::string_view CXmlDocument::TokenText(const Token& token) const {
    return std::string_view(m_text).substr(token.start, token.length);
}

// The token is the name, or the start of it up to a blank, "=", "/" or "[".
bool CXmlDocument::Matches(std::string_view token, std::string_view name) {
    // Element name "item" matches the query "item" and "item[2]" but not "items".
    if (!name.starts_with(token)) return false;
    return name.size() == token.size() || std::strchr(" =/[", name[token.size()]) != nullptr;
}

std::string_view CXmlDocument::NameAt(int entry) const {
    // The name is the first token after the start tag's "<", read again from the text on each
    // call.
    return TokenText(ReadToken(m_elements[entry].startTagOpen + 1));
}

bool CXmlDocument::Fail(const char* message, int entry) {
    m_error = message;
    // Entry 0 leaves the message as it is; for an element the first "%s" is replaced by its name,
    // giving for example "End tag of a element not found".
    if (entry != 0) {
        const std::size_t at = m_error.find("%s");
        if (at != kNone) m_error.replace(at, 2, NameAt(entry));
    }
    return false;
}

bool CXmlDocument::FindNextElement(std::string_view name) {
    // Only the sentinel is there: nothing was parsed, or the parse failed.
    if (m_elements.size() <= 1) return false;
    // After a hit the search goes on among the current element's later siblings; with no position
    // it starts at the parent's first child, which at first is the root.
    int entry =
        m_current != 0 ? m_elements[m_current].nextSibling : m_elements[m_parent].firstChild;
    for (; entry != 0; entry = m_elements[entry].nextSibling) {
        // An empty name matches any element.
        if (!name.empty() && !Matches(NameAt(entry), name)) continue;
        m_parent = m_elements[entry].parent;
        m_current = entry;
        m_nodeKind = kNodeElement;
        return true;
    }
    // When nothing matches, the position stays where it was.
    return false;
}

std::string CXmlDocument::GetTagName() const {
    if (m_current == 0) return {};
    return std::string(NameAt(m_current));
}

std::string CXmlDocument::GetAttribute(std::string_view name) const {
    if (m_current == 0 || m_nodeKind != kNodeElement) return {};
    // Skips the element's name, so only attributes are scanned.
    std::size_t offset = ReadToken(m_elements[m_current].startTagOpen + 1).next;  // the name
    for (Token token = ReadToken(offset); token.found; token = ReadToken(offset)) {
        offset = token.next;
        if (token.quoted || token.Is('=')) continue;
        // Reaching the end of the start tag means the attribute is absent.
        if (token.Is('/') || token.Is('>') || token.Is('?')) return {};
        // When no name is asked for, the first attribute's name is returned.
        if (name.empty()) return DecodeText(TokenText(token));
        if (!Matches(TokenText(token), name)) continue;
        // The value is the second token after the name, and must be quoted.
        const Token between = ReadToken(offset);
        // Normally between is "=": version="021" gives the tokens version, = and the quoted 021,
        // so the result is "021"; an unquoted value gives an empty text.
        const Token value = between.found ? ReadToken(between.next) : Token{};
        if (!value.quoted) return {};
        return DecodeText(TokenText(value));
    }
    return {};
}

std::string CXmlDocument::DecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const std::string_view rest = text.substr(i + 1);
        bool decoded = false;
        // Named entities are tried first, so "a&amp;b" becomes "a&b".
        for (const NamedEntity& entity : kNamedEntities) {
            if (rest.substr(0, entity.reference.size()) == entity.reference) {
                out += entity.character;
                i += 1 + entity.reference.size();
                decoded = true;
                break;
            }
        }
        if (decoded) continue;
        std::size_t length = 0;
        const std::string character = CharacterReference(text, i, &length);
        // An "&" that starts no known reference is copied as it stands, and the scan moves on by
        // one character.
        if (character.empty()) {
            out += text[i++];
        } else {
            out += character;
            i += length;
        }
    }
    return out;
}
