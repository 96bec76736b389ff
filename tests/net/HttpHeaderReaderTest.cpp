/*
 * Tests HttpHeaderReader, which is fed response header lines one at a time and keeps the
 * validators and Location of the latest answer, along with the checks for sendable header values
 * and the URL escaping used before sending. AddLine returns true only for the blank line that ends
 * a block. Each test either builds its own reader or calls the free functions directly.
 */
#include "net/HttpHeaderReader.h"

#include "net/RequestUrl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {
namespace {

// Feeds the lines; how many of them ended a header block.
int AddLines(HttpHeaderReader& reader, const std::vector<std::string>& lines) {
    // Counting the true returns shows that only the terminating blank line ends a block.
    int blockEnds = 0;
    for (const std::string& line : lines) {
        blockEnds += reader.AddLine(line) ? 1 : 0;
    }
    return blockEnds;
}

TEST(HttpHeaderReaderTest, ReadsTheValidatorsAndLocationOfTheCurrentAnswer) {
    HttpHeaderReader reader;
    // Header names match in any case, and whitespace around a value is trimmed. For example, etag
    // with spaces and a trailing space yields exactly "\"abc-123\"".
    EXPECT_EQ(AddLines(reader, {"HTTP/1.1 200 OK\r\n", "Content-Type: application/rss+xml\r\n",
                                "etag:   \"abc-123\" \r\n",
                                "LAST-MODIFIED: Wed, 12 Jun 2024 12:00:00 GMT\r\n", "\r\n"}),
              1);
    EXPECT_EQ(reader.GetValidators().entityTag, "\"abc-123\"");
    EXPECT_EQ(reader.GetValidators().lastModified, "Wed, 12 Jun 2024 12:00:00 GMT");
    EXPECT_FALSE(reader.HasLocation());
}

// A second status line starts a fresh answer, as after following a redirect. The redirect's
// Location and ETag must not stay attached to the final answer.
TEST(HttpHeaderReaderTest, AStatusLineStartsAFreshAnswer) {
    HttpHeaderReader reader;
    EXPECT_EQ(AddLines(reader, {"HTTP/1.1 301 Moved Permanently\r\n", "Location: /elsewhere\r\n",
                                "ETag: \"old\"\r\n", "\r\n"}),
              1);
    EXPECT_TRUE(reader.HasLocation());
    EXPECT_EQ(
        AddLines(reader, {"HTTP/2 200\r\n", "Last-Modified: Thu, 13 Jun 2024 08:00:00 GMT\r\n", "\r\n"}), 1);
    EXPECT_FALSE(reader.HasLocation());
    // The final answer sent no ETag, so the redirect's "\"old\"" is gone.
    EXPECT_EQ(reader.GetValidators().entityTag, "");
    EXPECT_EQ(reader.GetValidators().lastModified, "Thu, 13 Jun 2024 08:00:00 GMT");
}

TEST(HttpHeaderReaderTest, IgnoresValuesThatCouldNotBeSentBackAsTheyAre) {
    // Each line is rejected for its own reason: a bare CR inside, non-ASCII bytes, a value two
    // bytes over the limit, an empty value, a folded continuation, no name, no colon, an embedded
    // NUL, and a Location made only of spaces.
    const std::vector<std::string> lines = {
        "ETag: \"a\rb\"\n",
        "ETag: \"caf\xC3\xA9\"\r\n",
        "ETag: \"" + std::string(HttpHeaderReader::kMaximumValueLength, 'x') + "\"\r\n",
        "ETag:\r\n",
        " ETag: \"folded\"\r\n",
        ": \"nameless\"\r\n",
        "ETag \"no colon\"\r\n",
        std::string("ETag: \"nul\0byte\"\r\n", 18),
        "Location:   \r\n",
    };
    // Each line gets a fresh reader so one rejection cannot hide another.
    for (const std::string& line : lines) {
        HttpHeaderReader reader;
        EXPECT_FALSE(reader.AddLine(line)) << line;
        EXPECT_EQ(reader.GetValidators().entityTag, "") << line;
        EXPECT_FALSE(reader.HasLocation()) << line;
    }
}

TEST(HttpHeaderReaderTest, SendableValuesArePrintableAsciiOfBoundedLength) {
    // The tab and space inside are allowed. The limit is inclusive: exactly kMaximumValueLength
    // passes and one more fails.
    EXPECT_TRUE(IsSendableHeaderValue("W/\"weak\"\tand tabs"));
    EXPECT_TRUE(IsSendableHeaderValue(std::string(HttpHeaderReader::kMaximumValueLength, 'x')));
    EXPECT_FALSE(IsSendableHeaderValue(std::string(HttpHeaderReader::kMaximumValueLength + 1, 'x')));
    EXPECT_FALSE(IsSendableHeaderValue(""));
    EXPECT_FALSE(IsSendableHeaderValue("a\nInjected: yes"));
    // DEL (0x7F) counts as a control byte even though it is ASCII.
    EXPECT_FALSE(IsSendableHeaderValue("delete\x7F"));
}

// Each byte that needs escaping becomes an uppercase %XX, e.g. \xC3\xA9 becomes %C3%A9. The host
// and any existing %20 stay as they are, and text that is not a URL passes unchanged. CR LF is not
// escaped here, so line breaks must be refused elsewhere.
TEST(RequestUrlTest, EscapesSpacesAndNonAsciiBytesAfterTheHostOnly) {
    const struct {
        std::string url;
        std::string escaped;
    } cases[] = {
        {"http://example.com/feed.xml", "http://example.com/feed.xml"},
        {"http://example.com/my podcast/episode 1.mp3", "http://example.com/my%20podcast/episode%201.mp3"},
        {"https://example.com/caf\xC3\xA9.jpg?size=gro\xC3\x9F",
         "https://example.com/caf%C3%A9.jpg?size=gro%C3%9F"},
        {"http://b\xC3\xBC"
         "cher.example/x y",
         "http://b\xC3\xBC"
         "cher.example/x%20y"},
        {"http://example.com?q=a b", "http://example.com?q=a%20b"},
        {"http://example.com", "http://example.com"},
        {"not a url", "not a url"},
        {"http://example.com/%20already", "http://example.com/%20already"},
        {"http://example.com/line\r\nbreak", "http://example.com/line\r\nbreak"},
    };
    for (const auto& [url, escaped] : cases) {
        EXPECT_EQ(EscapeRequestUrl(url), escaped) << url;
    }
}

} // namespace
} // namespace quillan
