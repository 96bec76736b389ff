/*
 * Feeds the controller its window messages through HandleMessage and checks the effects on channel
 * flags, read marks, folder totals and the calls the recording observer sees. The groups cover
 * fetch status codes, parsed feed results, title handling, directory and feed-id notices, the
 * folder path query and loader status. The fake workers count one pending job for each channel
 * RefreshAll queues, so the idle-worker tests lower `pending` by hand to end a refresh.
 */
#include "FeedControllerFixture.h"
#include "refresh/FeedMessages.h"

namespace quillan::test {

namespace {

constexpr uint32_t kOn = ObjectFlags::kSwitchedOn;

// One status code applied to a channel: its flags and story count before, and the flags expected
// after.
struct StatusCase {
    const char* name;
    uint32_t flags;
    uint32_t stories;
    uint32_t code;
    uint32_t flagsAfter;
};

void PrintTo(const StatusCase& row, std::ostream* out) {
    *out << row.name;
}

class FeedStatusFlagsTest : public FeedControllerTest, public ::testing::WithParamInterface<StatusCase> {};

} // namespace

TEST_P(FeedStatusFlagsTest, EachCodeSetsTheChannelsState) {
    const StatusCase& row = GetParam();
    RssChannelObject& channel = AddChannel(tech_, u"A", row.flags, row.stories);
    // Send puts the status code in wParam and the channel pointer in lParam.
    Send(FeedMessage::kFeedStatus, row.code, &channel);
    EXPECT_EQ(channel.GetFlags(), row.flagsAfter);
    // Whatever the code, handling it finishes with a redraw of the channel list.
    EXPECT_EQ(observer_.calls.back(), "redraw channels");
}

// kFetched clears kFetching and marks the channel kNotCounted only when it has no stories. kFailed
// marks it kNotCounted even with stories. kQueued replaces kNotCounted with kQueued.
INSTANTIATE_TEST_SUITE_P(Codes, FeedStatusFlagsTest,
                         ::testing::Values(StatusCase{"Fetching", kOn | ObjectFlags::kQueued, 2,
                                                      FeedStatus::kFetching, kOn | ObjectFlags::kFetching},
                                           StatusCase{"Queued", kOn | ObjectFlags::kNotCounted, 0,
                                                      FeedStatus::kQueued, kOn | ObjectFlags::kQueued},
                                           StatusCase{"FetchedWithStories", kOn | ObjectFlags::kFetching, 2,
                                                      FeedStatus::kFetched, kOn},
                                           StatusCase{"FetchedEmpty", kOn | ObjectFlags::kFetching, 0,
                                                      FeedStatus::kFetched, kOn | ObjectFlags::kNotCounted},
                                           StatusCase{"Failed", kOn | ObjectFlags::kFetching, 2,
                                                      FeedStatus::kFailed, kOn | ObjectFlags::kNotCounted}),
                         NameOfCase());

TEST_F(FeedControllerTest, AFetchedChannelGetsTheFetchTimeAndAdvancesTheProgress) {
    RssChannelObject& channel = AddChannel(tech_, u"A", kOn, 2);
    controller_.RefreshAll();
    // The clock moves on after the refresh started, so the check below shows that the fetch time
    // is taken when kFetched arrives.
    now_ = now_ + TimeSpan(90);
    Send(FeedMessage::kFeedStatus, FeedStatus::kFetching, &channel);
    Send(FeedMessage::kFeedStatus, FeedStatus::kFetched, &channel);
    EXPECT_EQ(channel.GetFetchTime(), now_);
    EXPECT_EQ(controller_.GetProgressPosition(), 1u);
    EXPECT_TRUE(observer_.Has("progress 1/1"));
    EXPECT_TRUE(observer_.Has("fetched A"));
}

TEST_F(FeedControllerTest, AFailedFetchLeavesNoUnreadStoriesAndLowersTheFolderTotals) {
    RssChannelObject& other = AddChannel(tech_, u"Other", kOn, 2);
    // AddChannel counts unread stories when it adds a channel: Other gives 2 and A gives 5 - 2 =
    // 3, for 5 in all.
    RssChannelObject& channel = AddChannel(tech_, u"A", kOn, 5, 2);
    ASSERT_EQ(UnreadTotal(tech_), 5u);
    controller_.RefreshAll();
    Send(FeedMessage::kFeedStatus, FeedStatus::kFailed, &channel);

    EXPECT_EQ(channel.GetUnread(), 0u);
    EXPECT_EQ(channel.GetItemStates().GetBitCount(), 0u);
    EXPECT_EQ(channel.GetFlags(), kOn | ObjectFlags::kNotCounted);
    // The loss of A's 3 unread reaches every ancestor up to the root. The channel totals stay at
    // 2, so a failed channel still counts as a channel.
    for (const RssTreeNode* folder : {tech_, news_, static_cast<RssTreeNode*>(store_.GetRoot())}) {
        EXPECT_EQ(UnreadTotal(folder), 2u);
        EXPECT_EQ(ChannelTotal(folder), 2u);
    }
    EXPECT_TRUE(observer_.Has("failed A"));
    // A failure moves the refresh progress on, just as a fetch does.
    EXPECT_EQ(controller_.GetProgressPosition(), 1u);

    // A channel whose content did not count leaves the totals alone when it fails again.
    Send(FeedMessage::kFeedStatus, FeedStatus::kFailed, &channel);
    EXPECT_EQ(UnreadTotal(tech_), 2u);
    EXPECT_EQ(other.GetUnread(), 2u);
}

// The not-set-up error is told only once until RefreshAll queues channels again. Each message
// still redraws the channel list, which gives 2 redraws for 2 messages.
TEST_F(FeedControllerTest, AConnectionThatWasNotSetUpIsToldOnceUntilChannelsAreQueuedAgain) {
    AddChannel(tech_, u"A");
    Send(FeedMessage::kFeedStatus, FeedStatus::kConnectionNotSetUp, nullptr);
    Send(FeedMessage::kFeedStatus, FeedStatus::kConnectionNotSetUp, nullptr);
    EXPECT_EQ(observer_.Count("error 6"), 1u);
    EXPECT_EQ(observer_.Count("redraw channels"), 2u);

    controller_.RefreshAll();
    Send(FeedMessage::kFeedStatus, FeedStatus::kConnectionNotSetUp, nullptr);
    Send(FeedMessage::kFeedStatus, FeedStatus::kConnectionNotSetUp, nullptr);
    EXPECT_EQ(observer_.Count("error 6"), 2u);
}

// A network error is reported on every message and uses a different text id from the not-set-up
// error.
TEST_F(FeedControllerTest, ANetworkErrorIsToldEveryTime) {
    for (int time = 0; time < 3; ++time) {
        Send(FeedMessage::kFeedStatus, FeedStatus::kNetworkError, nullptr);
    }
    EXPECT_EQ(observer_.Count("error 7"), 3u);
    EXPECT_EQ(observer_.Count("error 6"), 0u);
}

// After RefreshAll the fake workers report 1 pending job, so an idle notice has to leave the
// refresh and the due update check untouched.
TEST_F(FeedControllerTest, AnIdleWorkerWithJobsLeftChangesNothing) {
    AddChannel(tech_, u"A");
    controller_.SetUpdateCheckDue(true);
    controller_.RefreshAll();
    observer_.calls.clear();
    Send(FeedMessage::kFeedStatus, FeedStatus::kWorkerIdle, nullptr);
    EXPECT_TRUE(observer_.calls.empty());
    EXPECT_TRUE(controller_.IsRefreshing());
    EXPECT_TRUE(controller_.IsUpdateCheckDue());
}

TEST_F(FeedControllerTest, AnIdleWorkerWithNothingLeftEndsTheRefresh) {
    RssChannelObject& channel = AddChannel(tech_, u"A");
    controller_.SetUpdateCheckDue(true);
    controller_.RefreshAll();
    Send(FeedMessage::kFeedStatus, FeedStatus::kFetched, &channel);
    // With nothing pending the idle notice ends the refresh. It clears the busy marks of views 2,
    // 1 and 0, resets the progress to 0/0, redraws, and starts the due update check.
    workers_.pending = 0;
    observer_.calls.clear();
    Send(FeedMessage::kFeedStatus, FeedStatus::kWorkerIdle, nullptr);
    const std::vector<std::string> expected{"busy 2 off",   "busy 1 off",      "busy 0 off",
                                            "progress 0/0", "redraw channels", "update check"};
    EXPECT_EQ(observer_.calls, expected);
    EXPECT_FALSE(controller_.IsRefreshing());
    EXPECT_EQ(controller_.GetProgressMaximum(), 0u);
    // The update check starts once.
    observer_.calls.clear();
    Send(FeedMessage::kFeedStatus, FeedStatus::kWorkerIdle, nullptr);
    EXPECT_FALSE(observer_.Has("update check"));
}

namespace {

// A channel with 4 stories, the first and the third read, and the timestamp 1000.
class FeedParsedTest : public FeedControllerTest {
protected:
    // Other adds 3 unread and A adds 4. MarkRead then lowers the count twice, leaving 3 + 2 = 5 in
    // Tech.
    void SetUp() override {
        AddChannel(tech_, u"Other", kOn, 3);
        channel_ = &AddChannel(tech_, u"A", kOn | ObjectFlags::kFetching, 4);
        MarkRead(0);
        MarkRead(2);
        channel_->SetTimestamp(Timestamp(1000));
        ASSERT_EQ(UnreadTotal(tech_), 5u);
    }
    void MarkRead(uint32_t index) {
        channel_->MarkItemRead(index);
        // AddChannel counted A's stories as unread when it added them, so each later read mark has
        // to lower the ancestors' unread totals by one.
        store_.AdjustAncestorCounts(*channel_, 0, -1);
    }
    // The result goes by address in wParam and the channel in lParam, and the controller writes
    // `unchanged` back into the result.
    intptr_t Parsed(FeedResult& result) {
        return Send(FeedMessage::kFeedParsed, reinterpret_cast<uintptr_t>(&result), channel_);
    }
    // Renders the read bits as a string, one character per story: 'r' for read and '-' for unread.
    // A's start state reads "r-r-".
    std::string ReadMarks() const {
        std::string marks;
        for (uint32_t index = 0; index < channel_->GetItemStates().GetBitCount(); ++index) {
            marks += channel_->GetItemStates().TestBit(index) ? 'r' : '-';
        }
        return marks;
    }

    RssChannelObject* channel_ = nullptr;
};

} // namespace

// The same timestamp and story count as stored (1000 and 4) count as an unchanged feed.
TEST_F(FeedParsedTest, AnUnchangedFeedLeavesTheReadMarksAlone) {
    FeedResult result{Timestamp(1000), 4};
    Parsed(result);
    EXPECT_TRUE(result.unchanged);
    EXPECT_EQ(ReadMarks(), "r-r-");
    EXPECT_EQ(channel_->GetUnread(), 2u);
    EXPECT_EQ(UnreadTotal(tech_), 5u);
}

// A change in either the timestamp or the count is enough. With no previous-position list every
// story starts unread, so Tech holds 3 + 5 = 8 for the second result.
TEST_F(FeedParsedTest, ANewTimestampOrCountIsAChangedFeed) {
    for (const FeedResult& changed : {FeedResult{Timestamp(1001), 4}, FeedResult{Timestamp(1000), 5}}) {
        FeedResult result = changed;
        Parsed(result);
        EXPECT_FALSE(result.unchanged);
        EXPECT_EQ(channel_->GetItemStates().GetBitCount(), result.count);
        EXPECT_EQ(channel_->GetTimestamp(), result.timestamp);
        // Without the old positions of the stories, all are unread.
        EXPECT_EQ(channel_->GetUnread(), result.count);
        EXPECT_EQ(UnreadTotal(tech_), 3 + result.count);
        EXPECT_EQ(UnreadTotal(store_.GetRoot()), 3 + result.count);
        EXPECT_TRUE(observer_.Has("redraw home"));
    }
}

namespace {

// `previous` gives, for each story of the new feed, its index in the old feed or kNoPreviousStory.
// `marks` and `unread` are the expected outcome.
struct CarryCase {
    const char* name;
    PreviousStoryIndexes previous;
    uint32_t count;
    const char* marks;
    uint32_t unread;
};

void PrintTo(const CarryCase& row, std::ostream* out) {
    *out << row.name;
}

class FeedParsedCarryTest : public FeedParsedTest, public ::testing::WithParamInterface<CarryCase> {};

constexpr uint32_t kNew = kNoPreviousStory;

} // namespace

TEST_P(FeedParsedCarryTest, ReadMarksFollowTheirStoriesIntoTheNewFeed) {
    const CarryCase& row = GetParam();
    // No title, and the previous-position list is taken from the row.
    FeedResult result{Timestamp(2000), row.count, nullptr, false, &row.previous};
    Parsed(result);
    EXPECT_FALSE(result.unchanged);
    EXPECT_EQ(ReadMarks(), row.marks);
    EXPECT_EQ(channel_->GetUnread(), row.unread);
    EXPECT_EQ(UnreadTotal(tech_), 3 + row.unread);
    EXPECT_EQ(UnreadTotal(news_), 3 + row.unread);
}

// The old marks are "r-r-". In NewStoriesOnTop, new stories 2 to 5 map to old 0 to 3, which gives
// "--r-r-" with 4 unread. In AnIndexPastTheOldFeedNamesNoStory, old index 9 lies past the 4 old
// stories, so that story is unread: "r-r" with 1 unread.
INSTANTIATE_TEST_SUITE_P(Feeds, FeedParsedCarryTest,
                         ::testing::Values(
                             // Two new stories on top: the old ones moved down by two.
                             CarryCase{"NewStoriesOnTop", {kNew, kNew, 0, 1, 2, 3}, 6, "--r-r-", 4},
                             // The oldest stories fell off the end.
                             CarryCase{"OldStoriesDropped", {kNew, 0, 1}, 3, "-r-", 2},
                             CarryCase{"AllNew", {kNew, kNew}, 2, "--", 2},
                             CarryCase{"AnIndexPastTheOldFeedNamesNoStory", {0, 9, 2}, 3, "r-r", 1},
                             // Fewer positions than stories: the rest are unread.
                             CarryCase{"ShortList", {2}, 3, "r--", 2}),
                         NameOfCase());

// The failure takes A's 2 unread out of Tech, leaving 3. The parse then counts A again with 6
// unread new stories, 3 + 6 = 9, and clears kNotCounted.
TEST_F(FeedParsedTest, AChannelWhoseContentDidNotCountIsCountedWithItsNewStories) {
    Send(FeedMessage::kFeedStatus, FeedStatus::kFailed, channel_);
    ASSERT_EQ(UnreadTotal(tech_), 3u);
    FeedResult result{Timestamp(3000), 6};
    Parsed(result);
    EXPECT_FALSE(channel_->HasFlag(ObjectFlags::kNotCounted));
    EXPECT_EQ(UnreadTotal(tech_), 9u);
    // The totals follow it on the next failure too.
    Send(FeedMessage::kFeedStatus, FeedStatus::kFailed, channel_);
    EXPECT_EQ(UnreadTotal(tech_), 3u);
}

namespace {

// A feed title together with whether the channel counts as a weather link and whether the guide is
// available, plus the expected name and description afterwards.
struct TitleCase {
    const char* name;
    std::u16string title;
    bool weatherLink;
    bool guideAvailable;
    std::u16string nameAfter;
    std::u16string descAfter;
};

void PrintTo(const TitleCase& row, std::ostream* out) {
    *out << row.name;
}

class FeedParsedTitleTest : public FeedParsedTest, public ::testing::WithParamInterface<TitleCase> {};

} // namespace

TEST_P(FeedParsedTitleTest, TheTitleNamesTheChannelOrDescribesAWeatherChannel) {
    const TitleCase& row = GetParam();
    // Every channel URL made by AddChannel starts with this prefix, so the test answers the row's
    // weatherLink.
    controller_.SetWeatherLinkTest([&](std::u16string_view link) {
        return row.weatherLink && link.starts_with(u"http://example.test/");
    });
    observer_.guideAvailable = row.guideAvailable;
    channel_->SetDesc(u"Old description");
    FeedResult result{Timestamp(2000), 4, &row.title};
    Parsed(result);
    EXPECT_EQ(channel_->GetName(), row.nameAfter);
    EXPECT_EQ(channel_->GetDesc(), row.descAfter);
}

// A non-empty title renames the channel, and an empty one keeps the name. A weather channel
// without the guide takes the title as its description instead. With the guide available, the
// title changes neither the name nor the description.
INSTANTIATE_TEST_SUITE_P(
    Titles, FeedParsedTitleTest,
    ::testing::Values(TitleCase{"NewTitle", u"Renamed", false, false, u"Renamed", u"Old description"},
                      TitleCase{"EmptyTitle", u"", false, false, u"A", u"Old description"},
                      TitleCase{"WeatherBeforeTheGuide", u"Springfield", true, false, u"A", u"Springfield"},
                      TitleCase{"WeatherWithTheGuide", u"Springfield", true, true, u"A", u"Old description"}),
    NameOfCase());

TEST_F(FeedParsedTest, AFeedWithoutATitleKeepsTheName) {
    FeedResult result{Timestamp(2000), 4};
    Parsed(result);
    EXPECT_EQ(channel_->GetName(), u"A");
}

TEST_F(FeedControllerTest, ADirectoryNoticeGivesTheChannelItsNumber) {
    RssChannelObject& channel = AddChannel(tech_, u"A");
    ChannelDirectoryNotice notice{&channel, 42};
    // The notice travels by address in wParam, and it names its own channel.
    Send(FeedMessage::kChannelDirectory, reinterpret_cast<uintptr_t>(&notice), nullptr);
    EXPECT_EQ(channel.GetId(), 42u);
}

TEST_F(FeedControllerTest, APostRankFeedIdIsStoredInTheChannel) {
    RssChannelObject& channel = AddChannel(tech_, u"A");
    const uint64_t feedId = 0x1234'5678'9abcull;
    // The 64-bit feed id is passed by address in wParam.
    Send(FeedMessage::kPostRankFeedId, reinterpret_cast<uintptr_t>(&feedId), &channel);
    EXPECT_EQ(channel.GetAideRssFid(), feedId);
}

TEST_F(FeedControllerTest, MediaProgressIsHeldInTheChannelsTotals) {
    RssChannelObject& channel = AddChannel(tech_, u"A");
    // The wParam value becomes the channel's own channel total, and its unread total is left at 0.
    Send(FeedMessage::kMediaProgress, 37, &channel);
    EXPECT_EQ(channel.GetChannelTotal(), 37u);
    EXPECT_EQ(channel.GetUnreadTotal(), 0u);
}

TEST_F(FeedControllerTest, TheFolderPathListsTheFoldersAboveUpToTheRoot) {
    RssChannelObject& channel = AddChannel(tech_, u"A");
    store_.GetRoot()->GetObject().SetName(u"Root");
    std::vector<std::u16string> path{u"kept"};
    // The call appends to what the vector already holds, walking from the parent folder up to the
    // root, and returns 1.
    EXPECT_EQ(Send(FeedMessage::kGetFolderPath, reinterpret_cast<uintptr_t>(&path), &channel), 1);
    const std::vector<std::u16string> expected{u"kept", u"Tech", u"~!NEWS", u"Root"};
    EXPECT_EQ(path, expected);

    std::vector<std::u16string> folderPath;
    // When asked about a folder, only the folders above it are listed.
    Send(FeedMessage::kGetFolderPath, reinterpret_cast<uintptr_t>(&folderPath), &news_->GetObject());
    EXPECT_EQ(folderPath, std::vector<std::u16string>{u"Root"});
}

TEST_F(FeedControllerTest, TheLoaderStartingAndEndingMarksTheHeadlineView) {
    RssChannelObject& channel = AddChannel(tech_, u"A", kOn, 2);
    Send(FeedMessage::kLoadStatus, LoadStatus::kStarted, &channel);
    Send(FeedMessage::kLoadProgress, 17, &channel);
    Send(FeedMessage::kLoadStatus, LoadStatus::kDone, &channel);
    // kStarted marks view 3 busy and resets the loading count. kLoadProgress reports the record
    // count. kDone clears the busy mark, has the observer take the loaded channel and resets the
    // count again. The unread count is not touched.
    const std::vector<std::string> expected{"busy 3 on",  "loading 0",   "redraw frame", "loading 17",
                                            "busy 3 off", "take loaded", "loading 0",    "redraw frame"};
    EXPECT_EQ(observer_.calls, expected);
    EXPECT_EQ(channel.GetUnread(), 2u);
}

TEST_F(FeedControllerTest, AFailedLoadDropsTheChannelsContentAndLeavesTheHeadlineView) {
    RssChannelObject& channel = AddChannel(tech_, u"A", kOn | ObjectFlags::kQueued, 4);
    observer_.currentView = FeedView::Headline;
    Send(FeedMessage::kLoadStatus, LoadStatus::kFailed, &channel);
    EXPECT_EQ(channel.GetUnread(), 0u);
    EXPECT_EQ(channel.GetItemStates().GetBitCount(), 0u);
    // Its place in the refresh queue stays.
    EXPECT_EQ(channel.GetFlags(), kOn | ObjectFlags::kQueued | ObjectFlags::kNotCounted);
    // A's 4 unread leave the news folder, and with no other channel its total falls to 0.
    EXPECT_EQ(UnreadTotal(news_), 0u);
    // The content drop is redrawn first. Because the headline view is current, the view then
    // returns to the channel list.
    const std::vector<std::string> expected{"redraw home",     "redraw channels", "busy 3 off",
                                            "empty headlines", "show channels",   "loading 0",
                                            "redraw frame"};
    EXPECT_EQ(observer_.calls, expected);
}

// With no channel and the story view current, the headline list is still emptied, but the view
// stays and the home list is not redrawn.
TEST_F(FeedControllerTest, AFailedLoadOutsideTheHeadlineViewStaysInTheView) {
    observer_.currentView = FeedView::Story;
    Send(FeedMessage::kLoadStatus, LoadStatus::kFailed, nullptr);
    EXPECT_FALSE(observer_.Has("show channels"));
    EXPECT_FALSE(observer_.Has("redraw home"));
    EXPECT_TRUE(observer_.Has("empty headlines"));
}

// Numbers 2025 to 2030 and 3025 to 3026 are handled. Their neighbours are refused, return 0 and
// reach no observer.
TEST_F(FeedControllerTest, OnlyTheFeedMessagesAreHandled) {
    for (const uint32_t number : {2025u, 2026u, 2027u, 2028u, 2029u, 2030u, 3025u, 3026u}) {
        EXPECT_TRUE(FeedController::HandlesMessage(number)) << number;
    }
    for (const uint32_t number : {0u, 2024u, 2031u, 3024u, 3027u, 6024u, 10024u}) {
        EXPECT_FALSE(FeedController::HandlesMessage(number)) << number;
        EXPECT_EQ(Send(number, 1, nullptr), 0);
    }
    EXPECT_TRUE(observer_.calls.empty());
}

} // namespace quillan::test
