/*
 * Checks how the controller hands channels to its workers. It covers which channels RefreshAll and
 * RefreshNode pick by their flags and tree position, what each RequestJob takes from the settings,
 * and how the workers' answer sets flags, folder totals, busy marks and progress. Further tests
 * cover when the loader is aborted and how unsubscribing and switching on move totals. The last
 * test swaps the fake workers for the real request system to show that a job is held only once.
 */
#include "FeedControllerFixture.h"
#include "config/Settings.h"
#include "refresh/FeedMessages.h"
#include "refresh/RequestServices.h"
#include "refresh/RequestSystem.h"

namespace quillan::test {

namespace {

constexpr uint32_t kOn = ObjectFlags::kSwitchedOn;

// Flags of a channel before RefreshAll, whether it should be submitted, and its flags after.
struct SkipCase {
    const char* name;
    uint32_t flags;
    bool submitted;
    uint32_t flagsAfter;
};

void PrintTo(const SkipCase& row, std::ostream* out) {
    *out << row.name;
}

class RefreshAllSkipTest : public FeedControllerTest, public ::testing::WithParamInterface<SkipCase> {};

} // namespace

TEST_P(RefreshAllSkipTest, OnlyIdleSwitchedOnChannelsAreSubmitted) {
    const SkipCase& row = GetParam();
    RssChannelObject& channel = AddChannel(tech_, u"A", row.flags, 3);
    controller_.RefreshAll();
    EXPECT_EQ(workers_.jobs.size(), row.submitted ? 1u : 0u);
    EXPECT_EQ(channel.GetFlags(), row.flagsAfter);
    // The channel's own totals hold its download progress, which starts full when queued.
    EXPECT_EQ(channel.GetChannelTotal(), row.submitted ? 100u : 0u);
}

// A kNotCounted channel is still submitted, and kQueued takes the place of kNotCounted. Channels
// that are switched off, already queued, fetching or reserved are skipped with their flags
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Flags, RefreshAllSkipTest,
    ::testing::Values(
        SkipCase{"SwitchedOn", kOn, true, kOn | ObjectFlags::kQueued},
        SkipCase{"NoContentYet", kOn | ObjectFlags::kNotCounted, true, kOn | ObjectFlags::kQueued},
        SkipCase{"SwitchedOff", 0, false, 0},
        SkipCase{"Queued", kOn | ObjectFlags::kQueued, false, kOn | ObjectFlags::kQueued},
        SkipCase{"Fetching", kOn | ObjectFlags::kFetching, false, kOn | ObjectFlags::kFetching},
        SkipCase{"Reserved", kOn | ObjectFlags::kRootOrNews, false, kOn | ObjectFlags::kRootOrNews}),
    NameOfCase());

TEST_F(FeedControllerTest, AJobCarriesTheChannelTheWindowAndTheSettings) {
    settings_.SetAideRssPostRankState(1);
    settings_.SetAideRssPostRankLevel(3);
    settings_.SetAideRssPostRankMaxStories(7);
    settings_.SetTemperatureScale(1);
    RssChannelObject& news = AddChannel(tech_, u"News");
    news.SetAideRssFid(0x1'0000'0002ull);
    RssChannelObject& talk = AddChannel(podcast_, u"Talk");
    ASSERT_EQ(controller_.RefreshAll(), 2u);

    ASSERT_EQ(workers_.jobs.size(), 2u);
    // With PostRank state 1, a channel under the news folder gets its filter flag set and its feed
    // id, along with level 3, maximum 7 and temperature scale 1.
    const RequestJob expectedNews{&news, &window_, TagFromChannel(&news), true, 0x1'0000'0002ull, 3, 7, 1};
    EXPECT_EQ(workers_.jobs[0], expectedNews);
    // Nothing below the podcast folder is filtered.
    const RequestJob expectedTalk{&talk, &window_, TagFromChannel(&talk), false, 0, 3, 7, 1};
    EXPECT_EQ(workers_.jobs[1], expectedTalk);
}

TEST_F(FeedControllerTest, WithPostRankOffTheLevelAndMaximumAreNotRead) {
    settings_.SetAideRssPostRankState(0);
    settings_.SetAideRssPostRankLevel(3);
    settings_.SetAideRssPostRankMaxStories(7);
    RssChannelObject& channel = AddChannel(tech_, u"News");
    controller_.RefreshAll();
    // With state 0 the level and maximum are 0 even though both were set.
    const RequestJob expected{&channel, &window_, TagFromChannel(&channel), false, 0, 0, 0, 0};
    ASSERT_EQ(workers_.jobs.size(), 1u);
    EXPECT_EQ(workers_.jobs[0], expected);
}

namespace {

// The answer the fake workers give to Enqueue, the channel's flags afterwards and the news
// folder's unread total afterwards.
struct AnswerCase {
    const char* name;
    int answer;
    uint32_t flagsAfter;
    uint32_t unreadTotalAfter; // of the news folder; the channel had 3 unread stories
    bool counted;              // whether the refresh counts it in its progress and busy marks
};

void PrintTo(const AnswerCase& row, std::ostream* out) {
    *out << row.name;
}

class EnqueueAnswerTest : public FeedControllerTest, public ::testing::WithParamInterface<AnswerCase> {};

} // namespace

TEST_P(EnqueueAnswerTest, TheAnswerDecidesTheChannelsState) {
    const AnswerCase& row = GetParam();
    RssChannelObject& channel = AddChannel(tech_, u"A", kOn, 3);
    ASSERT_EQ(UnreadTotal(news_), 3u);
    workers_.answer = row.answer;
    // RefreshAll returns only the channels the workers newly queued (answer 1).
    EXPECT_EQ(controller_.RefreshAll(), row.counted ? 1u : 0u);
    EXPECT_EQ(channel.GetFlags(), row.flagsAfter);
    EXPECT_EQ(UnreadTotal(news_), row.unreadTotalAfter);
    EXPECT_EQ(UnreadTotal(store_.GetRoot()), row.unreadTotalAfter);
    EXPECT_EQ(observer_.Has("busy 2 on"), row.counted);
    EXPECT_EQ(controller_.IsRefreshing(), row.counted);
    EXPECT_TRUE(observer_.Has("redraw channels"));
}

// Answer 2 leaves the channel marked queued, but the refresh neither counts it nor starts. Answer
// 0 marks it kNotCounted, and its 3 unread leave both the news folder and the root.
INSTANTIATE_TEST_SUITE_P(
    Answers, EnqueueAnswerTest,
    ::testing::Values(AnswerCase{"Queued", 1, kOn | ObjectFlags::kQueued, 3, true},
                      AnswerCase{"QueuedAlready", 2, kOn | ObjectFlags::kQueued, 3, false},
                      // A refused channel's stories no longer count.
                      AnswerCase{"Refused", 0, kOn | ObjectFlags::kNotCounted, 0, false}),
    NameOfCase());

TEST_F(FeedControllerTest, QueueingMarksTheFirstThreeViewsBusyAndStartsTheProgress) {
    AddChannel(tech_, u"A");
    AddChannel(tech_, u"B");
    controller_.RefreshAll();
    // Views 0 to 2 are marked busy and view 3 is not. The progress starts at 0 over the two queued
    // channels.
    EXPECT_TRUE(observer_.Has("busy 0 on"));
    EXPECT_TRUE(observer_.Has("busy 1 on"));
    EXPECT_TRUE(observer_.Has("busy 2 on"));
    EXPECT_FALSE(observer_.Has("busy 3 on"));
    EXPECT_EQ(observer_.calls.back(), "progress 0/2");
}

TEST_F(FeedControllerTest, QueueingWhileWorkIsPendingRaisesTheProgressMaximum) {
    RssChannelObject& a = AddChannel(tech_, u"A");
    RssChannelObject& b = AddChannel(tech_, u"B");
    RssChannelObject& c = AddChannel(tech_, u"C");
    // The first batch sets the progress to 0/2, and fetching A moves it to 1/2.
    RssChannelObject* first[] = {&a, &b};
    controller_.RefreshChannels(first);
    Send(FeedMessage::kFeedStatus, FeedStatus::kFetched, &a);
    ASSERT_TRUE(observer_.Has("progress 1/2"));

    RssChannelObject* second[] = {&c};
    controller_.RefreshChannels(second);
    // C joins while 2 jobs are still pending, so only the maximum grows.
    EXPECT_EQ(observer_.calls.back(), "progress 1/3");

    // With nothing pending, a new refresh starts the progress over.
    workers_.pending = 0;
    Send(FeedMessage::kFeedStatus, FeedStatus::kWorkerIdle, nullptr);
    RssChannelObject* third[] = {&a};
    controller_.RefreshChannels(third);
    EXPECT_EQ(observer_.calls.back(), "progress 0/1");
}

// The fake loader is neither busy nor holding a channel, yet RefreshAll still aborts it once and
// records the clock's time.
TEST_F(FeedControllerTest, RefreshAllEmptiesTheHeadlinesStopsTheLoaderAndNotesTheTime) {
    AddChannel(tech_, u"A");
    controller_.RefreshAll();
    EXPECT_TRUE(observer_.Has("empty headlines"));
    EXPECT_EQ(workers_.aborts, 1);
    EXPECT_EQ(controller_.GetLastRefreshAll(), now_);
}

// With no channels, RefreshAll makes no observer call, does not abort the loader and leaves the
// last refresh time unset.
TEST_F(FeedControllerTest, RefreshAllWithoutChannelsDoesNothing) {
    EXPECT_EQ(controller_.RefreshAll(), 0u);
    EXPECT_TRUE(observer_.calls.empty());
    EXPECT_EQ(workers_.aborts, 0);
    EXPECT_TRUE(controller_.GetLastRefreshAll().IsNone());
}

// Channels in nested folders are included, in the order A then B. The channel under the podcast
// folder is not.
TEST_F(FeedControllerTest, RefreshingAFolderQueuesEveryChannelBeneathIt) {
    RssChannelObject& a = AddChannel(tech_, u"A");
    RssTreeNode* deep = &tech_->AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(u"Deep")));
    RssChannelObject& b = AddChannel(deep, u"B");
    AddChannel(podcast_, u"Elsewhere");
    EXPECT_EQ(controller_.RefreshNode(*tech_), 2u);
    ASSERT_EQ(workers_.jobs.size(), 2u);
    EXPECT_EQ(workers_.jobs[0].channel, &a);
    EXPECT_EQ(workers_.jobs[1].channel, &b);
    // A refresh of channels leaves the time of the last "Refresh All" alone.
    EXPECT_TRUE(controller_.GetLastRefreshAll().IsNone());
}

// The loader's busy state and which channel it holds, and whether a refresh should clear the
// headlines and abort the loader.
struct LoaderCase {
    const char* name;
    bool busy;
    bool holdsRefreshed; // the loader holds the refreshed channel
    bool holdsOther;
    bool cleared;
};

void PrintTo(const LoaderCase& row, std::ostream* out) {
    *out << row.name;
}

class RefreshLoaderTest : public FeedControllerTest, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(RefreshLoaderTest, TheHeadlinesAreDroppedWhenTheLoaderMayHoldARefreshedChannel) {
    const LoaderCase& row = GetParam();
    RssChannelObject& refreshed = AddChannel(tech_, u"A");
    RssChannelObject& other = AddChannel(tech_, u"B");
    workers_.loaderBusy = row.busy;
    workers_.loaded = row.holdsRefreshed ? &refreshed : row.holdsOther ? &other : nullptr;
    controller_.RefreshNode(*refreshed.GetTreeNode());
    EXPECT_EQ(workers_.aborts, row.cleared ? 1 : 0);
    EXPECT_EQ(observer_.Has("empty headlines"), row.cleared);
    EXPECT_EQ(workers_.jobs.size(), 1u);
}

// Refreshing one channel aborts the loader only while it is loading or holds that same channel.
// The job is submitted in every case.
INSTANTIATE_TEST_SUITE_P(Loader, RefreshLoaderTest,
                         ::testing::Values(LoaderCase{"Idle", false, false, false, false},
                                           LoaderCase{"HoldsAnother", false, false, true, false},
                                           LoaderCase{"HoldsTheRefreshedChannel", false, true, false, true},
                                           LoaderCase{"Loading", true, false, false, true}),
                         NameOfCase());

// The channel's flags, and how much the news folder's unread total should lose when it is
// unsubscribed.
struct SubscriptionCase {
    const char* name;
    uint32_t flags;
    uint32_t unreadLeaving; // what the news folder's unread total loses on unsubscribing
};

void PrintTo(const SubscriptionCase& row, std::ostream* out) {
    *out << row.name;
}

class SubscriptionTest : public FeedControllerTest, public ::testing::WithParamInterface<SubscriptionCase> {};

TEST_P(SubscriptionTest, UnsubscribingTakesTheChannelOutOfTheTotalsAndSwitchingOnPutsItBack) {
    const SubscriptionCase& row = GetParam();
    AddChannel(tech_, u"Other", kOn, 2);
    // A has 5 stories with 1 read, so it brings 4 unread when counted. When it starts as
    // kNotCounted it brings none, which is why it loses 0.
    RssChannelObject& channel = AddChannel(tech_, u"A", row.flags, 5, 1);
    const uint32_t channelsBefore = ChannelTotal(news_);
    const uint32_t unreadBefore = UnreadTotal(news_);

    controller_.Unsubscribe(channel);
    EXPECT_FALSE(channel.HasFlag(kOn));
    EXPECT_EQ(ChannelTotal(news_), channelsBefore - 1);
    EXPECT_EQ(UnreadTotal(news_), unreadBefore - row.unreadLeaving);
    EXPECT_EQ(UnreadTotal(store_.GetRoot()), unreadBefore - row.unreadLeaving);
    // A second unsubscribe changes nothing.
    controller_.Unsubscribe(channel);
    EXPECT_EQ(ChannelTotal(news_), channelsBefore - 1);

    // Two SwitchOn calls restore the totals only once, which mirrors the repeated Unsubscribe
    // above.
    controller_.SwitchOn(channel);
    controller_.SwitchOn(channel);
    EXPECT_TRUE(channel.HasFlag(kOn));
    EXPECT_EQ(ChannelTotal(news_), channelsBefore);
    EXPECT_EQ(UnreadTotal(news_), unreadBefore);
}

INSTANTIATE_TEST_SUITE_P(Channels, SubscriptionTest,
                         ::testing::Values(SubscriptionCase{"Counted", kOn, 4},
                                           SubscriptionCase{"NotCounted", kOn | ObjectFlags::kNotCounted, 0}),
                         NameOfCase());

// The controller over the request system itself, which queues jobs before it is started.
TEST(FeedControllerOverRequestSystemTest, AChannelQueuedTwiceStaysQueuedOnce) {
    TemporaryDirectory home;
    Settings settings(home.Path());
    RequestServices services;
    RequestSystem requests(settings, services);
    // The real request system takes the place of the fake workers.
    RequestSystemWorkers workers(requests, nullptr);
    RssChannelStore store;
    store.BuildDefaultSkeleton();
    auto added = std::make_unique<RssChannelObject>(u"A", u"http://127.0.0.1:1/feed.xml");
    added->SetFlags(ObjectFlags::kSwitchedOn);
    RssChannelObject& channel = store.AddChannel(*store.FindReservedFolder(u"~!NEWS"), std::move(added));
    InertWindow window;
    RecordingObserver observer;
    FeedController controller(store, settings, workers, window, observer);

    EXPECT_EQ(controller.RefreshAll(), 1u);
    EXPECT_EQ(requests.PendingCount(), 1u);
    // Queued already by its flags: not submitted again.
    EXPECT_EQ(controller.RefreshAll(), 0u);
    EXPECT_EQ(requests.PendingCount(), 1u);
    // Submitted again all the same, the request system answers that it holds the job already.
    channel.SetFlags(ObjectFlags::kSwitchedOn);
    EXPECT_EQ(controller.RefreshAll(), 0u);
    EXPECT_EQ(requests.PendingCount(), 1u);
    EXPECT_EQ(channel.GetFlags(), ObjectFlags::kSwitchedOn | ObjectFlags::kQueued);
    EXPECT_EQ(controller.GetProgressMaximum(), 1u);
}

} // namespace quillan::test
