#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// A streaming scanner of XML documents: it holds one buffer of the document at a time, never
// the document, and checks that it is well formed (tags nest and match, one root, attributes
// quoted, at most 256 elements deep, tags of at most 64 KiB) and that its bytes are characters
// of its encoding (UTF-8, or ISO-8859-1 when the XML declaration says so; see
// xml_char_check.h). It accepts only the five predefined entities and character references: a
// document type with its own declarations is refused, so no entity can expand. What it finds
// goes to a handler, which decides what it keeps.

// Where the bytes come from: a file (plain or gzip, CGuideFile) or memory.
class IGuideByteSource {
public:
    virtual ~IGuideByteSource() = default;
    // Up to `size` bytes into `buffer`: the count, 0 at the end, -1 on failure.
    virtual qint64 Read(char* buffer, qint64 size) = 0;
    // Why Read failed (a damaged or truncated compressed file, a read error).
    virtual QString ErrorText() const = 0;
};

// What ends a scan: a fault of the document on a line, or of its source. A handler throws it
// too, for a document that is well formed but not what it reads.
struct XmlFault {
    qint64 line;
    QString text;
    bool source = false;
};
// The handler asked to stop.
struct XmlCancelled {};

// Receives the document in order. Texts are UTF-8 once decoded; a Latin-1 document's character
// data comes as it is written, flagged so.
class IXmlScanHandler {
public:
    virtual ~IXmlScanHandler() = default;
    // A start tag, the depth it opens (1: the root) and its line; true to be given its
    // attributes.
    virtual bool StartTag(std::string_view name, size_t depth, qint64 line) = 0;
    // Where the value of this attribute of the tag is to be decoded, or nullptr to skip it.
    virtual std::string* AttributeTarget(std::string_view name) = 0;
    // The start tag has ended (an empty element closes at once after).
    virtual void ElementOpened() = 0;
    virtual void ElementClosed() = 0;
    // Character data inside the root element, in runs (CDATA included).
    virtual void Characters(std::string_view text, bool latin1) = 0;
    // A reference inside the root element, decoded.
    virtual void Decoded(std::string_view utf8) = 0;
    // After each buffer read, the bytes of the document read so far; false stops the scan.
    virtual bool Continue(qint64 bytesRead) = 0;
    // The document has ended; whether it had a root element, and the last line.
    virtual void EndDocument(bool sawRoot, qint64 line) = 0;
};

// Scans the whole source; throws XmlFault or XmlCancelled.
void ScanXml(IGuideByteSource& source, IXmlScanHandler& handler);

// ISO-8859-1 bytes appended as UTF-8.
void AppendLatin1(const char* data, size_t size, std::string& out);

// Blanks as XML has them.
inline bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
