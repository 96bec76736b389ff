/*
 * Tests for XmlTextParser, which gathers the character data of an XML document and hands it to
 * subclasses at each end tag. The subclasses here override OnEndElement and call GetText to see
 * what has been collected. The tests check joined text runs, decoded references, chunked input,
 * and the state left by Create and Reset. One test reads a 50 MB file and checks the description
 * text before and after HtmlToText.
 */
#include "xml/XmlTextParser.h"

#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"
#include "text/HtmlToText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {

namespace {

// Records the collected text at every end tag, and counts its own per-document resets.
class TextRecorder : public XmlTextParser {
public:
    // Clears the recorded tags along with the base state, and counts each call so the tests can
    // check that Create resets the parser once.
    void Reset() override {
        XmlTextParser::Reset();
        textAtEnd.clear();
        ++resets;
    }

    // Sends the whole document as one chunk; the split-chunk test passes false for every chunk
    // except the last.
    bool ParseText(std::string_view document) { return Parse(document.data(), document.size(), true); }

    // Reports one item per end tag recorded so far.
    uint32_t GetCount() const override { return static_cast<uint32_t>(textAtEnd.size()); }
    const Timestamp& GetTimestamp() const override { return never_; }

    std::vector<std::string> textAtEnd;
    int resets = 0;

protected:
    void OnEndElement(const char16_t* name) override {
        XmlTextParser::OnEndElement(name);
        // Each entry is "name=text", so a test can compare the text seen at every end tag in
        // order.
        textAtEnd.push_back(ToUtf8(name) + "=" + ToUtf8(GetText()));
    }

private:
    Timestamp never_;
};

} // namespace

TEST(XmlTextParserTest, CollectsTheTextSinceTheLastStartTag) {
    TextRecorder parser;
    ASSERT_TRUE(parser.Create());
    // Starting <child> drops the "x" before it, and "z" is added to the "y" still held, giving
    // "outer=yz".
    ASSERT_TRUE(parser.ParseText("<outer>x<child>y</child>z</outer>"));
    EXPECT_EQ(parser.textAtEnd, (std::vector<std::string>{"child=y", "outer=yz"}));
}

TEST(XmlTextParserTest, JoinsRunsAroundReferencesAndCdataSections) {
    TextRecorder parser;
    ASSERT_TRUE(parser.Create());
    // The text is decoded once, so "&amp;amp;" becomes "&amp;". CDATA is kept as written, &#233;
    // becomes é, and \r\n becomes \n.
    ASSERT_TRUE(parser.ParseText("<d>a &amp;amp; b<![CDATA[ <i>c</i> ]]>&#233;\r\nend</d>"));
    EXPECT_EQ(parser.textAtEnd, (std::vector<std::string>{"d=a &amp; b <i>c</i> \xC3\xA9\nend"}));
}

TEST(XmlTextParserTest, TextSplitAcrossChunksIsJoined) {
    TextRecorder parser;
    ASSERT_TRUE(parser.Create());
    const std::string document = "<t>first half, second half</t>";
    // The first 14 bytes end just after "first half,", so the text run spans both calls.
    ASSERT_TRUE(parser.Parse(document.data(), 14, false));
    ASSERT_TRUE(parser.Parse(document.data() + 14, document.size() - 14, true));
    EXPECT_EQ(parser.textAtEnd, (std::vector<std::string>{"t=first half, second half"}));
}

TEST(XmlTextParserTest, CreateTwiceClearsTheStateOfTheFirstDocument) {
    TextRecorder parser;
    ASSERT_TRUE(parser.Create());
    // The unclosed document fails, but the text collected so far stays readable.
    EXPECT_FALSE(parser.ParseText("<a>left over"));
    EXPECT_EQ(parser.GetText(), u"left over");
    const int resetsBefore = parser.resets;
    ASSERT_TRUE(parser.Create());
    EXPECT_EQ(parser.resets, resetsBefore + 1);
    EXPECT_TRUE(parser.GetText().empty());
    ASSERT_TRUE(parser.ParseText("<b>new</b>"));
    EXPECT_EQ(parser.textAtEnd, (std::vector<std::string>{"b=new"}));
}

TEST(XmlTextParserTest, ResetClearsTheTextAndStopsCollecting) {
    TextRecorder parser;
    ASSERT_TRUE(parser.Create());
    EXPECT_FALSE(parser.ParseText("<a>left over"));
    parser.Reset();
    EXPECT_TRUE(parser.GetText().empty());
    // After Reset with no new Create, parsing succeeds but reports no end tags.
    ASSERT_TRUE(parser.ParseText("<b>ignored</b>"));
    EXPECT_TRUE(parser.textAtEnd.empty());
    EXPECT_TRUE(parser.GetText().empty());
}

TEST(XmlTextParserTest, AFiftyMegabyteDescriptionIsCollectedWholeAndReducedToText) {
    const std::string words = "A paragraph of a very long story, in words that go on and on. ";
    const std::string unit = "<p>" + words + words + "<b>bold</b></p>";
    // The unit is 142 characters, so repeats is 52428800 / 142 = 369216.
    const size_t repeats = 50 * 1024 * 1024 / unit.size();
    std::string document = "<item><description><![CDATA[";
    document.reserve(repeats * unit.size() + 64);
    for (size_t index = 0; index < repeats; ++index) {
        document += unit;
    }
    document += "]]></description></item>";
    test::TemporaryDirectory directory;
    const std::string path = directory.Path() + "large.xml";
    ASSERT_TRUE(WriteFileAtomically(path, document));
    // Frees the in-memory copy so that only the parser holds the 50 MB text while the file is
    // read.
    document.clear();
    document.shrink_to_fit();

    // Keeps the description's text only, as a feed reader does.
    class DescriptionReader : public XmlTextParser {
    public:
        uint32_t GetCount() const override { return description.empty() ? 0 : 1; }
        const Timestamp& GetTimestamp() const override { return never; }

        std::u16string description;
        Timestamp never;

    protected:
        void OnEndElement(const char16_t* name) override {
            if (std::u16string_view(name) == u"description") {
                description = GetText();
            }
        }
    };
    DescriptionReader parser;
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.ParseFile(path));
    std::u16string description = std::move(parser.description);
    // The CDATA body arrives verbatim, with markup included, so its length matches the units
    // written.
    ASSERT_EQ(description.size(), repeats * unit.size());
    HtmlToText(description);
    const std::u16string paragraph = ToUtf16(words + words + "bold\r\n");
    // Each unit becomes 124 + 6 = 130 characters. The last paragraph has no trailing \r\n, hence
    // the 2 subtracted.
    EXPECT_EQ(description.size(), repeats * paragraph.size() - 2);
    EXPECT_EQ(description.substr(0, 2 * paragraph.size()), paragraph + paragraph);
}

} // namespace quillan
