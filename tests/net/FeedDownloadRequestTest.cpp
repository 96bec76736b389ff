/*
 * Tests FeedDownloadRequest, which downloads a feed from a LoopbackServer into a file and passes
 * the same bytes to a FeedScanParser. Each test serves a body, fetches it into a temporary
 * directory and waits for the request to finish. The stored file is replaced only when the
 * document parses, and a file URL, given directly or by redirect, is refused before anything is
 * read.
 */
#include "net/FeedDownloadRequest.h"

#include "feeds/FeedScanParser.h"
#include "net/HttpTestSupport.h"
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillan::test {
namespace {

class FeedDownloadRequestTest : public testing::Test {
protected:
    std::string Target() const { return directory_.Path() + "feed.xml"; }
    // An empty string when the fixture cannot be read, which the first test asserts against.
    std::string Fixture() const { return ReadWholeFile(TestDataPath("feeds/rss-stories.xml")).value_or(""); }

    LoopbackServer server_;
    TemporaryDirectory directory_;
    FeedScanParser parser_;
};

TEST_F(FeedDownloadRequestTest, TheFeedGoesToTheFileAndTheParserAtOnce) {
    const std::string feed = Fixture();
    ASSERT_FALSE(feed.empty());
    server_.ServeBytes("/feed.xml", feed, "application/rss+xml");
    FeedDownloadRequest request(parser_);
    ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/feed.xml")), {}, Target()));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(ReadWholeFile(Target()), feed);
    EXPECT_EQ(request.GetBytesWritten(), feed.size());
    // The parser's item count and channel text show it saw the same body that reached the file.
    EXPECT_EQ(parser_.GetCount(), 3u);
    EXPECT_EQ(parser_.GetChannelText(), u"News from the harbour & the bay");
}

TEST_F(FeedDownloadRequestTest, ACompressedFeedIsStoredAndParsedDecoded) {
    const std::string feed = Fixture();
    // The body is served gzip-compressed; both the stored file and the parser get the decompressed
    // bytes.
    server_.ServeGzip("/feed.xml", feed, "application/rss+xml");
    FeedDownloadRequest request(parser_);
    ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/feed.xml")), {}, Target()));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(ReadWholeFile(Target()), feed);
    EXPECT_EQ(parser_.GetCount(), 3u);
}

TEST_F(FeedDownloadRequestTest, ADocumentThatDoesNotParseLeavesThePreviousFeed) {
    const std::string feed = Fixture();
    const struct {
        const char* name;
        std::string body;
    } documents[] = {
        {"broken tag", "<rss><channel><item></channel></rss>"},
        {"unfinished", feed.substr(0, feed.size() / 2)},
        {"empty", ""},
        {"error page", ReadWholeFile(TestDataPath("feeds/html-error-page.html")).value_or("")},
    };
    // A good feed is stored first so that each failure can be checked to leave it byte-for-byte in
    // place.
    ASSERT_TRUE(WriteFileAtomically(Target(), feed));
    for (const auto& [name, body] : documents) {
        SCOPED_TRACE(name);
        server_.ServeBytes("/feed.xml", body, "application/rss+xml");
        FeedDownloadRequest request(parser_);
        ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/feed.xml")), {}, Target()));
        ASSERT_TRUE(WaitUntilDone(request));
        // A response arrived, yet the request does not succeed, because the body did not parse.
        EXPECT_TRUE(request.HasResponse());
        EXPECT_FALSE(request.Succeeded());
        EXPECT_EQ(ReadWholeFile(Target()), feed);
    }
}

TEST_F(FeedDownloadRequestTest, AFeedOrRedirectPointingAtALocalFileReadsNothing) {
    const std::string localFeed = "file://" + TestDataPath("feeds/rss-stories.xml");
    server_.Redirect("/feed.xml", localFeed);
    // The file URL itself, then a server path that redirects to it.
    for (const std::string& url : {localFeed, server_.Url("/feed.xml")}) {
        SCOPED_TRACE(url);
        FeedDownloadRequest request(parser_);
        ASSERT_TRUE(request.FetchToFile(Wide(url), {}, Target()));
        ASSERT_TRUE(WaitUntilDone(request));
        EXPECT_FALSE(request.Succeeded());
        EXPECT_FALSE(request.HasResponse());
        EXPECT_EQ(parser_.GetCount(), 0u);
        EXPECT_EQ(request.GetBytesWritten(), 0u);
        // Not even an empty target file is created.
        EXPECT_FALSE(PathExists(Target()));
    }
}

} // namespace
} // namespace quillan::test
