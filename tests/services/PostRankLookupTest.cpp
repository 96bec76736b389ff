/*
 * Runs LookUpPostRankFeedId against the loopback fake. The lookup sends one GET for the feed's
 * address and returns an identifier only when the answer yields a nonzero one. It sends nothing
 * and returns nullopt when the host or the feed address is missing. It gives up, with its request
 * thread joined, when the stop callback asks or the time limit passes.
 */
#include "services/PostRankLookup.h"

#include "net/HttpTestSupport.h"
#include "services/FakePostRankService.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

// A stop callback that never asks to stop, for tests that run until the answer arrives.
const std::function<bool()> kNeverStop = [] { return false; };

TEST(PostRankLookupTest, AsksTheServiceAndReturnsTheIdentifier) {
    FakePostRankService service;
    // The blanks and newline around the number are trimmed by the answer parsing. The GET carries
    // no body, so no Content-Length header is sent.
    service.AnswerFeedId("  9876543210\n");
    EXPECT_EQ(LookUpPostRankFeedId(service.GetSettings(), u"http://news.example/feed?x=1", kNeverStop),
              9876543210u);

    const std::vector<ReceivedRequest> requests = service.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/feed_id?appkey=QuillanTest&format=xml&priority=70&link="
                                  "http%3A%2F%2Fnews.example%2Ffeed%3Fx%3D1");
    EXPECT_EQ(requests[0].Header("Content-Length"), "");
}

TEST(PostRankLookupTest, AnAnswerWithoutAnIdentifierFindsNone) {
    // Each of these answers yields nullopt, and each still costs exactly one request. They are: an
    // error after the identifier, an identifier of 0, a 404 status even with a good body, an HTML
    // page, and a document cut off before results closes.
    const struct {
        const char* name;
        LoopbackAnswer answer;
    } cases[] = {
        {"error only", {200, "<results><error>Unknown feed</error></results>", "text/xml", {}}},
        {"identifier then error",
         {200, "<results><feed_id>5</feed_id><error>x</error></results>", "text/xml", {}}},
        {"identifier 0", {200, "<results><feed_id>0</feed_id></results>", "text/xml", {}}},
        {"not found status", {404, "<results><feed_id>5</feed_id></results>", "text/xml", {}}},
        {"HTML page", {200, "<html><body>Down for maintenance<br></body></html>", "text/html", {}}},
        {"cut off", {200, "<results><feed_id>5</feed_id>", "text/xml", {}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakePostRankService service;
        service.Answer(testCase.answer);
        EXPECT_EQ(LookUpPostRankFeedId(service.GetSettings(), u"http://news.example/rss", kNeverStop),
                  std::nullopt);
        EXPECT_EQ(service.GetRequests().size(), 1u);
    }
}

TEST(PostRankLookupTest, AnErrorFollowedByAnIdentifierFindsIt) {
    FakePostRankService service;
    // When the identifier comes after the error, the later identifier wins and the lookup
    // succeeds.
    service.AnswerResults("<error>retry</error><feed_id>31</feed_id>");
    EXPECT_EQ(LookUpPostRankFeedId(service.GetSettings(), u"http://news.example/rss", kNeverStop), 31u);
}

TEST(PostRankLookupTest, NothingIsAskedWithoutAHostOrAFeedUrl) {
    FakePostRankService service;
    service.AnswerFeedId("12");
    DeploymentSettings unset = service.GetSettings();
    // Clearing only the host is enough to stop the request, though the key is still set.
    unset.SetPostRankHost("");
    EXPECT_EQ(LookUpPostRankFeedId(unset, u"http://news.example/rss", kNeverStop), std::nullopt);
    EXPECT_EQ(LookUpPostRankFeedId(service.GetSettings(), u"", kNeverStop), std::nullopt);
    EXPECT_TRUE(service.GetRequests().empty());
}

TEST(PostRankLookupTest, AStopRequestCancelsTheLookup) {
    FakePostRankService service;
    service.NeverAnswer();
    int asked = 0;
    // The callback answers true on its second call, so the lookup looks exactly twice before
    // giving up.
    const auto stopOnSecondLook = [&asked] { return ++asked >= 2; };
    EXPECT_EQ(LookUpPostRankFeedId(service.GetSettings(), u"http://news.example/rss", stopOnSecondLook),
              std::nullopt);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(AllRequestThreadsJoined());
}

TEST(PostRankLookupTest, TheTimeLimitCancelsTheLookup) {
    FakePostRankService service;
    service.NeverAnswer();
    // The fake never answers, so only the 600 ms limit ends the lookup. The check allows zero or
    // one received request.
    EXPECT_EQ(LookUpPostRankFeedId(service.GetSettings(), u"http://news.example/rss", kNeverStop,
                                   std::chrono::milliseconds(600)),
              std::nullopt);
    ASSERT_TRUE(service.GetRequests().size() <= 1u);
    EXPECT_TRUE(AllRequestThreadsJoined());
}

} // namespace
} // namespace quillan::test
