#include "refresh/ChannelLoader.h"

#include "config/Paths.h"
#include "model/HeadlineTree.h"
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
        loader_.Stop([this] { window_.GetLoop().Pump(); });
    }

    RssChannelObject& AddChannel(unsigned number, const std::string& feed) {
        RssChannelObject& channel = channels_.emplace_back(u"Channel", u"http://example.com/feed.xml");
        channel.SetId(number);
        EXPECT_TRUE(WriteTestFile(GetChannelDirectory(content_.Path(), number) + "feed.xml", feed));
        return channel;
    }
    std::vector<uint32_t> LoadStatuses(const RssChannelObject& channel) const {
        std::vector<uint32_t> statuses;
        for (const Message& message : window_.GetMessages()) {
            if (message.number == FeedMessage::kLoadStatus && message.lParam == TagFromChannel(&channel)) {
                statuses.push_back(static_cast<uint32_t>(message.wParam));
            }
        }
        return statuses;
    }
    bool PumpUntilLoadEnds(const RssChannelObject& channel) {
        return window_.PumpUntil([&] {
            const std::vector<uint32_t> statuses = LoadStatuses(channel);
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
    EXPECT_EQ(loader_.Load(channel), 1);
    ASSERT_TRUE(PumpUntilLoadEnds(channel));

    EXPECT_EQ(LoadStatuses(channel), (std::vector<uint32_t>{LoadStatus::kStarted, LoadStatus::kDone}));
    RssChannelObject* loaded = nullptr;
    ASSERT_TRUE(loader_.GetLoaded(loaded));
    EXPECT_EQ(loaded, &channel);
    EXPECT_EQ(loader_.GetHeadlines().GetItemCount(), 200u);
    ASSERT_EQ(window_.GetParsed().size(), 1u);
    EXPECT_EQ(window_.GetParsed()[0].count, 200u);
    std::vector<uintptr_t> progress;
    for (const Message& message : window_.GetMessages()) {
        if (message.number == FeedMessage::kLoadProgress) {
            progress.push_back(message.wParam);
        }
    }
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
    for (RssChannelObject* channel : {&broken, &missing, &unnumbered}) {
        EXPECT_EQ(loader_.Load(*channel), 1);
        ASSERT_TRUE(PumpUntilLoadEnds(*channel));
        EXPECT_EQ(LoadStatuses(*channel).back(), LoadStatus::kFailed);
        RssChannelObject* loaded = nullptr;
        EXPECT_FALSE(loader_.GetLoaded(loaded));
    }
}

TEST_F(ChannelLoaderTest, AbortForgetsTheChannelAndAnotherLoadReplacesIt) {
    RssChannelObject& first = AddChannel(6, MakeRss(std::vector<std::string>(20000, "long story title")));
    RssChannelObject& second = AddChannel(7, MakeRss({"only"}));
    EXPECT_EQ(loader_.Load(first), 1);
    EXPECT_EQ(loader_.Load(second), 1);
    ASSERT_TRUE(PumpUntilLoadEnds(second));
    RssChannelObject* loaded = nullptr;
    ASSERT_TRUE(loader_.GetLoaded(loaded));
    EXPECT_EQ(loaded, &second);
    EXPECT_EQ(loader_.GetHeadlines().GetItemCount(), 1u);

    loader_.Abort();
    EXPECT_FALSE(loader_.GetLoaded(loaded));
    EXPECT_FALSE(loader_.IsBusy());
}

TEST(ChannelLoaderStoppedTest, LoadIsRefusedWhenTheLoaderDoesNotRun) {
    ChannelLoader loader;
    RssChannelObject channel;
    EXPECT_EQ(loader.Load(channel), 0);
}

} // namespace
} // namespace quillan::test
