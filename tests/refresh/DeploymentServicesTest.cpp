/*
 * Tests for DeploymentServices, mostly through a RequestSystem that uses them. The fixture points
 * the PostRank host at a loopback server and refreshes channels with filtering on, returning just
 * the requests each refresh made. The tests check that a looked-up identifier is reported and used
 * for the filtered fetch, that a known one skips the lookup, and that an unknown feed falls back
 * to its own address. A last test checks that a feature with no host set stays off.
 */
#include "refresh/DeploymentServices.h"

#include "config/Settings.h"
#include "platform/Utf.h"
#include "refresh/RefreshTestSupport.h"
#include "refresh/RequestSystem.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <list>

namespace quillan::test {
namespace {

// A PostRank service and the feeds it filters, on one loopback server.
class PostRankRefreshTest : public ::testing::Test {
protected:
    // The PostRank host carries the loopback server's port, so both the identifier lookup and the
    // filtered fetch reach server_; Start gets an audio limit of 0 and images off.
    PostRankRefreshTest() : settings_(home_.Path()) {
        DeploymentSettings deployment;
        deployment.SetPostRankHost("127.0.0.1:" + std::to_string(server_.GetPort()));
        deployment.SetPostRankApplicationKey("QuillanTest");
        services_ = std::make_unique<DeploymentServices>(deployment);
        system_ = std::make_unique<RequestSystem>(settings_, *services_);
        EXPECT_TRUE(system_->Start(home_.Path() + "Content/", 0, false, window_.GetLoop()));
        // The channel's own feed has three items and the filtered one has one, so a parsed count
        // of 3 or 1 shows which address was finally read.
        server_.ServeBytes("/own.xml", MakeRss({"a", "b", "c"}), "application/rss+xml");
        server_.ServeBytes("/feed", MakeRss({"best"}), "application/rss+xml");
    }
    ~PostRankRefreshTest() override {
        // Stop's callback pumps the window's loop, so messages posted while the workers are being
        // stopped are still handled.
        system_->Stop([this] { window_.GetLoop().Pump(); });
    }

    // Refreshes a channel with filtering on at level 1 and 5 stories; the requests it made.
    std::vector<ReceivedRequest> RefreshFiltered(RssChannelObject& channel, uint64_t feedId) {
        // Requests are counted first so the slice returned below holds only this refresh's
        // requests, even after earlier refreshes in the same test.
        const size_t before = server_.GetRequests().size();
        // Filtering is on and the 64-bit feed id is split into low and high 32-bit halves; for 77
        // that is 77 and 0. A return of 1 means a new job was queued.
        EXPECT_EQ(system_->Enqueue(channel, window_.GetLoop(), TagFromChannel(&channel), true,
                                   static_cast<uint32_t>(feedId), static_cast<uint32_t>(feedId >> 32), 1, 5,
                                   0),
                  1);
        // Ended jobs accumulate over the test, so the target grows by one per refresh: the second
        // refresh waits for a total of 2.
        EXPECT_TRUE(window_.PumpUntilJobsEnded(++jobs_));
        const std::vector<ReceivedRequest> all = server_.GetRequests();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
    // The identifier travels in wParam of each kPostRankFeedId message.
    std::vector<uint64_t> ReportedFeedIds() const {
        std::vector<uint64_t> ids;
        for (const Message& message : window_.GetMessages()) {
            if (message.number == FeedMessage::kPostRankFeedId) {
                ids.push_back(static_cast<uint64_t>(message.wParam));
            }
        }
        return ids;
    }

    TemporaryDirectory home_;
    Settings settings_;
    LoopbackServer server_;
    RecordingWindow window_;
    std::unique_ptr<DeploymentServices> services_;
    std::unique_ptr<RequestSystem> system_;
    size_t jobs_ = 0;
};

TEST_F(PostRankRefreshTest, AFoundIdentifierIsReportedAndTheFilteredFeedFetched) {
    // The spaces around the number are kept here so the expected target below shows they are
    // trimmed before use.
    server_.ServeBytes("/feed_id", "<results><feed_id> 12345678901 </feed_id></results>", "text/xml");
    RssChannelObject channel(u"Own", ToUtf16(server_.Url("/own.xml")));
    const std::vector<ReceivedRequest> requests = RefreshFiltered(channel, 0);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/feed_id");
    // Level 1 appears as "best" and the story count 5 as num=5.
    EXPECT_EQ(requests[1].target, "/feed?appkey=QuillanTest&format=rss&feed_id=12345678901&level=best&num=5");
    EXPECT_EQ(ReportedFeedIds().size(), 1u);
    ASSERT_EQ(window_.GetParsed().size(), 1u);
    EXPECT_EQ(window_.GetParsed()[0].count, 1u);
    EXPECT_EQ(window_.StatusesOf(TagFromChannel(&channel)).back(), FeedStatus::kFetched);
}

TEST_F(PostRankRefreshTest, AKnownIdentifierNeedsNoLookupAndAnUnknownFeedFallsBackToItsOwnAddress) {
    server_.ServeBytes("/feed_id", "<results><error>unknown feed</error></results>", "text/xml");
    RssChannelObject known(u"Known", ToUtf16(server_.Url("/own.xml")));
    // A nonzero feed id skips the lookup, so the only request goes to /feed.
    const std::vector<ReceivedRequest> filtered = RefreshFiltered(known, 77);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].path, "/feed");

    RssChannelObject unknown(u"Unknown", ToUtf16(server_.Url("/own.xml")));
    // The lookup answers with an error, so the second request reads the channel's own feed and all
    // three of its items are parsed.
    const std::vector<ReceivedRequest> fallback = RefreshFiltered(unknown, 0);
    ASSERT_EQ(fallback.size(), 2u);
    EXPECT_EQ(fallback[1].path, "/own.xml");
    // Neither refresh reports an identifier: the known one is not reported again and the failed
    // lookup has none.
    EXPECT_TRUE(ReportedFeedIds().empty());
    EXPECT_EQ(window_.GetParsed().back().count, 3u);
}

TEST(DeploymentServicesTest, AFeatureWithoutAHostIsOff) {
    DeploymentServices none{DeploymentSettings()};
    EXPECT_FALSE(none.IsWeatherUrl(u"http://weather.example/GetXml.aspx?ZipCode=1"));
    // Without a PostRank host the lookup gives nullopt, here with a callback that always answers
    // false.
    EXPECT_EQ(none.LookUpPostRankFeedId(u"http://news.example/feed", [] { return false; }), std::nullopt);

    DeploymentSettings weather;
    weather.SetWeatherHost("weather.example");
    DeploymentServices services(weather);
    EXPECT_TRUE(services.IsWeatherUrl(u"http://weather.example/GetXml.aspx?ZipCode=1"));
    EXPECT_FALSE(services.IsWeatherUrl(u"http://news.example/feed"));
    // The weather query suffix ends with UnitType=1 when asked for metric and UnitType=0
    // otherwise.
    EXPECT_TRUE(services.GetWeatherQuerySuffix(true).ends_with(u"UnitType=1"));
    EXPECT_TRUE(services.GetWeatherQuerySuffix(false).ends_with(u"UnitType=0"));
}

} // namespace
} // namespace quillan::test
