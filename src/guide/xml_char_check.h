#pragma once

#include <QString>

#include <cstddef>
#include <optional>

// Checks, buffer by buffer, that a document's bytes are characters that XML allows, in the
// encoding the document declares: UTF-8 that is well formed (no overlong forms, surrogates or
// code points past U+10FFFF), or ISO-8859-1; in both, no control character but tab, line feed
// and carriage return, and no U+FFFE or U+FFFF. A character may be split between two buffers.
class CXmlCharCheck {
public:
    struct Fault {
        size_t offset;  // in the buffer last checked
        QString text;   // what is wrong, the bytes shown in hexadecimal
    };

    void SetLatin1(bool latin1) { m_latin1 = latin1; }
    // The first fault in these bytes, if any.
    std::optional<Fault> Check(const char* data, size_t size);
    // At the end of the document: a character that was cut short.
    std::optional<QString> Finish() const;

private:
    std::optional<Fault> Complete(size_t offset);

    bool m_latin1 = false;
    int m_missing = 0;         // continuation bytes still expected
    int m_length = 0;          // of the character under way
    char32_t m_codePoint = 0;  // what it holds so far
    unsigned char m_bytes[4] = {};
};
