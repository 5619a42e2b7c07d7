// Feeds arbitrary bytes to the XML reader, walks what it indexed and reads attributes, and
// checks that the index only ever points inside the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "update/xml_document.h"

namespace {

// Traps instead of returning, so libFuzzer records a failed check as a crash together with the
// input that caused it.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The walk starts at index 1, so record 0 is never checked. Each later record must have its tag
// offsets in order inside the text. Its parent must come before it. Its first child and next
// sibling, unless zero, must come after it and within the list. Following these links can
// therefore never loop or leave the list.
void CheckIndex(const CXmlDocument& document) {
    const auto& elements = document.Elements();
    const auto size = static_cast<std::int64_t>(document.Text().size());
    const auto count = static_cast<std::int32_t>(elements.size());
    for (std::int32_t e = 1; e < count; ++e) {
        const CXmlDocument::ElementRecord& r = elements[e];
        Require(r.startTagOpen >= 0 && r.startTagOpen < r.startTagClose);
        Require(r.startTagClose <= r.endTagClose && r.endTagClose < size);
        Require(r.parent >= 0 && r.parent < e);
        Require(r.firstChild == 0 || (r.firstChild > e && r.firstChild < count));
        Require(r.nextSibling == 0 || (r.nextSibling > e && r.nextSibling < count));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CXmlDocument document;
    const bool parsed = document.ParseText(std::string(reinterpret_cast<const char*>(data), size));
    // A parse succeeds exactly when more than one record was indexed. After a failure,
    // FindNextElement must find nothing.
    Require(parsed == (document.Elements().size() > 1));
    Require(parsed || !document.FindNextElement());
    CheckIndex(document);
    document.ResetPos();
    // Each element found has an attribute read by a usual name and by an empty name, only to run
    // those lookups on arbitrary input; the results are dropped.
    while (document.FindNextElement()) {
        document.GetAttribute("version");
        document.GetAttribute("");
        document.GetTagName();
    }
    // The whole raw text is decoded once and the result dropped, so decoding is also exercised on
    // bytes that did not parse.
    CXmlDocument::DecodeText(document.Text());
    return 0;
}
