// The XML reader: which documents it accepts and what it reads from them, which it refuses and
// with what error, values' decoding, and a nesting depth no recursion would survive.
#include <gtest/gtest.h>

#include <string>

#include "update/xml_document.h"

namespace {

// One document the reader must accept, the root tag it must report, and what GetAttribute must
// return for the named attribute. An empty value means no match, and an empty name returns the
// first attribute's name.
struct Accepted {
    const char* text;
    const char* root;
    const char* attribute;  // read from the root
    const char* value;
};

class XmlAccepted : public testing::TestWithParam<Accepted> {};

// Parsing must succeed with an empty error, and the first FindNextElement must land on the root. A
// second call finds nothing, so text after the root, such as "<garbage", is never read as a
// sibling.
TEST_P(XmlAccepted, ReadsTheRootAndItsAttribute) {
    const Accepted& c = GetParam();
    CXmlDocument document;
    ASSERT_TRUE(document.ParseText(c.text)) << document.GetError();
    EXPECT_TRUE(document.GetError().empty());
    ASSERT_TRUE(document.FindNextElement());
    EXPECT_EQ(document.GetTagName(), c.root);
    EXPECT_EQ(document.GetAttribute(c.attribute), c.value);
    EXPECT_FALSE(document.FindNextElement()) << "one root only; the rest is ignored";
}

INSTANTIATE_TEST_SUITE_P(
    Documents, XmlAccepted,
    testing::Values(
        Accepted{R"(<kvo version="021" downlink="http://x/z.exe"/>)", "kvo", "downlink",
                 "http://x/z.exe"},
        Accepted{"<kvo version='030'></kvo>", "kvo", "version", "030"},
        Accepted{"<?xml version=\"1.0\"?>\n<!-- first -->\n<a b=\"c\"/>", "a", "b", "c"},
        Accepted{"<!DOCTYPE a [<!ENTITY e \"x>\">]><a b='1'><![CDATA[</a>]]></a>", "a", "b", "1"},
        Accepted{"<a x='1' y=\"2\">text<b/><c></c></a><garbage", "a", "y", "2"},
        Accepted{"<a\tb = \"spaced\" ></a   >", "a", "b", "spaced"},
        // A line break after a quoted value still separates the next attribute.
        Accepted{"<a b=\"1\"\ndownlink=\"d\"/>", "a", "downlink", "d"},
        Accepted{"<a version=21/>", "a", "version", ""},  // unquoted: not found
        Accepted{"<a verb='x' version='2'/>", "a", "version", "2"},
        Accepted{"<a b='v'/>", "a", "", "b"},  // an empty name gives the first attribute's name
        Accepted{"<a b='1'><b/></a>", "a", "c", ""},
        // Lenient, and kept so: end tags read loosely.
        Accepted{"<a></a extra>", "a", "b", ""}, Accepted{"<a[1]></a>", "a[1]", "b", ""}));

// A document the reader must reject, and the exact GetError text expected afterwards.
struct Refused {
    const char* text;
    const char* error;
};

class XmlRefused : public testing::TestWithParam<Refused> {};

// Even a rejected text leaves one record, index 0, which other tests show as the parent whose
// firstChild is the root. There is no element to move to and no attribute to read.
TEST_P(XmlRefused, LeavesNoIndexAndSaysWhy) {
    const Refused& c = GetParam();
    CXmlDocument document;
    EXPECT_FALSE(document.ParseText(c.text));
    EXPECT_EQ(document.GetError(), c.error);
    EXPECT_EQ(document.Elements().size(), 1u);
    EXPECT_FALSE(document.FindNextElement());
    EXPECT_EQ(document.GetAttribute("version"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, XmlRefused,
    testing::Values(Refused{"no markup at all", "Element tag not found"},
                    Refused{"<!-- only a comment -->", "Element tag not found"},
                    Refused{"text <", "Abrupt end within tag"},
                    Refused{"< \"a\">", "Tag starts with quote"},
                    Refused{"<!-- never closed", "Invalid node"}, Refused{"<?", "Invalid node"},
                    Refused{"<a b='1'", "End of tag not found"},
                    // The search for a child runs out before the missing end tag is noticed.
                    Refused{"<a>", "Element tag not found"},
                    Refused{"<a><b></b>", "Element tag not found"},
                    // A start tag ends at the first ">", even inside a quoted value.
                    Refused{"<a b='x>y'/>", "Element tag not found"},
                    Refused{"<a><b></a>", "End tag does not correspond to b"},
                    Refused{"<a></b>", "End tag does not correspond to a"},
                    Refused{"<ab></a>", "End tag does not correspond to ab"},
                    Refused{"<a><>", "End of tag not found"},
                    Refused{"<a></a", "End tag not completed for element a"}, Refused{"", ""},
                    Refused{"</a>", ""}));

// In "<kvo version='1'/>", endTagOpen is the '/' at index 16, and both close positions are the
// final '>' at index 17.
TEST(XmlDocument, SelfClosingElementSharesItsCloseWithTheStartTag) {
    CXmlDocument document;
    const std::string text = "<kvo version='1'/>";
    ASSERT_TRUE(document.ParseText(text));
    ASSERT_EQ(document.Elements().size(), 2u);
    const CXmlDocument::ElementRecord& root = document.Elements()[1];
    EXPECT_EQ(root.startTagOpen, 0);
    EXPECT_EQ(root.endTagOpen, static_cast<int>(text.find('/')));
    EXPECT_EQ(root.startTagClose, static_cast<int>(text.size() - 1));
    EXPECT_EQ(root.endTagClose, root.startTagClose);
    EXPECT_EQ(document.Elements()[0].firstChild, 1);
}

// Records follow document order: 1 is r, then x, y and x. firstChild and nextSibling link them, 0
// ends a chain, and each child points back to its parent. A named search looks only among siblings
// of the current position.
TEST(XmlDocument, ChildrenAreLinkedInOrderAndFoundByName) {
    CXmlDocument document;
    const std::string text = "<r><x n='1'/><y n='2'></y><x n='3'/></r>";
    ASSERT_TRUE(document.ParseText(text));
    const auto& e = document.Elements();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[1].firstChild, 2);
    EXPECT_EQ(e[2].nextSibling, 3);
    EXPECT_EQ(e[3].nextSibling, 4);
    EXPECT_EQ(e[4].nextSibling, 0);
    EXPECT_EQ(e[4].parent, 1);
    EXPECT_EQ(e[1].endTagOpen, static_cast<int>(text.find("</r>")));

    ASSERT_TRUE(document.FindNextElement("r"));
    EXPECT_FALSE(document.FindNextElement("x")) << "x is no sibling of the root";
    EXPECT_EQ(document.CurrentEntry(), 1) << "a failed search leaves the position alone";
}

// The tag name runs until whitespace, so without a separator "version" becomes part of the name. A
// newline counts as whitespace here.
TEST(XmlDocument, ALineBreakGluedToTheNameHidesTheFirstAttribute) {
    // Without a separator, "kvo" and "version" would run together.
    CXmlDocument joined;
    ASSERT_TRUE(joined.ParseText("<kvoversion='021'/>"));
    ASSERT_TRUE(joined.FindNextElement());
    EXPECT_EQ(joined.GetAttribute("version"), "");
    CXmlDocument separated;
    ASSERT_TRUE(separated.ParseText("<kvo\nversion='021'/>"));
    ASSERT_TRUE(separated.FindNextElement());
    EXPECT_EQ(separated.GetAttribute("version"), "021");
}

// Decoding turns the five named entities and decimal or lowercase-x hex references into
// characters, written as UTF-8. Anything else is copied through unchanged: unknown names, a bare
// '&', zero, a surrogate, a value above U+10FFFF, an uppercase X or a missing ';'.
TEST(XmlDocument, ValuesAreDecoded) {
    const struct {
        const char* raw;
        const char* decoded;
    } cases[] = {
        {"&lt;&amp;&gt;&apos;&quot;", "<&>'\""},
        {"&#65;&#x41;", "AA"},
        {"&#233;&#x20AC;", "\xC3\xA9\xE2\x82\xAC"},  // UTF-8 of é and €
        {"&nbsp;&bogus;&", "&nbsp;&bogus;&"},
        {"&#0;&#xD800;&#x110000;", "&#0;&#xD800;&#x110000;"},  // no character for these
        {"&#1234567;", "&#1234567;"},                          // the ";" lies too far away
        {"&#;&#x;&#X41;&#65", "&#;&#x;&#X41;&#65"},
        {"&am", "&am"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(CXmlDocument::DecodeText(c.raw), c.decoded) << c.raw;

    CXmlDocument document;
    // GetAttribute returns the decoded value, not the raw attribute text.
    ASSERT_TRUE(document.ParseText("<a v=\"x&#65;&quot;\"/>"));
    ASSERT_TRUE(document.FindNextElement());
    EXPECT_EQ(document.GetAttribute("v"), "xA\"");
}

// 100000 nested elements give 100001 records, each record's parent is the one before it, and the
// outermost element closes on the last character. Cutting off the final "</e>" fails with the same
// error as the shallow "<a>" case.
TEST(XmlDocument, HundredThousandNestedElementsNeedNoDeepStack) {
    constexpr int kDepth = 100000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<e>";
    for (int i = 0; i < kDepth; ++i) text += "</e>";
    CXmlDocument document;
    ASSERT_TRUE(document.ParseText(text)) << document.GetError();
    const auto& e = document.Elements();
    ASSERT_EQ(e.size(), static_cast<std::size_t>(kDepth + 1));
    EXPECT_EQ(e[kDepth].parent, kDepth - 1);
    EXPECT_EQ(e[1].endTagClose, static_cast<int>(text.size() - 1));

    text.resize(text.size() - 4);  // the root's end tag is missing
    EXPECT_FALSE(document.ParseText(text));
    EXPECT_EQ(document.GetError(), "Element tag not found");
}

// Each ParseText discards the previous records and error. After a failure, no attribute from the
// earlier document can be read, and a later success clears the error.
TEST(XmlDocument, ANewTextReplacesTheOldOne) {
    CXmlDocument document;
    ASSERT_TRUE(document.ParseText("<a v='1'/>"));
    ASSERT_TRUE(document.FindNextElement());
    EXPECT_FALSE(document.ParseText("<a v='2'"));
    EXPECT_EQ(document.GetAttribute("v"), "") << "nothing of the first document is left";
    ASSERT_TRUE(document.ParseText("<b v='3'/>"));
    EXPECT_TRUE(document.GetError().empty());
    ASSERT_TRUE(document.FindNextElement());
    EXPECT_EQ(document.GetAttribute("v"), "3");
}

}  // namespace
