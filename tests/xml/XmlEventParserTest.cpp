/*
 * Tests XmlEventParser, an Expat wrapper that reports document events as UTF-16 virtual callbacks,
 * each kind switched on separately. RecordingParser turns every event into a line of text and
 * records each Parse call's size and finality, so ParseFile's chunking can be checked too. Create
 * must succeed before anything parses, Destroy frees the parser and Reset removes the handlers.
 * Errors come back as Expat's own texts, and ParseFile can prefix them with a line number.
 */
#include "xml/XmlEventParser.h"

#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace quillan {

namespace {

// Shows null as "(null)", so absent declaration fields stay visible in events.
std::string Narrow(const char16_t* text) {
    return text == nullptr ? "(null)" : ToUtf8(text);
}

// Records every event as a line of text, with every kind of callback installed.
class RecordingParser : public XmlEventParser {
public:
    // Handlers are switched on only after the base Create has made the parser.
    bool Create() override {
        if (!XmlEventParser::Create()) {
            return false;
        }
        EnableElementHandler(true);
        EnableCharacterDataHandler(true);
        EnableProcessingInstructionHandler(true);
        EnableCommentHandler(true);
        EnableCdataSectionHandler(true);
        EnableNamespaceDeclHandler(true);
        EnableXmlDeclHandler(true);
        EnableDoctypeDeclHandler(true);
        return true;
    }

    // Parse calls as (byte count, final) pairs.
    bool Parse(const char* bytes, size_t count, bool isFinal) override {
        chunks.emplace_back(count, isFinal);
        return XmlEventParser::Parse(bytes, count, isFinal);
    }

    // Character data is joined into one "text" event per run of consecutive callbacks, and each
    // callback counted.
    std::vector<std::string> events;
    std::vector<std::pair<size_t, bool>> chunks;
    int characterDataCalls = 0;

protected:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override {
        std::string event = "start " + Narrow(name);
        // Attributes come as name and value pairs ending in a null name.
        for (size_t index = 0; attributes[index] != nullptr; index += 2) {
            event += " " + Narrow(attributes[index]) + "=" + Narrow(attributes[index + 1]);
        }
        events.push_back(event);
    }
    void OnEndElement(const char16_t* name) override { events.push_back("end " + Narrow(name)); }
    void OnCharacterData(const char16_t* text, int length) override {
        ++characterDataCalls;
        const std::string run = ToUtf8(std::u16string_view(text, static_cast<size_t>(length)));
        // Joining runs keeps the events the same however Expat splits text across callbacks.
        if (!events.empty() && events.back().starts_with("text ")) {
            events.back() += run;
        } else {
            events.push_back("text " + run);
        }
    }
    void OnProcessingInstruction(const char16_t* target, const char16_t* data) override {
        events.push_back("pi " + Narrow(target) + " " + Narrow(data));
    }
    void OnStartCdataSection() override { events.push_back("cdata-start"); }
    void OnEndCdataSection() override { events.push_back("cdata-end"); }
    void OnStartNamespaceDecl(const char16_t* prefix, const char16_t*) override {
        events.push_back("namespace " + Narrow(prefix));
    }
    void OnXmlDecl(const char16_t* version, const char16_t* encoding, bool standalone) override {
        events.push_back("decl " + Narrow(version) + " " + Narrow(encoding) +
                         (standalone ? " standalone" : ""));
    }
    void OnStartDoctypeDecl(const char16_t* name, const char16_t*, const char16_t*, bool) override {
        events.push_back("doctype " + Narrow(name));
    }
    void OnEndDoctypeDecl() override { events.push_back("doctype-end"); }
    void OnComment(const char16_t* text) override { events.push_back("comment " + Narrow(text)); }
};

// Sends the whole document as one final chunk.
bool ParseText(XmlEventParser& parser, std::string_view document) {
    return parser.Parse(document.data(), document.size(), true);
}

// The UTF-16 twins declare a different encoding, so declarations are dropped before comparing.
std::vector<std::string> EventsWithoutDeclaration(std::vector<std::string> events) {
    std::erase_if(events, [](const std::string& event) { return event.starts_with("decl "); });
    return events;
}

} // namespace

// Namespace processing is off, so prefixed names such as aiderss:postrank arrive whole.
TEST(XmlEventParserTest, DeliversEveryEventInUtf16WithPrefixesKept) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.ParseFile(test::TestDataPath("xml/sample-utf8.xml"))) << parser.GetErrorString();
    const std::vector<std::string> expected = {
        "decl 1.0 UTF-8",
        "start rss version=2.0 xmlns:aiderss=http://www.aiderss.com/",
        "text \n",
        "start channel",
        "start title",
        // XML's own escaping is resolved once only: "&amp;lt;" arrives as "&lt;".
        "text Caf\xC3\xA9 \xE2\x80\x93 &lt;news&gt;",
        "end title",
        "start aiderss:postrank",
        "text 8.5",
        "end aiderss:postrank",
        "text \n",
        "start item a=1 b=x & y",
        "start description",
        "cdata-start",
        "text <b>bold</b>",
        "cdata-end",
        "end description",
        "end item",
        "end channel",
        "end rss",
    };
    EXPECT_EQ(parser.events, expected);
}

TEST(XmlEventParserTest, Utf16DocumentsDeliverTheSameAsTheirUtf8Twin) {
    RecordingParser utf8;
    ASSERT_TRUE(utf8.Create());
    ASSERT_TRUE(utf8.ParseFile(test::TestDataPath("xml/sample-utf8.xml")));
    for (const char* name : {"xml/sample-utf16le.xml", "xml/sample-utf16be.xml"}) {
        RecordingParser utf16;
        ASSERT_TRUE(utf16.Create());
        ASSERT_TRUE(utf16.ParseFile(test::TestDataPath(name))) << name << ": " << utf16.GetErrorString();
        // The declaration event names UTF-16.
        EXPECT_EQ(utf16.events.front(), "decl 1.0 UTF-16") << name;
        EXPECT_EQ(EventsWithoutDeclaration(utf16.events), EventsWithoutDeclaration(utf8.events)) << name;
    }
}

// ISO-8859-1 is Expat's own, and the others go through the single-byte tables; each file gives
// four events: declaration, start, text and end.
TEST(XmlEventParserTest, ReadsExpatsOwnAndTheCommonSingleByteEncodings) {
    struct Case {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"xml/iso-8859-1.xml", "text Gr\xC3\xBC\xC3\x9F"
                               "e aus K\xC3\xB6ln"},
        {"xml/windows-1252.xml", "text \xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC"
                                 "5 \xE2\x80\x93 na\xC3\xAFve"},
        {"xml/koi8-r.xml", "text \xD0\x9D\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8"},
    };
    for (const auto& testCase : cases) {
        RecordingParser parser;
        ASSERT_TRUE(parser.Create());
        ASSERT_TRUE(parser.ParseFile(test::TestDataPath(testCase.file)))
            << testCase.file << ": " << parser.GetErrorString();
        ASSERT_EQ(parser.events.size(), 4u) << testCase.file;
        EXPECT_EQ(parser.events[2], testCase.text) << testCase.file;
    }
}

TEST(XmlEventParserTest, OtherEncodingsFailAsUnknown) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    EXPECT_FALSE(parser.ParseFile(test::TestDataPath("xml/shift-jis.xml")));
    // Encodings with no single-byte table stay unknown.
    EXPECT_STREQ(parser.GetErrorString(), "unknown encoding");

    // Without the handler even the single-byte encodings are unknown, as Expat has them.
    ASSERT_TRUE(parser.Create());
    parser.EnableUnknownEncodingHandler(false);
    EXPECT_FALSE(parser.ParseFile(test::TestDataPath("xml/windows-1252.xml")));
    EXPECT_STREQ(parser.GetErrorString(), "unknown encoding");
}

TEST(XmlEventParserTest, ReportsBrokenDocumentsWithExpatsTexts) {
    struct Case {
        std::string_view document;
        const char* error;
    };
    // Each broken document fails on a single final call with Expat's message, and an empty one
    // fails as having no element.
    const Case cases[] = {
        {"", "no element found"},
        {"<a><b></a>", "mismatched tag"},
        {"<a></a><b/>", "junk after document element"},
        {"<a>\x01</a>", "not well-formed (invalid token)"},
        {"<a><b>truncated", "no element found"},
        {"plain text, not XML", "syntax error"},
    };
    for (const auto& testCase : cases) {
        RecordingParser parser;
        ASSERT_TRUE(parser.Create());
        EXPECT_FALSE(ParseText(parser, testCase.document)) << testCase.document;
        EXPECT_STREQ(parser.GetErrorString(), testCase.error) << testCase.document;
    }
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    // A file whose bytes do not match its declared encoding.
    EXPECT_FALSE(parser.ParseFile(test::TestDataPath("xml/wrong-encoding.xml")));
    EXPECT_STREQ(parser.GetErrorString(), "encoding specified in XML declaration is incorrect");
}

TEST(XmlEventParserTest, EventsBeforeAnErrorHaveTakenEffect) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    // Events already delivered stay; the error comes at </a> after c opened.
    EXPECT_FALSE(ParseText(parser, "<a><b>kept</b><c></a>"));
    EXPECT_EQ(parser.events,
              (std::vector<std::string>{"start a", "start b", "text kept", "end b", "start c"}));
}

TEST(XmlEventParserTest, WithoutAParserEveryOperationFails) {
    RecordingParser parser;
    // Without Create, both parse calls fail and no error text exists.
    EXPECT_FALSE(ParseText(parser, "<a/>"));
    EXPECT_FALSE(parser.ParseFile(test::TestDataPath("xml/sample-utf8.xml")));
    EXPECT_EQ(parser.GetErrorString(), nullptr);
    // Enabling a handler and resetting without a parser must not fail.
    parser.EnableElementHandler(true);
    parser.Reset();

    ASSERT_TRUE(parser.Create());
    // After Destroy, the object behaves as if never created.
    parser.Destroy();
    EXPECT_FALSE(ParseText(parser, "<a/>"));
    EXPECT_EQ(parser.GetErrorString(), nullptr);
    EXPECT_TRUE(parser.events.empty());
}

TEST(XmlEventParserTest, ParseFileFeedsChunksOf4096AndEndsWithAnEmptyFinalChunkOnAnExactMultiple) {
    struct Case {
        size_t length;
        std::vector<std::pair<size_t, bool>> chunks;
    };
    // The file is read in chunks of 4096. A length that is an exact multiple ends with an empty
    // final chunk, and an empty file gives one empty final call and fails. For example, 4097 bytes
    // give 4096 not final and then 1 final.
    const Case cases[] = {
        {0, {{0, true}}},
        {100, {{100, true}}},
        {4096, {{4096, false}, {0, true}}},
        {4097, {{4096, false}, {1, true}}},
        {8192, {{4096, false}, {4096, false}, {0, true}}},
    };
    test::TemporaryDirectory directory;
    for (const auto& testCase : cases) {
        std::string document;
        if (testCase.length > 0) {
            // "<a>" plus length - 7 bytes plus "</a>" makes exactly length bytes.
            document = "<a>" + std::string(testCase.length - 7, 'x') + "</a>";
        }
        const std::string path = directory.Path() + "document.xml";
        ASSERT_TRUE(WriteFileAtomically(path, document));
        RecordingParser parser;
        ASSERT_TRUE(parser.Create());
        EXPECT_EQ(parser.ParseFile(path), testCase.length > 0) << testCase.length;
        EXPECT_EQ(parser.chunks, testCase.chunks) << testCase.length;
    }
}

TEST(XmlEventParserTest, ParseFileFailsOnMissingAndUnreadableFiles) {
    test::TemporaryDirectory directory;
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    std::string error;
    // The error text comes from the system, and nothing is parsed.
    EXPECT_FALSE(parser.ParseFile(directory.Path() + "missing.xml", &error));
    EXPECT_EQ(error, "cannot be read: No such file or directory");
    EXPECT_TRUE(parser.chunks.empty());
    EXPECT_FALSE(parser.ParseFile(directory.Path(), &error));
    EXPECT_EQ(error, "cannot be read: Is a directory");
    EXPECT_TRUE(parser.chunks.empty());
}

TEST(XmlEventParserTest, ParseFileSaysOnWhichLineTheDocumentBroke) {
    test::TemporaryDirectory directory;
    const struct {
        const char* document;
        const char* error;
    } cases[] = {
        {"<a>\n<b>\n</a>", "line 3: mismatched tag"},
        {"<a>\n\n\n", "line 4: no element found"},
        {"", "line 1: no element found"},
        {"<a/>\n<b/>", "line 2: junk after document element"},
    };
    for (const auto& testCase : cases) {
        const std::string path = directory.Path() + "broken.xml";
        ASSERT_TRUE(WriteFileAtomically(path, testCase.document));
        RecordingParser parser;
        ASSERT_TRUE(parser.Create());
        std::string error;
        EXPECT_FALSE(parser.ParseFile(path, &error));
        EXPECT_EQ(error, testCase.error) << testCase.document;
    }
    RecordingParser uncreated;
    std::string error;
    EXPECT_FALSE(uncreated.ParseFile(directory.Path() + "broken.xml", &error));
    // A parser never created reports "out of memory".
    EXPECT_EQ(error, "out of memory");
}

TEST(XmlEventParserTest, TextAcrossAChunkBoundaryArrivesInSeveralRuns) {
    test::TemporaryDirectory directory;
    // 5000 bytes of text cross the 4096-byte chunk boundary.
    const std::string text(5000, 'y');
    const std::string path = directory.Path() + "long.xml";
    ASSERT_TRUE(WriteFileAtomically(path, "<a>" + text + "</a>"));
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.ParseFile(path));
    // Expat delivers the text in at least two runs, which the recorder joins into one.
    EXPECT_GE(parser.characterDataCalls, 2);
    EXPECT_EQ(parser.events, (std::vector<std::string>{"start a", "text " + text, "end a"}));
}

TEST(XmlEventParserTest, DocumentsMayBeFedInAnyChunks) {
    const std::string document = "<?xml version=\"1.0\"?><r><t>caf\xC3\xA9</t><!--note--><?pi data?></r>";
    RecordingParser whole;
    ASSERT_TRUE(whole.Create());
    ASSERT_TRUE(ParseText(whole, document));
    // Splitting at every byte, including inside the UTF-8 é, gives the same events as the whole
    // document.
    for (size_t split = 1; split < document.size(); ++split) {
        RecordingParser parts;
        ASSERT_TRUE(parts.Create());
        ASSERT_TRUE(parts.Parse(document.data(), split, false)) << split;
        ASSERT_TRUE(parts.Parse(document.data() + split, document.size() - split, true)) << split;
        EXPECT_EQ(parts.events, whole.events) << split;
    }
    EXPECT_EQ(whole.events,
              (std::vector<std::string>{"decl 1.0 (null)", "start r", "start t", "text caf\xC3\xA9", "end t",
                                        "comment note", "pi pi data", "end r"}));
}

TEST(XmlEventParserTest, TheDeclarationIsStandaloneOnlyWhenItSaysYes) {
    struct Case {
        std::string_view document;
        const char* event;
    };
    // Only "yes" sets standalone.
    const Case cases[] = {
        {"<?xml version=\"1.0\" standalone=\"yes\"?><a/>", "decl 1.0 (null) standalone"},
        {"<?xml version=\"1.0\" standalone=\"no\"?><a/>", "decl 1.0 (null)"},
        {"<?xml version=\"1.0\" encoding=\"us-ascii\"?><a/>", "decl 1.0 us-ascii"},
    };
    for (const auto& testCase : cases) {
        RecordingParser parser;
        ASSERT_TRUE(parser.Create());
        ASSERT_TRUE(ParseText(parser, testCase.document));
        EXPECT_EQ(parser.events.front(), testCase.event) << testCase.document;
    }
}

TEST(XmlEventParserTest, NamespaceDeclarationsAreAttributesBecauseNamespaceProcessingIsOff) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(ParseText(parser, "<!DOCTYPE r><r xmlns:x=\"urn:x\"><x:e/></r>"));
    // The namespace declaration arrives as an ordinary attribute.
    EXPECT_EQ(parser.events, (std::vector<std::string>{"doctype r", "doctype-end", "start r xmlns:x=urn:x",
                                                       "start x:e", "end x:e", "end r"}));
}

TEST(XmlEventParserTest, ParseBufferParsesTheBuffersBytes) {
    const std::string document = "<a>buffer</a>";
    const std::vector<uint8_t> bytes(document.begin(), document.end());
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    // ParseBuffer sends the vector's bytes, here as a final chunk.
    ASSERT_TRUE(parser.ParseBuffer(bytes, true));
    EXPECT_EQ(parser.events, (std::vector<std::string>{"start a", "text buffer", "end a"}));
}

TEST(XmlEventParserTest, CreateAgainStartsAFreshDocument) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    EXPECT_FALSE(ParseText(parser, "<a><unfinished>"));
    // Create again drops the unfinished document and the failure.
    ASSERT_TRUE(parser.Create());
    parser.events.clear();
    ASSERT_TRUE(ParseText(parser, "<b/>"));
    EXPECT_EQ(parser.events, (std::vector<std::string>{"start b", "end b"}));
}

TEST(XmlEventParserTest, ResetKeepsTheParserButRemovesTheHandlers) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(ParseText(parser, "<a/>"));
    parser.Reset();
    parser.events.clear();
    ASSERT_TRUE(ParseText(parser, "<b>text</b>"));
    // After Reset the parse still succeeds, but no handler reports anything.
    EXPECT_TRUE(parser.events.empty());
    parser.Reset();
    // Enabling one kind brings back only that kind.
    parser.EnableElementHandler(true);
    ASSERT_TRUE(ParseText(parser, "<c/>"));
    EXPECT_EQ(parser.events, (std::vector<std::string>{"start c", "end c"}));
}

TEST(XmlEventParserTest, EntityExpansionAttacksAreStopped) {
    RecordingParser parser;
    ASSERT_TRUE(parser.Create());
    // A document whose entities expand far beyond their input size is refused with Expat's
    // amplification-limit error.
    EXPECT_FALSE(parser.ParseFile(test::TestDataPath("xml/billion-laughs.xml")));
    EXPECT_STREQ(parser.GetErrorString(),
                 "limit on input amplification factor (from DTD and entities) breached");
}

} // namespace quillan
