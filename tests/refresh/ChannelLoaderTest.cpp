/*
 * Tests ChannelLoader, which reads a channel's stored feed.xml from the content directory in the
 * background and reports to a window's message loop. The fixture starts the loader on a temporary
 * content directory and a RecordingWindow, whose loop is pumped to deliver kLoadStatus and
 * kLoadProgress messages; a load reports kStarted, then kDone or kFailed. Once done, GetLoaded
 * names the channel, GetHeadlines holds its items and the window records the parsed figures. A
 * later Load replaces an earlier one, Abort forgets the result, and a weather test chosen by link
 * makes the loader build forecasts instead of feed figures.
 */
#include "refresh/ChannelLoader.h"

#include "config/Paths.h"
#include "model/HeadlineTree.h"
#include "model/WeatherObject.h"
#include "platform/Files.h"
#include "refresh/RefreshTestSupport.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <list>

namespace quillan::test {
namespace {

class ChannelLoaderTest : public ::testing::Test {
protected:
    ChannelLoaderTest() { EXPECT_TRUE(loader_.Start(content_.Path(), window_.GetLoop())); }
    ~ChannelLoaderTest() override {
        // The callback pumps the window's loop while Stop runs, so messages the loader still sends
        // during shutdown can be handled on this thread.
        loader_.Stop([this] { window_.GetLoop().Pump(); });
    }

    RssChannelObject& AddChannel(unsigned number, const std::string& feed) {
        // std::list keeps each channel's address fixed as more are added, which matters because
        // messages and GetLoaded identify a channel by its address.
        RssChannelObject& channel = channels_.emplace_back(u"Channel", u"http://example.com/feed.xml");
        channel.SetId(number);
        // The feed goes into the channel's numbered directory, where the loader looks for it.
        EXPECT_TRUE(WriteTestFile(GetChannelDirectory(content_.Path(), number) + "feed.xml", feed));
        return channel;
    }
    std::vector<uint32_t> LoadStatuses(const RssChannelObject& channel) const {
        std::vector<uint32_t> statuses;
        for (const Message& message : window_.GetMessages()) {
            // Status messages carry the status in wParam and the channel's tag in lParam, so other
            // channels' statuses are skipped.
            if (message.number == FeedMessage::kLoadStatus && message.lParam == TagFromChannel(&channel)) {
                statuses.push_back(static_cast<uint32_t>(message.wParam));
            }
        }
        return statuses;
    }
    bool PumpUntilLoadEnds(const RssChannelObject& channel) {
        return window_.PumpUntil([&] {
            const std::vector<uint32_t> statuses = LoadStatuses(channel);
            // A load has ended once its latest status is anything but kStarted.
            return !statuses.empty() && statuses.back() != LoadStatus::kStarted;
        });
    }

    TemporaryDirectory content_;
    RecordingWindow window_;
    std::list<RssChannelObject> channels_;
    ChannelLoader loader_;
};

TEST_F(ChannelLoaderTest, LoadsAStoredFeedWithProgressAndHandsItsFiguresToTheWindow) {
    std::vector<std::string> titles;
    for (int index = 0; index < 200; ++index) {
        titles.push_back("story" + std::to_string(index));
    }
    RssChannelObject& channel = AddChannel(3, MakeRss(titles));
    // 1 means a load was started; the channel already loaded gives 2 below, and a stopped loader
    // gives 0.
    EXPECT_EQ(loader_.Load(channel), 1);
    ASSERT_TRUE(PumpUntilLoadEnds(channel));

    EXPECT_EQ(LoadStatuses(channel), (std::vector<uint32_t>{LoadStatus::kStarted, LoadStatus::kDone}));
    RssChannelObject* loaded = nullptr;
    ASSERT_TRUE(loader_.GetLoaded(loaded));
    EXPECT_EQ(loaded, &channel);
    EXPECT_EQ(loader_.GetHeadlines().GetItemCount(), 200u);
    ASSERT_EQ(window_.GetParsed().size(), 1u);
    EXPECT_EQ(window_.GetParsed()[0].count, 200u);
    // Progress messages carry the number of items read so far in wParam, rising from 0 to 200.
    std::vector<uintptr_t> progress;
    for (const Message& message : window_.GetMessages()) {
        if (message.number == FeedMessage::kLoadProgress) {
            progress.push_back(message.wParam);
        }
    }
    // More than two reports show progress is sent during parsing, not only at start and end.
    ASSERT_GT(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), 200u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Loading it again finds it loaded.
    EXPECT_EQ(loader_.Load(channel), 2);
}

TEST_F(ChannelLoaderTest, AMissingOrBrokenFeedFailsTheLoad) {
    RssChannelObject& broken = AddChannel(4, "<rss><channel><item><title>cut off");
    RssChannelObject& missing = channels_.emplace_back(u"Missing", u"http://example.com/");
    missing.SetId(5);
    RssChannelObject& unnumbered = channels_.emplace_back(u"New", u"http://example.com/");
    // A truncated feed, a numbered channel with no stored file and a channel with no id all end in
    // kFailed, and none counts as loaded.
    for (RssChannelObject* channel : {&broken, &missing, &unnumbered}) {
        EXPECT_EQ(loader_.Load(*channel), 1);
        ASSERT_TRUE(PumpUntilLoadEnds(*channel));
        EXPECT_EQ(LoadStatuses(*channel).back(), LoadStatus::kFailed);
        RssChannelObject* loaded = nullptr;
        EXPECT_FALSE(loader_.GetLoaded(loaded));
    }
}

TEST_F(ChannelLoaderTest, AbortForgetsTheChannelAndAnotherLoadReplacesIt) {
    // 20000 items make the first load long, so the second Load can arrive while it still runs;
    // only the second is reported loaded.
    RssChannelObject& first = AddChannel(6, MakeRss(std::vector<std::string>(20000, "long story title")));
    RssChannelObject& second = AddChannel(7, MakeRss({"only"}));
    EXPECT_EQ(loader_.Load(first), 1);
    EXPECT_EQ(loader_.Load(second), 1);
    ASSERT_TRUE(PumpUntilLoadEnds(second));
    RssChannelObject* loaded = nullptr;
    ASSERT_TRUE(loader_.GetLoaded(loaded));
    EXPECT_EQ(loaded, &second);
    EXPECT_EQ(loader_.GetHeadlines().GetItemCount(), 1u);

    // After Abort nothing is loaded and the loader is idle.
    loader_.Abort();
    EXPECT_FALSE(loader_.GetLoaded(loaded));
    EXPECT_FALSE(loader_.IsBusy());
}

TEST_F(ChannelLoaderTest, AWeatherChannelIsReadAsForecastsDatedFromItsTimestampWithoutFeedFigures) {
    const std::string answer = "<aws:weather><aws:forecasts>"
                               "<aws:forecast><aws:title>Saturday</aws:title></aws:forecast>"
                               "<aws:forecast><aws:title>Saturday Night</aws:title></aws:forecast>"
                               "</aws:forecasts></aws:weather>";
    RssChannelObject& weather = AddChannel(8, answer);
    weather.SetLink(u"http://weather.example.com/GetXml.aspx?ZipCode=12345");
    // Thursday 13 June 2024, 12:00 UTC.
    weather.SetTimestamp(Timestamp(1718280000));
    RssChannelObject& feed = AddChannel(9, answer);

    // By default every channel is a feed: the answer holds no items, and its figures are reported.
    EXPECT_EQ(loader_.Load(weather), 1);
    ASSERT_TRUE(PumpUntilLoadEnds(weather));
    EXPECT_EQ(loader_.GetHeadlines().GetItemCount(), 0u);
    // Read as a feed, the weather answer still produces one entry of parsed figures.
    ASSERT_EQ(window_.GetParsed().size(), 1u);

    loader_.SetWeatherTest(
        [](std::u16string_view link) { return link.starts_with(u"http://weather.example.com"); });
    for (RssChannelObject* channel : {&feed, &weather}) {
        // Earlier statuses stay recorded, so the wait counts exactly two new ones, kStarted and
        // the final status.
        const size_t before = LoadStatuses(*channel).size();
        EXPECT_EQ(loader_.Load(*channel), 1);
        ASSERT_TRUE(window_.PumpUntil([&] { return LoadStatuses(*channel).size() == before + 2; }));
        EXPECT_EQ(LoadStatuses(*channel).back(), LoadStatus::kDone);
        if (channel == &weather) {
            // Still 2, one from weather's earlier feed load and one from the feed channel just
            // before, so this load added no figures.
            EXPECT_EQ(window_.GetParsed().size(), 2u);
            ASSERT_EQ(loader_.GetHeadlines().GetItemCount(), 1u);
            // Both forecasts, day and night, become one weather item with two day parts, the night
            // at index 1.
            const RssNewsObject& item = loader_.GetHeadlines().GetGroup(0).GetItem(0);
            ASSERT_EQ(item.GetClassName(), u"WeatherObject");
            // 2 * 86400 seconds is two days after Thursday's timestamp, the Saturday of the first
            // forecast.
            EXPECT_EQ(item.GetDate(), Timestamp(1718280000 + 2 * 86400)); // the Saturday after
            EXPECT_EQ(static_cast<const WeatherObject&>(item).GetDayParts(), 2u);
            EXPECT_EQ(static_cast<const WeatherObject&>(item).GetNightIndex(), 1);
        } else {
            EXPECT_EQ(window_.GetParsed().size(), 2u);
            EXPECT_EQ(window_.GetParsed().back().channel, &feed);
            EXPECT_EQ(loader_.GetHeadlines().GetItemCount(), 0u);
        }
    }
}

TEST(ChannelLoaderStoppedTest, LoadIsRefusedWhenTheLoaderDoesNotRun) {
    ChannelLoader loader;
    RssChannelObject channel;
    EXPECT_EQ(loader.Load(channel), 0);
}

} // namespace
} // namespace quillan::test
