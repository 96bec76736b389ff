/*
 * Tests for RequestSystem. The fixture gives it Settings in a temporary home, empty
 * RequestServices and short time limits, then refreshes channels served by a loopback server. Each
 * test checks what the RecordingWindow was told — statuses, the channel directory number, parsed
 * figures — and the feed.xml written under Content/. Channels live in a std::list so references
 * handed out stay valid as more are added. The cases cover queueing equal jobs once, failures that
 * keep the stored feed, one connection error for many channels, conditional requests, earlier
 * story positions, weather units, media and stopping a stalled download.
 */
#include "refresh/RequestSystem.h"

#include "config/Settings.h"
#include "net/HttpRequest.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "refresh/RefreshTestSupport.h"
#include "refresh/RequestServices.h"
#include "refresh/StoredFeedState.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <list>

namespace quillan::test {
namespace {

// Passed for three of the four durations each fixture system gets, the second doubled, so stalled
// and slow fetches end within the test.
constexpr std::chrono::milliseconds kShortLimit{600};

// The weather service at a fixed base address, for the request URL rule.
class FakeWeatherServices : public RequestServices {
public:
    explicit FakeWeatherServices(std::u16string base) : base_(std::move(base)) {}
    // Any URL starting with the base address counts as weather; the suffix is appended to the
    // request, as the weather test's expected targets show.
    bool IsWeatherUrl(std::u16string_view url) const override { return url.starts_with(base_); }
    std::u16string GetWeatherQuerySuffix(bool metric) const override {
        return metric ? u"&unit=1" : u"&unit=0";
    }

private:
    std::u16string base_;
};

class RequestSystemTest : public ::testing::Test {
protected:
    RequestSystemTest() : settings_(home_.Path()) {}
    ~RequestSystemTest() override {
        system_.Stop([this] { window_.GetLoop().Pump(); });
    }

    // Defaults keep media off: no audio and no images.
    void StartSystem(uint32_t audioLimit = 0, bool images = false) {
        ASSERT_TRUE(system_.Start(ContentPath(), audioLimit, images, window_.GetLoop()));
    }
    std::string ContentPath() const { return home_.Path() + "Content/"; }

    RssChannelObject& AddChannel(const std::string& url) {
        // emplace_back on a std::list never moves earlier elements, so references returned before
        // stay valid.
        return channels_.emplace_back(u"Channel", ToUtf16(url));
    }
    int Enqueue(RssChannelObject& channel, uint32_t units = 0) {
        // Filtering, feed ids, level and story count are all zero; only units varies. The result
        // is 1 when a job was queued and 2 when an equal job was already pending.
        return system_.Enqueue(channel, window_.GetLoop(), TagFromChannel(&channel), false, 0, 0, 0, 0,
                               units);
    }
    // The channel id is padded with zeros to five digits: id 42 gives Content/00042/feed.xml.
    std::string FeedPath(const RssChannelObject& channel) const {
        return ContentPath() + std::string(5 - std::to_string(channel.GetId()).size(), '0') +
               std::to_string(channel.GetId()) + "/feed.xml";
    }
    // Refreshes the channels and pumps until each job has ended.
    void Refresh(std::initializer_list<RssChannelObject*> channels) {
        // Jobs ended so far are counted first, so the wait covers exactly the jobs queued here.
        const size_t before =
            window_.CountStatus(FeedStatus::kFetched) + window_.CountStatus(FeedStatus::kFailed);
        for (RssChannelObject* channel : channels) {
            ASSERT_EQ(Enqueue(*channel), 1);
        }
        ASSERT_TRUE(window_.PumpUntilJobsEnded(before + channels.size()));
    }

    TemporaryDirectory home_;
    Settings settings_;
    LoopbackServer server_;
    RequestServices noServices_;
    RecordingWindow window_;
    std::list<RssChannelObject> channels_;
    // Declared last, system_ is destroyed first, while settings_ and noServices_, which it is
    // built from, still exist; the destructor stops it before then.
    RequestSystem system_{
        settings_, noServices_, {kShortLimit, kShortLimit * 2, kShortLimit, std::chrono::milliseconds(50)}};
};

TEST_F(RequestSystemTest, AnEqualJobIsQueuedOnce) {
    RssChannelObject& channel = AddChannel("http://127.0.0.1:1/feed.xml");
    // The system is never started here, so jobs only pile up: the second equal call returns 2 and
    // adds nothing.
    EXPECT_EQ(Enqueue(channel), 1);
    EXPECT_EQ(Enqueue(channel), 2);
    EXPECT_EQ(system_.PendingCount(), 1u);
    // Any differing value makes another job.
    EXPECT_EQ(Enqueue(channel, 1), 1);
    EXPECT_EQ(system_.PendingCount(), 2u);
    EXPECT_FALSE(system_.IsBusy());
}

TEST_F(RequestSystemTest, AChannelWithoutDirectoryGetsOneAndItsFeedInTheSameJob) {
    server_.ServeBytes("/feed.xml", MakeRss({"one", "two"}), "application/rss+xml");
    RssChannelObject& channel = AddChannel(server_.Url("/feed.xml"));
    StartSystem();
    // One job both announces the channel's new directory, which the window writes into the channel
    // id, and fetches the feed.
    Refresh({&channel});

    const intptr_t tag = TagFromChannel(&channel);
    EXPECT_EQ(window_.StatusesOf(tag), (std::vector<uint32_t>{FeedStatus::kFetching, FeedStatus::kFetched}));
    ASSERT_EQ(window_.GetDirectoryNumbers().size(), 1u);
    EXPECT_EQ(channel.GetId(), window_.GetDirectoryNumbers()[0]);
    ASSERT_EQ(window_.GetParsed().size(), 1u);
    EXPECT_EQ(window_.GetParsed()[0].count, 2u);
    // The title reported is the channel description, "Test channel", not the channel's <title>
    // "T".
    EXPECT_EQ(window_.GetParsed()[0].title, u"Test channel");
    // A first fetch has no earlier stories, so no previous indexes are sent.
    EXPECT_FALSE(window_.GetParsed()[0].previousIndexes.has_value());
    EXPECT_EQ(ReadWholeFile(FeedPath(channel)), MakeRss({"one", "two"}));
}

TEST_F(RequestSystemTest, AFailedFetchKeepsTheStoredFeed) {
    server_.ServeBytes("/feed.xml", MakeRss({"one"}), "application/rss+xml");
    server_.ServeBytes("/page.html", "<html><body><p>Not a feed<br></body></html>", "text/html");
    // The failures are a 500 answer, an HTML page, a server that never answers and a large feed
    // served slowly.
    server_.Serve("/error.xml", {500, MakeRss({"error"}), "application/rss+xml", {}});
    server_.NeverAnswer("/stalled.xml");
    server_.ServeSlowly("/slow.xml", MakeRss(std::vector<std::string>(400, "slow")), 2000);

    StartSystem();
    for (const char* path : {"/error.xml", "/page.html", "/stalled.xml", "/slow.xml"}) {
        SCOPED_TRACE(path);
        // Each case uses a new channel that first stores a good feed, then switches its link to
        // the failing path.
        RssChannelObject& channel = AddChannel(server_.Url("/feed.xml"));
        Refresh({&channel});
        ASSERT_EQ(ReadWholeFile(FeedPath(channel)), MakeRss({"one"}));
        channel.SetLink(ToUtf16(server_.Url(path)));
        Refresh({&channel});
        EXPECT_EQ(window_.StatusesOf(TagFromChannel(&channel)).back(), FeedStatus::kFailed);
        EXPECT_EQ(ReadWholeFile(FeedPath(channel)), MakeRss({"one"}));
    }
    // None of these failures is reported as a connection or network error.
    EXPECT_EQ(window_.CountStatus(FeedStatus::kConnectionNotSetUp) +
                  window_.CountStatus(FeedStatus::kNetworkError),
              0u);
}

TEST_F(RequestSystemTest, TenChannelsWithoutNetworkFailWithOneConnectionError) {
    std::vector<RssChannelObject*> channels;
    for (int index = 0; index < 10; ++index) {
        // .invalid names never resolve, so every fetch fails.
        channels.push_back(&AddChannel("http://feeds" + std::to_string(index) + ".example.invalid/feed.xml"));
    }
    StartSystem();
    for (RssChannelObject* channel : channels) {
        ASSERT_EQ(Enqueue(*channel), 1);
    }
    ASSERT_TRUE(window_.PumpUntilJobsEnded(10));
    EXPECT_EQ(window_.CountStatus(FeedStatus::kFailed), 10u);
    // Ten failed jobs still give one connection error, not ten.
    EXPECT_EQ(window_.CountStatus(FeedStatus::kConnectionNotSetUp) +
                  window_.CountStatus(FeedStatus::kNetworkError),
              1u);
    for (RssChannelObject* channel : channels) {
        EXPECT_EQ(window_.StatusesOf(TagFromChannel(channel)),
                  (std::vector<uint32_t>{FeedStatus::kFetching, FeedStatus::kFailed}));
    }
}

TEST_F(RequestSystemTest, AChannelWhoseDirectoryCannotBeMadeFails) {
    server_.ServeBytes("/feed.xml", MakeRss({"one"}), "application/rss+xml");
    // A file named Content stands where the content directory must go, so the channel directory
    // cannot be made.
    ASSERT_TRUE(
        WriteFileAtomically(home_.Path() + "Content", "a file where the content directory should be"));
    RssChannelObject& channel = AddChannel(server_.Url("/feed.xml"));
    StartSystem();
    Refresh({&channel});
    EXPECT_EQ(window_.StatusesOf(TagFromChannel(&channel)).back(), FeedStatus::kFailed);
    // The channel id stays 0 because no directory was announced.
    EXPECT_EQ(channel.GetId(), 0u);
}

TEST_F(RequestSystemTest, AnUnchangedFeedIsAnsweredNotModifiedAndReportedWithItsStoredFigures) {
    server_.ServeWithValidators("/feed.xml", MakeRss({"one", "two", "three"}), "\"v1\"",
                                "Sat, 12 Dec 2026 10:00:00 GMT");
    RssChannelObject& channel = AddChannel(server_.Url("/feed.xml"));
    StartSystem();
    Refresh({&channel});
    // From here the window answers that the parsed feed is unchanged.
    window_.AnswerUnchanged(true);
    Refresh({&channel});

    const std::vector<ReceivedRequest> requests = server_.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("If-None-Match"), "");
    // The second request sends back the ETag from the first answer.
    EXPECT_EQ(requests[1].Header("If-None-Match"), "\"v1\"");
    ASSERT_EQ(window_.GetParsed().size(), 2u);
    EXPECT_EQ(window_.GetParsed()[1].count, window_.GetParsed()[0].count);
    // The unchanged refresh reports the stored count and timestamp again.
    EXPECT_EQ(window_.GetParsed()[1].timestamp, window_.GetParsed()[0].timestamp);
    EXPECT_EQ(window_.StatusesOf(TagFromChannel(&channel)).back(), FeedStatus::kFetched);
    EXPECT_EQ(ReadWholeFile(FeedPath(channel)), MakeRss({"one", "two", "three"}));
}

TEST_F(RequestSystemTest, AChangedFeedComesWithWhereItsStoriesStoodBefore) {
    server_.ServeBytes("/feed.xml", MakeRss({"one", "two", "three"}), "application/rss+xml");
    RssChannelObject& channel = AddChannel(server_.Url("/feed.xml"));
    StartSystem();
    Refresh({&channel});
    server_.ServeBytes("/feed.xml", MakeRss({"new", "one", "three", "four"}), "application/rss+xml");
    Refresh({&channel});

    ASSERT_EQ(window_.GetParsed().size(), 2u);
    ASSERT_TRUE(window_.GetParsed()[1].previousIndexes.has_value());
    // "one" stood at 0 and "three" at 2 in the old feed; "new" and "four" had no earlier place.
    EXPECT_EQ(*window_.GetParsed()[1].previousIndexes,
              (PreviousStoryIndexes{kNoPreviousStory, 0, 2, kNoPreviousStory}));
    // No .previous copy of the feed is left once the refresh ends.
    EXPECT_FALSE(std::filesystem::exists(FeedPath(channel) + ".previous"));
}

TEST_F(RequestSystemTest, AWeatherChannelsRequestCarriesTheUnitType) {
    FakeWeatherServices weather(ToUtf16(server_.Url("/weather")));
    // This system uses its own services; it is stopped below before the requests are read.
    RequestSystem system(settings_, weather,
                         {kShortLimit, kShortLimit * 2, kShortLimit, std::chrono::milliseconds(50)});
    ASSERT_TRUE(system.Start(ContentPath(), 0, false, window_.GetLoop()));
    server_.ServeBytes("/weather", "<aws:weather><aws:forecasts></aws:forecasts></aws:weather>", "text/xml");
    RssChannelObject& channel = AddChannel(server_.Url("/weather?ZipCode=12345"));
    // Any nonzero units value gives the metric suffix: 7 produces &unit=1.
    for (uint32_t units : {0u, 7u}) {
        const size_t before =
            window_.CountStatus(FeedStatus::kFetched) + window_.CountStatus(FeedStatus::kFailed);
        ASSERT_EQ(
            system.Enqueue(channel, window_.GetLoop(), TagFromChannel(&channel), false, 0, 0, 0, 0, units),
            1);
        ASSERT_TRUE(window_.PumpUntilJobsEnded(before + 1));
    }
    system.Stop([this] { window_.GetLoop().Pump(); });
    const std::vector<ReceivedRequest> requests = server_.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/weather?ZipCode=12345&unit=0");
    EXPECT_EQ(requests[1].target, "/weather?ZipCode=12345&unit=1");
}

TEST_F(RequestSystemTest, MediaAreFetchedOnlyForAChangedFeedOrOneWithEnclosures) {
    server_.ServeBytes("/feed.xml", MakeRss({"one"}), "application/rss+xml");
    RssChannelObject& channel = AddChannel(server_.Url("/feed.xml"));
    // An audio limit of 1 with images on, and every parsed feed answered as unchanged.
    StartSystem(1, true);
    window_.AnswerUnchanged(true);
    Refresh({&channel});
    // An unchanged feed without enclosures: no icon is asked for.
    EXPECT_EQ(server_.GetRequests().size(), 1u);

    const std::string audio = std::string(3000, 'a');
    server_.ServeBytes("/audio.mp3", audio, "audio/mpeg");
    server_.ServeBytes("/feed.xml",
                       MakeRss({"one"}, "<enclosure url=\"" + server_.Url("/audio.mp3") +
                                            "\" type=\"audio/mpeg\" length=\"3000\"/>"),
                       "application/rss+xml");
    // The window still answers unchanged, yet the enclosure is downloaded.
    Refresh({&channel});
    // Strips "feed.xml", 8 characters, to reach the channel directory and its Media subdirectory.
    const std::string media = FeedPath(channel).substr(0, FeedPath(channel).size() - 8) + "Media/";
    ASSERT_TRUE(std::filesystem::exists(media));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(media)) {
        files.push_back(entry.path().string());
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadWholeFile(files[0]), audio);
    bool progressed = false;
    for (const Message& message : window_.GetMessages()) {
        // A kMediaProgress message with wParam 100 shows the download was reported as finished.
        progressed = progressed || (message.number == FeedMessage::kMediaProgress && message.wParam == 100);
    }
    EXPECT_TRUE(progressed);
}

TEST_F(RequestSystemTest, StopCancelsAStalledDownloadAndJoinsEveryWorker) {
    server_.NeverAnswer("/stalled.xml");
    // This system keeps the default time limits, so only Stop can end the stalled fetch within the
    // test.
    RequestSystem system(settings_, noServices_);
    ASSERT_TRUE(system.Start(ContentPath(), 0, false, window_.GetLoop()));
    RssChannelObject& channel = AddChannel(server_.Url("/stalled.xml"));
    ASSERT_EQ(system.Enqueue(channel, window_.GetLoop(), TagFromChannel(&channel), false, 0, 0, 0, 0, 0), 1);
    // The worker announces the channel's new directory before it asks for the feed.
    ASSERT_TRUE(window_.PumpUntil([this] { return !window_.GetDirectoryNumbers().empty(); }));
    // Stopping starts only once the server has the request, so a download is really under way.
    ASSERT_TRUE(server_.WaitForRequest("/stalled.xml").has_value());
    const auto start = std::chrono::steady_clock::now();
    system.Stop([this] { window_.GetLoop().Pump(); });
    // Stop must cancel the open request and join the workers well within 30 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(system.IsBusy());
    EXPECT_EQ(system.PendingCount(), 0u);
}

} // namespace
} // namespace quillan::test
