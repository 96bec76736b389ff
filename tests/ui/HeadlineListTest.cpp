/*
 * Tests the headline list, which shows a channel's stories in date groups and lets the user
 * filter, sort, collapse and draw them. Each test fills a HeadlineTree with stories from MakeStory
 * and hands it to a HeadlineList together with a channel; the channel's read marks feed the
 * groups' unread counts. The tests then wait for the list's background builder before reading any
 * rows. RecordingListener stands in for the program: it records selections, opened stories and
 * read marks, and applies those marks to the channel. A fixed clock and a UTC time zone tie
 * grouping and time texts to kNow, and SingleStory draws one story row so that tests can count its
 * pixels.
 */
#include "ui/HeadlineList.h"

#include "FakeHost.h"
#include "FrameFixture.h"
#include "config/Settings.h"
#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"
#include "model/RssEnclosureObject.h"
#include "model/RssNewsObject.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"
#include "ui/HeadlineListListener.h"
#include "ui/KeyEvent.h"
#include "ui/PointerEvent.h"

#include <QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quillan {
namespace {

// 2008-02-06, a Wednesday, 15:00 UTC: "now" for every list here.
constexpr uint32_t kNow = 1202310000;

// One test story. itemIndex is the position whose read mark the channel keeps. An empty rank gives
// a story that sorts after the ranked ones when ordering by rank, as Unranked shows below.
struct StoryFixture {
    std::u16string title;
    uint32_t date;
    int32_t itemIndex;
    std::u16string description = {};
    std::u16string rank = {};
};

// The link is a fixed prefix plus the title, so each title gets its own link. The date, feed
// position and rank text are copied straight from the fixture.
std::unique_ptr<RssNewsObject> MakeStory(const StoryFixture& fixture) {
    auto story = std::make_unique<RssNewsObject>(fixture.title, u"http://example.com/" + fixture.title,
                                                 fixture.description);
    story->SetDate(Timestamp(fixture.date));
    story->SetItemIndex(fixture.itemIndex);
    story->SetPostRankText(fixture.rank);
    return story;
}

// Today: Harbour opens (12:30), Market news (06:00), Council vote (00:05, read); Yesterday: Weather
// warning (23:59), Ferry delayed (08:00, read); Really old: Old archive (1/5/2008).
std::unique_ptr<HeadlineTree> MakeWeekTree() {
    // Stories go into their group by date, so the order of the add calls does not set the row
    // order. Council vote is added before Market news, yet it is listed first.
    auto tree = std::make_unique<HeadlineTree>();
    const auto add = [&tree](size_t group, const StoryFixture& fixture) {
        tree->GetGroup(group).InsertByDate(MakeStory(fixture));
    };
    // The groups take positions 0 to 2, which are the group numbers the add calls below use.
    tree->InsertGroup(0, HeadlineTree::kToday);
    tree->InsertGroup(1, HeadlineTree::kYesterday);
    tree->InsertGroup(2, HeadlineTree::kReallyOld);
    // Dates are offsets from kNow: 1202301000 is kNow minus 9000 seconds, 2.5 hours before 15:00,
    // which is the 12:30 named above.
    add(0, {u"Harbour opens", 1202301000, 0, u"The harbour opens at noon."});
    add(0, {u"Council vote", 1202256300, 1, u"A late vote on the budget."});
    add(0, {u"Market news", 1202277600, 2, u"Prices rose."});
    add(1, {u"Weather warning", 1202255940, 3, u"Storms from the west."});
    add(1, {u"Ferry delayed", 1202198400, 4, u"The ferry sails late."});
    add(2, {u"Old archive", 1199527200, 5, u"From the archive."});
    return tree;
}

// Records what the list asked of the program; read marks change on the channel as the window's
// would.
class RecordingListener : public HeadlineListListener {
public:
    void OnStorySelected(RssNewsObject* story) override { selected.push_back(story); }
    void OnOpenStory(RssNewsObject& story) override { opened.push_back(&story); }
    // The mark is applied to the channel before it is recorded, so the list's unread counts change
    // just as a test expects after a mark.
    void SetStoryRead(RssChannelObject& channel, uint32_t itemIndex, bool read) override {
        if (read) {
            channel.MarkItemRead(itemIndex);
        } else {
            channel.MarkItemUnread(itemIndex);
        }
        marks.push_back({itemIndex, read});
    }
    // TheEmptyListSaysWhyItIsEmpty sets searchOpen before it expects the no-matches text.
    bool IsSearchOpen() const override { return searchOpen; }

    struct Mark {
        uint32_t itemIndex;
        bool read;
        // Defaulted equality lets tests compare whole lists of marks with EXPECT_EQ.
        friend bool operator==(const Mark&, const Mark&) = default;
    };
    std::vector<RssNewsObject*> selected;
    std::vector<RssNewsObject*> opened;
    std::vector<Mark> marks;
    bool searchOpen = false;
};

// Lets the builder finish; the limit only keeps a broken build from hanging the test run.
void WaitForRows(HeadlineList& list) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (list.HasBackgroundWork() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // If work is still running after 30 seconds, this fails the test instead of letting it read
    // half-built rows.
    ASSERT_FALSE(list.HasBackgroundWork());
    // Tick runs once the builder is done, before any test reads rows.
    list.Tick();
}

// The rows as text: a group row as "#" and its text, a story row as its title.
std::vector<std::u16string> RowTexts(const HeadlineList& list) {
    std::vector<std::u16string> texts;
    for (int index = 0; index < list.GetItemCount(); ++index) {
        const HeadlineRow row = list.GetRow(index);
        // A group row's text carries its unread count, as in "#Today (2)". GetName is read only
        // for story rows, whose story pointer is set.
        texts.push_back(row.IsGroup() ? u"#" + list.GetRowItem(index).GetGroupText() : row.story->GetName());
    }
    return texts;
}

class HeadlineListTest : public testing::Test {
protected:
    void SetUp() override {
        // Six read marks, one for each itemIndex 0 to 5 of the week tree. Items 1 (Council vote)
        // and 4 (Ferry delayed) start read, which leaves Today with 2 unread of 3 and Yesterday
        // with 1 of 2.
        channel.SetItemCount(6);
        channel.MarkItemRead(1);
        channel.MarkItemRead(4);
        // A fixed clock keeps the Today and Yesterday groups and the time texts the same on every
        // run.
        list.SetClock([] { return Timestamp(kNow); });
        list.SetListener(&program);
        // The window is 240 by 320 pixels; if creation fails, the test stops in SetUp.
        ASSERT_TRUE(list.Create(&host, nullptr, 240, 320));
        list.SetActive(true);
    }

    void Show(HeadlineTree& container) {
        // SetChannel starts a background build, so Show waits for its rows.
        list.SetChannel(&channel, &container);
        WaitForRows(list);
    }

    int FindRow(std::u16string_view title) const {
        // Group rows have no story, so GetStory is null for them and only story rows can match. A
        // result of -1 means the title is not shown.
        for (int index = 0; index < list.GetItemCount(); ++index) {
            if (const RssNewsObject* story = list.GetStory(index);
                story != nullptr && story->GetName() == title) {
                return index;
            }
        }
        return -1;
    }

    // Declared first, so the UTC zone is in place before the other members are built and stays
    // until they are gone.
    test::ScopedTimeZone zone{"UTC"};
    test::FakeHost host;
    RssChannelObject channel{u"Local news", u"http://example.com/feed"};
    std::unique_ptr<HeadlineTree> tree = MakeWeekTree();
    RecordingListener program;
    // Declared last, so the list is destroyed before the tree and channel it points at.
    HeadlineList list;
};

// With no order command the stories run oldest first inside each group: Council vote at 00:05,
// Market news at 06:00, Harbour opens at 12:30.
TEST_F(HeadlineListTest, GroupsComeInCodeOrderWithTheirUnreadCountsAndTheirStoriesByDate) {
    Show(*tree);
    EXPECT_EQ(RowTexts(list),
              (std::vector<std::u16string>{u"#Today (2)", u"Council vote", u"Market news", u"Harbour opens",
                                           u"#Yesterday (1)", u"Ferry delayed", u"Weather warning",
                                           u"#Really old (1)", u"Old archive"}));
    // The first row is selected and shown first; a group row hands no story to the Story view.
    EXPECT_EQ(list.GetCurrent(), 0);
    EXPECT_EQ(list.GetTop(), 0);
    ASSERT_FALSE(program.selected.empty());
    // Row 0 is the Today group row, so the last selection passed to the listener is null.
    EXPECT_EQ(program.selected.back(), nullptr);
}

TEST_F(HeadlineListTest, TheSearchTextFiltersTitlesAndTextsPlainOrWithWildcards) {
    Show(*tree);
    struct Case {
        std::u16string text;
        std::vector<std::u16string> rows;
    };
    // Matching ignores case and also looks at the description: "storms" finds Weather warning only
    // through "Storms from the west." Group rows stay, with their full unread counts, even when
    // none of their stories match. "?" stands for one character, "[mh]" for either letter and "*"
    // for any run; the empty text brings every row back.
    const Case cases[] = {
        {u"HARB", {u"#Today (2)", u"Harbour opens", u"#Yesterday (1)", u"#Really old (1)"}},
        {u"storms", {u"#Today (2)", u"#Yesterday (1)", u"Weather warning", u"#Really old (1)"}},
        {u"v?te", {u"#Today (2)", u"Council vote", u"#Yesterday (1)", u"#Really old (1)"}},
        {u"[mh]ar*",
         {u"#Today (2)", u"Market news", u"Harbour opens", u"#Yesterday (1)", u"#Really old (1)"}},
        {u"",
         {u"#Today (2)", u"Council vote", u"Market news", u"Harbour opens", u"#Yesterday (1)",
          u"Ferry delayed", u"Weather warning", u"#Really old (1)", u"Old archive"}},
    };
    for (const Case& test : cases) {
        // The second argument is the descending flag and the third is the age limit; both are left
        // off here.
        list.SetQuery(test.text, false, 0);
        WaitForRows(list);
        EXPECT_EQ(RowTexts(list), test.rows) << std::string(test.text.begin(), test.text.end());
    }
}

TEST_F(HeadlineListTest, TheAgeLimitKeepsOnlyYoungEnoughStories) {
    Show(*tree);
    // An age limit of 1 drops Old archive, a month old, but keeps Ferry delayed, which is 111600
    // seconds (31 hours) before kNow.
    list.SetQuery(u"", false, 1);
    WaitForRows(list);
    EXPECT_EQ(FindRow(u"Old archive"), -1);
    EXPECT_NE(FindRow(u"Ferry delayed"), -1);
}

TEST_F(HeadlineListTest, TheOrderModesSortInsideEachGroupAndReversingKeepsTheGroupsInOrder) {
    Show(*tree);
    struct Case {
        uint32_t command;
        bool descending;
        std::vector<std::u16string> rows;
    };
    // The week's channel carries no ranks: by rank it lists the stories as they stand in the feed.
    const Case cases[] = {
        {HeadlineList::kOrderByDateCommand,
         true,
         {u"#Today (2)", u"Harbour opens", u"Market news", u"Council vote", u"#Yesterday (1)",
          u"Weather warning", u"Ferry delayed", u"#Really old (1)", u"Old archive"}},
        {HeadlineList::kOrderByRankCommand,
         false,
         {u"#Today (2)", u"Harbour opens", u"Council vote", u"Market news", u"#Yesterday (1)",
          u"Weather warning", u"Ferry delayed", u"#Really old (1)", u"Old archive"}},
        {HeadlineList::kOrderByRankCommand,
         true,
         {u"#Today (2)", u"Market news", u"Council vote", u"Harbour opens", u"#Yesterday (1)",
          u"Ferry delayed", u"Weather warning", u"#Really old (1)", u"Old archive"}},
    };
    // The direction is set before the order command. By date descending puts the newest first. By
    // rank with no ranks keeps feed order, itemIndex 0, 1, 2, and descending turns that into 2, 1,
    // 0. Each case leaves the selection on row 0.
    for (const Case& test : cases) {
        list.SetQuery(u"", test.descending, 0);
        ASSERT_TRUE(list.HandleCommand(test.command));
        WaitForRows(list);
        EXPECT_EQ(RowTexts(list), test.rows) << test.command << " " << test.descending;
        EXPECT_EQ(list.GetCurrent(), 0);
    }
    // CanOrderByRank stays false for a tree without ranks, even after the by-rank command has run.
    EXPECT_FALSE(list.CanOrderByRank());
}

TEST_F(HeadlineListTest, ByRankARankedChannelPutsTheHighestRankFirst) {
    HeadlineTree ranked;
    // Place with false lets the tree pick the group. All four dates fall today, so a single Today
    // group forms; with Council vote (item 1) read, its count is 3 of 4.
    ranked.Place(MakeStory({u"Harbour opens", 1202301000, 0, {}, u"8.5"}), false);
    ranked.Place(MakeStory({u"Council vote", 1202256300, 1, {}, u"3.0"}), false);
    ranked.Place(MakeStory({u"Market news", 1202277600, 2, {}, u"9.1"}), false);
    ranked.Place(MakeStory({u"Unranked", 1202277000, 3}), false);
    ASSERT_TRUE(ranked.IsRanked());
    // Mode 1, set before Show, orders by rank here: 9.1, 8.5, 3.0, then the story with no rank.
    list.SetOrderMode(1);
    Show(ranked);
    EXPECT_TRUE(list.CanOrderByRank());
    EXPECT_EQ(RowTexts(list), (std::vector<std::u16string>{u"#Today (3)", u"Market news", u"Harbour opens",
                                                           u"Council vote", u"Unranked"}));
    // Descending reverses the whole group, the unranked story included.
    list.SetQuery(u"", true, 0);
    WaitForRows(list);
    EXPECT_EQ(RowTexts(list), (std::vector<std::u16string>{u"#Today (3)", u"Unranked", u"Council vote",
                                                           u"Harbour opens", u"Market news"}));
}

TEST_F(HeadlineListTest, ACollapsedGroupShowsOnlyItsRowWithItsUnreadCount) {
    Show(*tree);
    // Row 4 is the Yesterday group row, below Today's group row and its three stories.
    list.SetCurrent(4);
    ASSERT_EQ(RowTexts(list)[4], u"#Yesterday (1)");
    KeyEvent enter(WM_KEYUP, key_code::kEnter);
    // Enter on a group row collapses it, dropping its two stories and leaving 7 rows.
    list.OnKeyUp(enter);
    WaitForRows(list);
    EXPECT_EQ(RowTexts(list),
              (std::vector<std::u16string>{u"#Today (2)", u"Council vote", u"Market news", u"Harbour opens",
                                           u"#Yesterday (1)", u"#Really old (1)", u"Old archive"}));
    // The selection stays on the group, and choosing it again opens it.
    EXPECT_EQ(list.GetCurrent(), 4);
    // Activating the collapsed group brings back all 9 rows.
    EXPECT_TRUE(list.ActivateCurrent());
    WaitForRows(list);
    EXPECT_EQ(list.GetItemCount(), 9);
    EXPECT_EQ(list.GetCurrent(), 4);
}

TEST_F(HeadlineListTest, TheEmptyListSaysWhyItIsEmpty) {
    // Before any channel is set, the text is empty.
    EXPECT_EQ(list.GetEmptyText(), u"");
    HeadlineTree empty;
    Show(empty);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetEmptyText(), u"No items!");
    // While the stories load the busy mark stands in for the text.
    list.SetBusy(true, false);
    EXPECT_EQ(list.GetEmptyText(), u"");
    list.SetBusy(false, false);
    Show(*tree);
    // With the search open and no title or text containing "zebra", the text speaks of matches
    // instead of items.
    program.searchOpen = true;
    list.SetQuery(u"zebra", false, 0);
    WaitForRows(list);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetEmptyText(), u"No matches!");
    // Without a channel there is nothing to explain, so the text is empty again.
    list.SetChannel(nullptr, nullptr);
    EXPECT_EQ(list.GetEmptyText(), u"");
}

TEST_F(HeadlineListTest, StoriesOfThisWeekShowTheirClockTimeAndOlderOnesTheirDate) {
    Show(*tree);
    struct Case {
        std::u16string_view title;
        std::u16string time;
    };
    // Stories from today and yesterday show a 12-hour clock time, and the January story shows
    // month/day/year. Weather warning, at 23:59 the day before, gives "11:59 PM".
    const Case cases[] = {
        {u"Harbour opens", u"12:30 PM"},
        {u"Council vote", u"12:05 AM"},
        {u"Weather warning", u"11:59 PM"},
        {u"Old archive", u"1/5/2008"},
    };
    for (const Case& test : cases) {
        const int row = FindRow(test.title);
        ASSERT_GE(row, 0);
        EXPECT_EQ(list.GetRowItem(row).GetTimeText(), test.time);
    }
}

TEST_F(HeadlineListTest, NextAndPreviousSkipGroupRowsAndMarkTheStoryRead) {
    test::FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    // This list sits in a frame, so the test can see which views the frame offers.
    HeadlineList framed(nullptr, &fixture.frame);
    framed.SetClock([] { return Timestamp(kNow); });
    framed.SetListener(&program);
    ASSERT_TRUE(framed.Create(&host, nullptr, 240, 320));
    // Rows: 0 Today, 1 Council vote, 2 Market news, 3 Harbour opens, 4 Yesterday, 5 Ferry delayed,
    // 6 Weather warning, 7 Really old, 8 Old archive.
    framed.SetChannel(&channel, tree.get());
    WaitForRows(framed);
    // On a group row there is no story to go forward to.
    EXPECT_FALSE(fixture.frame.IsViewAvailable(MainFrame::kStoryView));

    framed.SetCurrent(3); // Harbour opens, the last of today
    EXPECT_TRUE(fixture.frame.IsViewAvailable(MainFrame::kStoryView));
    // Next from row 3 skips group row 4 and lands on Ferry delayed at row 5.
    EXPECT_TRUE(framed.HandleCommand(HeadlineList::kNextStoryCommand));
    EXPECT_EQ(framed.GetCurrent(), 5);
    EXPECT_EQ(program.selected.back(), framed.GetStory(5));
    // The story the Story view is given next is read (Ferry delayed was read already).
    EXPECT_TRUE(framed.SelectPrevious());
    EXPECT_EQ(framed.GetCurrent(), 3);
    // Only Harbour opens (item 0) was unread, so going back to it makes the only mark.
    EXPECT_EQ(program.marks, (std::vector<RecordingListener::Mark>{{0, true}}));

    framed.SetCurrent(8);
    // Row 8 is the last story, so next fails and the selection stays.
    EXPECT_FALSE(framed.SelectNext());
    EXPECT_EQ(framed.GetCurrent(), 8);
    framed.SetCurrent(1);
    // Row 1 is the first story and the row above it is a group, so previous fails.
    EXPECT_FALSE(framed.SelectPrevious());
    EXPECT_EQ(framed.GetCurrent(), 1);
    framed.SetCurrent(4);
    EXPECT_FALSE(fixture.frame.IsViewAvailable(MainFrame::kStoryView));

    // Choosing a story slides the frame to the Story view.
    framed.SetCurrent(2);
    EXPECT_TRUE(framed.ActivateCurrent());
    EXPECT_EQ(fixture.frame.GetCurrentView(), MainFrame::kStoryView);
    // The frame has started its slide to the Story view by the time ActivateCurrent returns.
    EXPECT_TRUE(fixture.frame.IsSliding());
}

TEST_F(HeadlineListTest, ChoosingAStoryOpensItAndMarksItReadWithItsGroupsCount) {
    Show(*tree);
    const int harbour = FindRow(u"Harbour opens");
    list.SetCurrent(harbour);
    EXPECT_EQ(program.selected.back(), list.GetStory(harbour));
    // Kept to show that the row's identity changes once its read state changes.
    const uint32_t identity = list.GetRowItem(harbour).GetIdentity();
    KeyEvent enter(WM_KEYUP, key_code::kEnter);
    list.OnKeyUp(enter);
    EXPECT_TRUE(enter.IsHandled());
    ASSERT_EQ(program.opened.size(), 1u);
    EXPECT_EQ(program.opened[0], list.GetStory(harbour));
    // Harbour opens is item 0 and was unread, so one read mark follows.
    EXPECT_EQ(program.marks, (std::vector<RecordingListener::Mark>{{0, true}}));
    // Today drops from 2 unread to 1.
    EXPECT_EQ(list.GetRowItem(0).GetGroupText(), u"Today (1)");
    EXPECT_NE(list.GetRowItem(harbour).GetIdentity(), identity);

    // The other activations open it too; a story read already is not marked again.
    KeyEvent letter(WM_CHAR, u'D');
    list.OnChar(letter);
    // The middle of the Harbour row, measured from the top shown row: with top 0 and Harbour at
    // row 3, that is 3.5 row heights down.
    const int rowMiddle = (harbour - list.GetTop()) * list.GetRowHeight() + list.GetRowHeight() / 2;
    PointerEvent doubleTap(WM_LBUTTONDBLCLK, Point{60, rowMiddle});
    list.OnDoubleTap(doubleTap);
    EXPECT_EQ(program.opened.size(), 3u);
    // Both further openings find the story already read, so no new mark is made.
    EXPECT_EQ(program.marks.size(), 1u);

    // Toggling the read mark turns it unread again.
    EXPECT_TRUE(list.HandleCommand(HeadlineList::kToggleReadCommand));
    // Toggling clears the read mark, and Today goes back to 2.
    EXPECT_EQ(program.marks.back(), (RecordingListener::Mark{0, false}));
    EXPECT_EQ(list.GetRowItem(0).GetGroupText(), u"Today (2)");
}

TEST_F(HeadlineListTest, SwitchingChannelsWhileALargeBuildRunsLeavesTheOldContainerAlone) {
    // Twenty thousand stories make the background build long enough for the switch below to land
    // while it runs.
    constexpr int kStories = 20000;
    const auto makeLarge = [](std::u16string prefix) {
        auto large = std::make_unique<HeadlineTree>();
        large->InsertGroup(0, HeadlineTree::kToday);
        for (int index = 0; index < kStories; ++index) {
            // Stories go in by position, not by date. Each title is the prefix plus a letter from
            // a to z, and dates count down one second per story from kNow. The oldest is 19999
            // seconds, about 5.6 hours, back, so every story falls today.
            large->GetGroup(0).InsertItem(size_t(index),
                                          MakeStory({prefix + std::u16string(1, char16_t(u'a' + index % 26)),
                                                     uint32_t(kNow - index), index}));
        }
        return large;
    };
    std::atomic<int> started{0};
    // An atomic counter, since the test thread polls it while a build runs.
    list.SetBuildObserver([&started] { ++started; });
    RssChannelObject other{u"Other", u"http://example.com/other"};
    other.SetItemCount(kStories);
    std::unique_ptr<HeadlineTree> second = makeLarge(u"second ");
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<HeadlineTree> first = makeLarge(u"first ");
        // The channel's read marks are sized to the large tree's stories.
        channel.SetItemCount(kStories);
        const int before = started.load();
        list.SetChannel(&channel, first.get());
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Waits until the build for the first tree has started, so the switch below lands while
        // that build runs.
        while (started.load() == before && std::chrono::steady_clock::now() < limit) {
            std::this_thread::yield();
        }
        // The worker is inside the first container: switching returns once it has left it, and
        // the container may go at once (the address sanitizer sees any later read).
        list.SetChannel(&other, second.get());
        first.reset();
    }
    WaitForRows(list);
    // One Today group row plus the 20000 stories of the second tree.
    ASSERT_EQ(list.GetItemCount(), kStories + 1);
    EXPECT_EQ(list.GetStory(1)->GetName().substr(0, 7), u"second ");
    // A list that goes while its build runs stops and joins its worker before the stories go.
    {
        // This list is never created as a window, yet it must still end its worker when destroyed
        // mid-build.
        HeadlineList going;
        going.SetChannel(&other, second.get());
    }
    // The fixture's list goes after the container: it must not be reading it then.
    list.SetChannel(nullptr, nullptr);
}

TEST_F(HeadlineListTest, ReloadingTheChannelKeepsTheSameStorySelectedInTheNewFeed) {
    // Straight from the old container to the new one, and with the old one released first as the
    // story loader needs it.
    for (bool releaseFirst : {false, true}) {
        // Each pass builds a fresh week tree, so the second pass does not depend on what the first
        // one left.
        tree = MakeWeekTree();
        Show(*tree);
        const int ferry = FindRow(u"Ferry delayed");
        list.SetCurrent(ferry);
        // The Ferry row's distance from the top shown row, which the reload must keep.
        const int offset = ferry - list.GetTop();
        if (releaseFirst) {
            // ReleaseContainer makes the list drop its rows, so the tree can be freed before the
            // new one is given.
            list.ReleaseContainer();
            tree.reset();
            EXPECT_EQ(list.GetItemCount(), 0);
            EXPECT_EQ(list.GetEmptyText(), u"");
        }
        auto reloaded = MakeWeekTree();
        // Bridge closed, about 30.5 hours before kNow, joins Yesterday, so the reloaded list has
        // 10 rows.
        reloaded->GetGroup(1).InsertByDate(MakeStory({u"Bridge closed", 1202200000, 6}));
        list.ReloadKeepingSelection(reloaded.get());
        // In the first pass this frees the old tree right after the reload call, so the list must
        // be done reading it by then.
        tree = std::move(reloaded);
        // Until the rows are in the Story view holds no story of the container that went.
        EXPECT_EQ(program.selected.back(), nullptr);
        WaitForRows(list);
        const RssNewsObject* selected = list.GetSelectedStory();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->GetName(), u"Ferry delayed");
        EXPECT_EQ(program.selected.back(), selected);
        // The selection keeps its place on screen, not just its story.
        EXPECT_EQ(list.GetCurrent() - list.GetTop(), offset);
        EXPECT_EQ(list.GetItemCount(), 10);
    }
}

TEST_F(HeadlineListTest, TheRowHeightFollowsTheFormTheTextSizeAndTheWeatherChannel) {
    Show(*tree);
    const int oneLine = list.GetRowHeight();
    list.SetDetails(true);
    const int detailed = list.GetRowHeight();
    // The details form adds a summary line, taller than half the summary font's height.
    EXPECT_GT(detailed, oneLine + list.GetSummaryFont().GetHeight() / 2);
    // Text size 2 makes the rows taller still.
    ASSERT_TRUE(list.SetTextSize(2, true));
    EXPECT_GT(list.GetRowHeight(), detailed);
    for (int height : {oneLine, detailed, list.GetRowHeight()}) {
        EXPECT_EQ(height & 2, 0) << height;
        EXPECT_GE(height, 21);
    }
    list.SetDetails(false);
    list.SetWeatherLinkTest([](std::u16string_view link) { return link.starts_with(u"http://weather."); });
    RssChannelObject weather{u"Weather", u"http://weather.example.com/zip=12345"};
    list.SetChannel(&weather, tree.get());
    WaitForRows(list);
    EXPECT_TRUE(list.IsWeatherChannel());
    // A weather channel's rows are 40 pixels high, even though the one-line form is back in use.
    EXPECT_EQ(list.GetRowHeight(), 40);
}

TEST_F(HeadlineListTest, TheDetailsFormOpensTheSelectedRowOverAShortTime) {
    Show(*tree);
    list.SetCurrent(1);
    list.SetDetails(true);
    // Only the selected row opens gradually; the other rows show in full at once.
    EXPECT_LT(list.GetDetailsReveal(1), HeadlineList::kRevealSteps);
    EXPECT_EQ(list.GetDetailsReveal(2), HeadlineList::kRevealSteps);
    // Tick reports more to do while the reveal runs.
    EXPECT_TRUE(list.Tick());
    // Moving the fake host's clock on by the animation time lets the next Tick finish the reveal.
    host.now += HeadlineList::kDetailsAnimationMilliseconds;
    list.Tick();
    EXPECT_EQ(list.GetDetailsReveal(1), HeadlineList::kRevealSteps);
    EXPECT_FALSE(list.Tick());
    EXPECT_EQ(list.GetCurrent(), 1);
    // The summary text is the story's description.
    EXPECT_EQ(list.GetRowItem(1).GetSummaryText(), u"A late vote on the budget.");
}

TEST_F(HeadlineListTest, TheFormTheOrderAndTheTextSizeAreKeptInTheSettings) {
    test::TemporaryDirectory home;
    Settings settings(home.Path());
    {
        // The block destroys the first list before the settings are checked.
        HeadlineList first(&settings);
        ASSERT_TRUE(first.Create(&host, nullptr, 240, 320));
        first.SetDetails(true);
        first.SetOrderMode(1);
        ASSERT_TRUE(first.SetTextSize(2, false));
    }
    EXPECT_EQ(settings.GetArticleLengthIndex(), 1u);
    EXPECT_EQ(settings.GetListSortMode(3), 1u);
    EXPECT_EQ(settings.GetFontSize(3), 2u);
    // A second list on the same settings starts with the first list's choices.
    HeadlineList second(&settings);
    ASSERT_TRUE(second.Create(&host, nullptr, 240, 320));
    EXPECT_TRUE(second.IsDetailed());
    EXPECT_EQ(second.GetOrderMode(), 1u);
    EXPECT_EQ(second.GetTextSize(), 2);
}

// One story row drawn at 240 pixels below its group row: a story with the given title, or the
// given story, read or not.
struct SingleStory {
    // The fixed date is 12:30 today and the item index is 0.
    explicit SingleStory(std::u16string title) : SingleStory(MakeStory({std::move(title), 1202301000, 0})) {}
    explicit SingleStory(std::unique_ptr<RssNewsObject> story, bool read = false) {
        channel.SetItemCount(1);
        if (read) {
            channel.MarkItemRead(0);
        }
        // Place picks the group, so the list shows a Today group row above the story row.
        container.Place(std::move(story), false);
        list.SetClock([] { return Timestamp(kNow); });
        list.Create(&host, nullptr, 240, 120);
        list.SetChannel(&channel, &container);
        WaitForRows(list);
        // No row is selected when the list draws.
        list.SetCurrent(-1);
        list.Invalidate(false);
    }

    // Pixels of the story row that match.
    int CountPixels(const std::function<bool(Color)>& matches) {
        int count = 0;
        const int rowHeight = list.GetRowHeight();
        // The band from rowHeight to twice rowHeight is the story row under the group row.
        for (int y = rowHeight; y < 2 * rowHeight; ++y) {
            for (int x = 0; x < 240; ++x) {
                count += matches(list.GetCanvas().GetPixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    test::ScopedTimeZone zone{"UTC"};
    test::FakeHost host;
    RssChannelObject channel{u"Channel", u"http://example.com/feed"};
    HeadlineTree container;
    HeadlineList list;
};

TEST(HeadlineRowTest, ATenThousandCharacterTitleIsShortenedAndLeavesTheTimeInPlace) {
    // Two rows drawn the same way: one with a 10000-character title, one with a single W.
    SingleStory longTitle(std::u16string(10000, u'W'));
    SingleStory shortTitle(u"W");
    ASSERT_EQ(longTitle.list.GetItemCount(), 2);
    const Canvas& longCanvas = longTitle.list.GetCanvas();
    const Canvas& shortCanvas = shortTitle.list.GetCanvas();
    const int rowHeight = longTitle.list.GetRowHeight();
    const int top = rowHeight; // the story row, below its group row
    // The time's leftmost dark pixel in the short row.
    int timeLeft = 240;
    for (int y = top; y < top + rowHeight; ++y) {
        // Only the right half is searched, and a red value below 0xC0 counts as dark.
        for (int x = 120; x < 240; ++x) {
            if (shortCanvas.GetPixel(x, y).GetRed() < 0xC0) {
                timeLeft = std::min(timeLeft, x);
            }
        }
    }
    ASSERT_LT(timeLeft, 240);
    // The time must start well right of centre, past 150 pixels.
    ASSERT_GT(timeLeft, 150);
    int rightmostDifference = -1;
    for (int y = top; y < top + rowHeight; ++y) {
        for (int x = 0; x < 240; ++x) {
            if (longCanvas.GetPixel(x, y) != shortCanvas.GetPixel(x, y)) {
                rightmostDifference = std::max(rightmostDifference, x);
            }
        }
    }
    // The long title's pixels reach past half the time's left edge but stop before it, so the time
    // is drawn where it is in the short row.
    EXPECT_GT(rightmostDifference, timeLeft / 2);
    EXPECT_LT(rightmostDifference, timeLeft);
    // Below the row the list shows its background: the title did not run into a second line.
    EXPECT_EQ(longCanvas.GetPixel(60, top + rowHeight + 4), shortCanvas.GetPixel(60, top + rowHeight + 4));
}

TEST(HeadlineRowTest, TheRowShowsTheReadStateTheRankAndTheDownloadedMedia) {
    // Dark means red and green are both below 0x80.
    const auto isDark = [](Color pixel) { return pixel.GetRed() < 0x80 && pixel.GetGreen() < 0x80; };
    const auto isColor = [](uint32_t value) {
        return [value](Color pixel) { return pixel == Color(value); };
    };
    // The rank 8.5 pill fills with its colour; the audio icon draws in purple.
    constexpr uint32_t kRankColor = 0x2336EE;
    constexpr uint32_t kAudioColor = 0x8B2793;

    SingleStory unread(MakeStory({u"Harbour opens", 1202301000, 0}));
    SingleStory read(MakeStory({u"Harbour opens", 1202301000, 0}), true);
    // An unread row needs more than 10% more dark pixels than a read one: with 1000 read, unread
    // must exceed 1100.
    EXPECT_GT(unread.CountPixels(isDark), read.CountPixels(isDark) * 11 / 10);
    EXPECT_EQ(unread.CountPixels(isColor(kRankColor)), 0);
    EXPECT_EQ(unread.CountPixels(isColor(kAudioColor)), 0);

    SingleStory ranked(MakeStory({u"Harbour opens", 1202301000, 0, {}, u"8.5"}));
    // The 8.5 rank draws more than 20 pixels in the rank colour.
    EXPECT_GT(ranked.CountPixels(isColor(kRankColor)), 20);

    auto podcast = MakeStory({u"Harbour opens", 1202301000, 0});
    podcast->AddEnclosure(RssEnclosureObject(u"http://example.com/a.mp3", u"100", u"audio/mpeg"));
    // A plain story with no enclosure, for comparison.
    SingleStory notDownloaded(MakeStory({u"Harbour opens", 1202301000, 0}));
    // The cached-audio flag goes on the story that carries the mp3 enclosure.
    podcast->SetFlags(ObjectFlags::kAudioCached);
    SingleStory downloaded(std::move(podcast));
    EXPECT_GT(downloaded.CountPixels(isColor(kAudioColor)), 10);
    EXPECT_EQ(notDownloaded.CountPixels(isColor(kAudioColor)), 0);
}

} // namespace
} // namespace quillan
