/*
 * Feeds PostRankAnswerParser documents the way a download delivers them, one byte at a time and in
 * one large chunk. It checks what the parser takes from the results element: the feed identifier,
 * the link and the error text. Each document ends with an empty call marked last. Calling Create
 * again starts a fresh document, and one test shows this forgets the earlier answer.
 * ParseUnsignedDecimal, which reads the identifier, is also checked on its own.
 */
#include "services/PostRankAnswerParser.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quillan::test {
namespace {

struct ParsedAnswer {
    bool parsed = false;
    bool found = false;
    uint64_t feedId = 0;
    std::u16string link;
    std::u16string error;
};

// Parses the document in pieces of chunkSize bytes, as a download delivers it.
ParsedAnswer Parse(std::string_view document, size_t chunkSize) {
    PostRankAnswerParser parser;
    EXPECT_TRUE(parser.Create());
    ParsedAnswer answer;
    answer.parsed = true;
    // Each call passes at most chunkSize bytes with the last flag false. For example, a 10-byte
    // document with chunkSize 4 goes as 4, 4 and 2 bytes, then the closing empty call. Once a call
    // fails, the && skips all later calls, so parsed stays false.
    for (size_t offset = 0; offset < document.size(); offset += chunkSize) {
        const size_t count = std::min(chunkSize, document.size() - offset);
        answer.parsed = answer.parsed && parser.Parse(document.data() + offset, count, false);
    }
    answer.parsed = answer.parsed && parser.Parse("", 0, true);
    answer.found = parser.IsFound();
    answer.feedId = parser.GetFeedId();
    answer.link = parser.GetLink();
    answer.error = parser.GetError();
    // In every case the parser's count must be 1 when a feed was found and 0 otherwise.
    EXPECT_EQ(parser.GetCount(), answer.found ? 1u : 0u);
    return answer;
}

TEST(PostRankAnswerParserTest, ReadsTheAnswerFields) {
    // Whitespace around values is trimmed. Found follows whichever of feed_id and error comes
    // last, so an error after the identifier clears found but keeps the number. A value past
    // 2^64-1, non-digits, a sign or blanks give no identifier. A second results element discards
    // what the first gave. An undeclared HTML entity is still decoded, and the declared
    // single-byte encoding is converted.
    const struct {
        const char* name;
        std::string document;
        bool found;
        uint64_t feedId;
        std::u16string link;
        std::u16string error;
    } cases[] = {
        {"plain", "<results><feed_id>4711</feed_id><link>http://news.example/</link></results>", true, 4711,
         u"http://news.example/", u""},
        {"white space around the number",
         "<results>\n  <feed_id>\n\t 1234567890123 \r\n</feed_id>\n  <link> http://a.example/ "
         "</link>\n</results>",
         true, 1234567890123, u"http://a.example/", u""},
        {"error only", "<results><error> Feed not found </error></results>", false, 0, u"",
         u"Feed not found"},
        {"error then feed_id", "<results><error>busy</error><feed_id>77</feed_id></results>", true, 77, u"",
         u"busy"},
        {"feed_id then error", "<results><feed_id>77</feed_id><error>gone</error></results>", false, 77, u"",
         u"gone"},
        {"largest identifier", "<results><feed_id>18446744073709551615</feed_id></results>", true,
         18446744073709551615u, u"", u""},
        {"beyond 64 bits", "<results><feed_id>18446744073709551616</feed_id></results>", false, 0, u"", u""},
        {"not a number", "<results><feed_id>12ab</feed_id></results>", false, 0, u"", u""},
        {"signed number", "<results><feed_id>-5</feed_id></results>", false, 0, u"", u""},
        {"empty identifier", "<results><feed_id>  </feed_id></results>", false, 0, u"", u""},
        {"a later results element starts over",
         "<answer><results><feed_id>5</feed_id></results><results><link>x</link></results></answer>", false,
         0, u"x", u""},
        {"undeclared HTML entity", "<results><error>caf&eacute; &amp; bar</error></results>", false, 0, u"",
         u"caf\u00e9 & bar"},
        {"single-byte encoding",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><results><error>\x80 caf\xe9</error></results>",
         false, 0, u"", u"\u20ac caf\u00e9"},
    };
    for (const auto& testCase : cases) {
        // With one-byte chunks every tag and entity is split across calls, so equal results for
        // both sizes show the parser carries its state from call to call.
        for (const size_t chunkSize : {size_t(1), size_t(4096)}) {
            SCOPED_TRACE(std::string(testCase.name) + ", chunks of " + std::to_string(chunkSize));
            const ParsedAnswer answer = Parse(testCase.document, chunkSize);
            EXPECT_TRUE(answer.parsed);
            EXPECT_EQ(answer.found, testCase.found);
            EXPECT_EQ(answer.feedId, testCase.feedId);
            EXPECT_EQ(answer.link, testCase.link);
            EXPECT_EQ(answer.error, testCase.error);
        }
    }
}

TEST(PostRankAnswerParserTest, ANewDocumentForgetsThePreviousAnswer) {
    PostRankAnswerParser parser;
    ASSERT_TRUE(parser.Create());
    const std::string first = "<results><feed_id>9</feed_id><error>x</error></results>";
    ASSERT_TRUE(parser.Parse(first.data(), first.size(), true));
    ASSERT_EQ(parser.GetError(), u"x");

    // Create resets found, the identifier and the error. A document without a results element then
    // reads as empty instead of still showing 9 and "x".
    ASSERT_TRUE(parser.Create());
    const std::string second = "<other/>";
    ASSERT_TRUE(parser.Parse(second.data(), second.size(), true));
    EXPECT_FALSE(parser.IsFound());
    EXPECT_EQ(parser.GetFeedId(), 0u);
    EXPECT_EQ(parser.GetError(), u"");
}

TEST(PostRankAnswerParserTest, AnHtmlPageIsNotAnAnswer) {
    PostRankAnswerParser parser;
    ASSERT_TRUE(parser.Create());
    const std::string page = "<html><body><p>Service unavailable<br></body></html>";
    // The unclosed p and br tags make the page ill-formed as XML, so Parse reports failure and
    // nothing is found.
    EXPECT_FALSE(parser.Parse(page.data(), page.size(), true));
    EXPECT_FALSE(parser.IsFound());
}

TEST(PostRankAnswerParserTest, ReadsOnlyDecimalDigits) {
    // Only ASCII digits are read, and leading zeros are allowed. 18446744073709551615 is the
    // largest accepted value; one more, or any longer number, gives nullopt. So do an empty
    // string, a plus sign, an inner space and a fullwidth digit.
    EXPECT_EQ(ParseUnsignedDecimal(u"0"), 0u);
    EXPECT_EQ(ParseUnsignedDecimal(u"007"), 7u);
    EXPECT_EQ(ParseUnsignedDecimal(u"18446744073709551615"), 18446744073709551615u);
    EXPECT_EQ(ParseUnsignedDecimal(u"18446744073709551616"), std::nullopt);
    EXPECT_EQ(ParseUnsignedDecimal(u"99999999999999999999"), std::nullopt);
    EXPECT_EQ(ParseUnsignedDecimal(u""), std::nullopt);
    EXPECT_EQ(ParseUnsignedDecimal(u"+1"), std::nullopt);
    EXPECT_EQ(ParseUnsignedDecimal(u"1 2"), std::nullopt);
    EXPECT_EQ(ParseUnsignedDecimal(u"\uff11"), std::nullopt);
}

} // namespace
} // namespace quillan::test
