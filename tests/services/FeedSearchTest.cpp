/*
 * Drives FeedSearch against the loopback fake. A search builds its URL from the deployment's base
 * address and sends one GET, and Wait returns once the answer is read or the stop callback ends
 * it. MakeCandidates then turns the RSS items into channels. The tests pin the query encoding, the
 * order and filtering of candidates, and how a failed answer shows through Wait and
 * WasAnsweredWithoutAFeed. They also check that starting a new search drops both the running
 * request and the previous results.
 */
#include "services/FeedSearch.h"

#include "net/HttpTestSupport.h"
#include "services/FakeFeedSearchService.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

// A candidate's three fields, for comparing whole lists.
struct Candidate {
    std::u16string title;
    std::u16string link;
    std::u16string description;
    bool operator==(const Candidate&) const = default;
};

// Flattens each candidate channel to its name, link and description, so a whole list can be
// compared with one EXPECT_EQ.
std::vector<Candidate> CandidatesOf(const FeedSearch& search) {
    std::vector<Candidate> candidates;
    for (const auto& channel : search.MakeCandidates()) {
        candidates.push_back({channel->GetName(), channel->GetLink(), channel->GetDesc()});
    }
    return candidates;
}

TEST(FeedSearchTest, TheQueryTravelsAsOneValue) {
    FakeFeedSearchService service;
    service.AnswerFeeds({});
    FeedSearch search(service.GetSettings());
    ASSERT_TRUE(search.Search(u"harbour & bay news", FeedSearch::kResultCount));
    EXPECT_TRUE(search.Wait());

    const std::vector<ReceivedRequest> requests = service.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The query is form-encoded into the single q value: spaces become "+" and "&" becomes "%26",
    // so "harbour & bay news" cannot split into extra parameters. The value count=16 comes from
    // kResultCount.
    EXPECT_EQ(requests[0].target, "/feeds/results.aspx?format=rss&count=16&q=harbour+%26+bay+news");
}

TEST(FeedSearchTest, TheSearchUrlFollowsTheBaseAddress) {
    // A trailing slash on the base address does not double the slash before the path. "+", "/" and
    // "?" in the query are percent-encoded, and "é" goes as its UTF-8 bytes %C3%A9. An empty query
    // gives no URL at all.
    const struct {
        const char* baseAddress;
        std::u16string query;
        uint32_t count;
        std::optional<std::u16string> expected;
    } cases[] = {
        {"http://search.example", u"caf\u00e9 news", 16,
         u"http://search.example/feeds/results.aspx?format=rss&count=16&q=caf%C3%A9+news"},
        {"http://search.example:8080/", u"a+b/c?", 3,
         u"http://search.example:8080/feeds/results.aspx?format=rss&count=3&q=a%2Bb%2Fc%3F"},
        {"http://search.example", u"", 16, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FeedSearch::MakeSearchUrl(testCase.baseAddress, testCase.query, testCase.count),
                  testCase.expected);
    }
}

TEST(FeedSearchTest, ItemsBecomeCandidatesInTheOrderOfTheAnswer) {
    FakeFeedSearchService service;
    // Dated so that age grouping would put them in another order than the answer's.
    service.AnswerFeeds({
        {"Harbour &amp; Bay", "http://harbour.example/rss.xml", "News of the &lt;b&gt;harbour&lt;/b&gt;",
         "Mon, 01 Jan 2001 10:00:00 GMT"},
        {"Ferry times", "https://ferry.example/feed", "", "Fri, 01 Jan 2100 10:00:00 GMT"},
        {"Local file", "file:///etc/passwd", "not a feed", ""},
        {"", "http://untitled.example/atom", "No title", ""},
    });
    FeedSearch search(service.GetSettings());
    ASSERT_TRUE(search.Search(u"harbour", FeedSearch::kResultCount));
    ASSERT_TRUE(search.Wait());

    // Entities are decoded and the markup they spelled is stripped from the description. The file:
    // link is dropped, and an untitled item takes its link as its name. The list keeps the
    // answer's order even though the dates would sort it otherwise.
    const std::vector<Candidate> expected = {
        {u"Harbour & Bay", u"http://harbour.example/rss.xml", u"News of the harbour"},
        {u"Ferry times", u"https://ferry.example/feed", u""},
        {u"http://untitled.example/atom", u"http://untitled.example/atom", u"No title"},
    };
    EXPECT_EQ(CandidatesOf(search), expected);
}

TEST(FeedSearchTest, AnAnswerWithoutItemsIsAnEmptyResult) {
    FakeFeedSearchService service;
    service.AnswerFeeds({});
    FeedSearch search(service.GetSettings());
    ASSERT_TRUE(search.Search(u"nothing", FeedSearch::kResultCount));
    EXPECT_TRUE(search.Wait());
    EXPECT_TRUE(search.MakeCandidates().empty());
}

TEST(FeedSearchTest, AnAnswerThatIsNotAFeedFailsTheSearch) {
    // A 200 HTML page fails the search and counts as answered without a feed. A 500 status fails
    // it with that flag unset, even though its body holds RSS.
    const struct {
        const char* name;
        LoopbackAnswer answer;
        bool answeredWithoutAFeed;
    } cases[] = {
        {"HTML page",
         {200,
          "<html><head><title>Search</title></head><body><p>Try again<br></body></html>",
          "text/html",
          {}},
         true},
        {"error status",
         {500,
          "<rss><channel><item><link>http://a.example/</link></item></channel></rss>",
          "application/rss+xml",
          {}},
         false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeFeedSearchService service;
        service.Answer(testCase.answer);
        FeedSearch search(service.GetSettings());
        ASSERT_TRUE(search.Search(u"news", FeedSearch::kResultCount));
        EXPECT_FALSE(search.Wait());
        EXPECT_TRUE(search.MakeCandidates().empty());
        EXPECT_EQ(search.WasAnsweredWithoutAFeed(), testCase.answeredWithoutAFeed);
    }
}

TEST(FeedSearchTest, ANewSearchAbandonsTheRunningOneAndForgetsTheLastResults) {
    FakeFeedSearchService service;
    service.AnswerFeeds({{"First", "http://first.example/rss", "", ""}});
    FeedSearch search(service.GetSettings());
    ASSERT_TRUE(search.Search(u"first", FeedSearch::kResultCount));
    ASSERT_TRUE(search.Wait());
    ASSERT_EQ(search.MakeCandidates().size(), 1u);

    // The second search never gets an answer. Waiting until its request arrives ensures it is
    // running before the check that the earlier candidates are already gone.
    service.NeverAnswer();
    ASSERT_TRUE(search.Search(u"stalled", FeedSearch::kResultCount));
    ASSERT_TRUE(service.GetServer().WaitForRequest(FakeFeedSearchService::kPath));
    EXPECT_TRUE(search.MakeCandidates().empty());

    // An answer without a channel element: nothing of the first search may show through.
    service.Answer({200, "<rss version=\"2.0\"/>", "application/rss+xml", {}});
    // Starting the third search abandons the stalled one. AllRequestThreadsJoined then shows that
    // its request thread was finished and not left behind.
    ASSERT_TRUE(search.Search(u"empty", FeedSearch::kResultCount));
    EXPECT_TRUE(search.Wait());
    EXPECT_TRUE(search.MakeCandidates().empty());
    EXPECT_TRUE(AllRequestThreadsJoined());
}

TEST(FeedSearchTest, AStoppedWaitCancelsTheSearch) {
    FakeFeedSearchService service;
    service.NeverAnswer();
    FeedSearch search(service.GetSettings());
    ASSERT_TRUE(search.Search(u"news", FeedSearch::kResultCount));
    int looks = 0;
    // The callback decides whether to keep waiting: it answers true on the first two looks and
    // false on the third. After that, Wait returns false and the search is cancelled.
    EXPECT_FALSE(search.Wait([&looks] { return ++looks < 3; }));
    EXPECT_EQ(looks, 3);
    EXPECT_FALSE(search.IsRunning());
}

TEST(FeedSearchTest, NothingIsSentForAnEmptyQueryOrWithoutAService) {
    FakeFeedSearchService service;
    service.AnswerFeeds({});
    FeedSearch search(service.GetSettings());
    EXPECT_TRUE(search.IsConfigured());
    // An empty query is refused before anything is sent. A default DeploymentSettings has no base
    // address, so that search reports itself unconfigured and refuses too. The empty request list
    // covers both cases.
    EXPECT_FALSE(search.Search(u"", FeedSearch::kResultCount));

    FeedSearch unset{DeploymentSettings()};
    EXPECT_FALSE(unset.IsConfigured());
    EXPECT_FALSE(unset.Search(u"news", FeedSearch::kResultCount));
    EXPECT_TRUE(service.GetRequests().empty());
}

} // namespace
} // namespace quillan::test
