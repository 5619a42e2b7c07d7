#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A small, lenient XML reader. It indexes the elements of one text in a single pass (comments,
// CDATA sections, processing instructions and the document type are stepped over) and answers
// two questions: which is the next element at the current level, and what is the value of an
// attribute of the current element. Entity and character references are decoded only when a
// value is read. Text is UTF-8; every delimiter is ASCII, so scanning by bytes is safe.
//
// Nesting is tracked on a heap stack, not by recursion: a deep document from the network
// cannot exhaust the call stack.
class CXmlDocument {
public:
    // What markup starting with "<" turned out to be.
    enum NodeKind : int {
        kNodeNone = 0,
        kNodeElement = 1,
        kNodeCData = 8,
        kNodeProcessingInstruction = 16,
        kNodeComment = 32,
        kNodeDocumentType = 64,
    };

    // Offsets into the text and entry numbers; 0 means none for the entry links.
    struct ElementRecord {
        std::int32_t startTagOpen = 0;
        std::int32_t startTagClose = 0;
        // "<" of the end tag, or the "/" of an empty-element tag; while the children are read,
        // the offset from which the next child is searched.
        std::int32_t endTagOpen = 0;
        std::int32_t endTagClose = 0;
        std::int32_t parent = 0;
        std::int32_t firstChild = 0;
        std::int32_t nextSibling = 0;
    };

    CXmlDocument();

    // Replaces the text, clears the error and the position and indexes the elements. True when
    // a root element was read; otherwise the index is empty and GetError() says why.
    bool ParseText(std::string text);
    // Forgets the text, the index and the error.
    void Clear();

    // Back to the start: no current element, the document itself as the current parent.
    void ResetPos();
    // The next element at the current level (the first one when there is no current element),
    // optionally the next one with the given name; it becomes the current element.
    bool FindNextElement(std::string_view name = {});
    // The decoded value of the current element's attribute, or empty when there is no current
    // element or no such quoted attribute. An empty name gives the first attribute's name.
    std::string GetAttribute(std::string_view name) const;
    // The name of the current element, or empty.
    std::string GetTagName() const;

    const std::string& GetError() const { return m_error; }
    const std::string& Text() const { return m_text; }
    // Entry 0 stands for the document; its first child is the root element.
    const std::vector<ElementRecord>& Elements() const { return m_elements; }
    int CurrentEntry() const { return m_current; }

    // Replaces the five named entities and decimal or hexadecimal character references;
    // anything else is kept as written.
    static std::string DecodeText(std::string_view text);

private:
    struct Token {
        bool found = false;
        bool quoted = false;
        std::size_t start = 0;  // of the token's text (inside the quotes for a string)
        std::size_t length = 0;
        std::size_t next = 0;  // where the scan goes on
        char first = 0;        // the token's first character
        // A one-character token (not a string) that is c.
        bool Is(char c) const { return found && !quoted && length == 1 && first == c; }
    };
    struct OpenElement {
        int entry;
        int lastChild;
    };
    enum class StartTag { Failed, EndOfParent, EmptyElement, OpenElement };

    Token ReadToken(std::size_t offset) const;
    std::string_view TokenText(const Token& token) const;
    static bool Matches(std::string_view token, std::string_view name);
    std::string_view NameAt(int entry) const;
    std::size_t SkipSpecialNode(std::size_t lessThan, NodeKind* kind) const;

    bool ParseRoot();
    StartTag ReadStartTag(int parent, int* entry);
    bool ReadEndTag(int entry);
    void Attach(OpenElement& parent, int child);
    bool Fail(const char* message, int entry = 0);

    std::string m_text;
    std::string m_error;
    std::vector<ElementRecord> m_elements;
    int m_parent = 0;
    int m_current = 0;
    int m_nodeKind = kNodeNone;
};
