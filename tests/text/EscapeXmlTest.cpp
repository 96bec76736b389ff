/*
 * Checks that EscapeXml writes the five special characters as entities, writes tab, carriage
 * return and line feed as character references, and replaces characters XML cannot hold with
 * U+FFFD. A final test builds every BMP character outside the surrogates into one attribute value
 * and checks that the XML parser reads the escaped text back to the original.
 */
#include "text/EscapeXml.h"

#include "platform/Utf.h"
#include "xml/XmlEventParser.h"

#include <gtest/gtest.h>

namespace quillan {

TEST(EscapeXmlTest, WritesTheFiveSpecialCharactersAsEntities) {
    EXPECT_EQ(EscapeXml(u"<a href=\"x\">Tom & Jerry's</a>"),
              u"&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;");
    // Non-ASCII text, including a surrogate pair, passes through unchanged.
    EXPECT_EQ(EscapeXml(u"25\u00B0C \U0001F4F0"), u"25\u00B0C \U0001F4F0");
    EXPECT_EQ(EscapeXml(u""), u"");
}

// Written raw, a reader would turn them into spaces in an attribute value.
TEST(EscapeXmlTest, WritesLineBreaksAndTabsAsCharacterReferences) {
    EXPECT_EQ(EscapeXml(u"a\tb\r\nc\nd\re"), u"a&#9;b&#13;&#10;c&#10;d&#13;e");
}

TEST(EscapeXmlTest, CharactersXmlCannotHoldBecomeReplacementCharacters) {
    // Control characters below 0x20 other than tab, line feed and carriage return, and the
    // noncharacters FFFE and FFFF, are replaced, while 0x7F is kept.
    const std::u16string text = {u'a', 0x01, u'b', 0x1B, 0x0B, 0xFFFE, 0xFFFF, 0x7F, u'c'};
    EXPECT_EQ(EscapeXml(text), u"a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD\u007Fc");
}

TEST(EscapeXmlTest, TheResultAlwaysParsesBackToTheText) {
    // Every BMP character except the surrogates, in one attribute value.
    std::u16string text;
    for (char32_t character = 1; character <= 0xFFFF; ++character) {
        if (character < 0xD800 || character > 0xDFFF) {
            text += static_cast<char16_t>(character);
        }
    }
    // A parser that keeps the value of the element's attribute.
    class AttributeReader : public XmlEventParser {
    public:
        bool Create() override {
            const bool created = XmlEventParser::Create();
            EnableElementHandler(true);
            return created;
        }

        std::u16string value;

    protected:
        // attributes holds name and value pairs, so index 1 is the value of the element's only
        // attribute.
        void OnStartElement(const char16_t*, const char16_t** attributes) override { value = attributes[1]; }
    };
    AttributeReader reader;
    ASSERT_TRUE(reader.Create());
    const std::string document = ToUtf8(u"<e v=\"" + EscapeXml(text) + u"\"/>");
    ASSERT_TRUE(reader.Parse(document.data(), document.size(), true)) << reader.GetErrorString();
    std::u16string expected = text;
    // Applies the same replacement rule to the expectation, since replaced characters cannot come
    // back as they were.
    for (auto& character : expected) {
        if ((character < 0x20 && character != u'\t' && character != u'\n' && character != u'\r') ||
            character >= 0xFFFE) {
            character = u'\uFFFD';
        }
    }
    EXPECT_EQ(reader.value, expected);
}

} // namespace quillan
