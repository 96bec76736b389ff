/*
 * Checks how HeadlineTree sorts stories. GetAgeGroup maps a story date and a "now" to a group
 * code. Place files each story into the group for its code, keeps the groups in ascending code
 * order and keeps the stories in each group newest first. Every test runs in New York time with a
 * clock fixed through SetNowForTesting, which Place reads when it works out a story's group. Other
 * tests cover InsertGroup and InsertItem used directly, the ungrouped mode, the flags of a new
 * group, the sticky ranked mark and a day change between placements.
 */
#include "model/HeadlineTree.h"

#include "support/ScopedTimeZone.h"
#include "text/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillan {

namespace {

// Builds a Timestamp from a wall-clock time in the zone set by the fixture, so the cases below can
// be written as calendar dates.
Timestamp Local(int year, int month, int day, int hour, int minute, int second) {
    return FromLocalTime(LocalTime{year, month, day, hour, minute, second, 1});
}

// New York, whose clocks went forward on Sunday 10 March 2024, and a fixed "now".
class HeadlineTreeTest : public testing::Test {
protected:
    // zone_ is a member, so it is constructed before SetUp runs and this "now" is already New York
    // time.
    void SetUp() override {
        now_ = Local(2024, 3, 13, 15, 0, 0); // a Wednesday
        SetNowForTesting(now_);
    }

    // Clears the fixed clock with an empty Timestamp so it does not leak into other tests.
    void TearDown() override { SetNowForTesting(Timestamp()); }

    // Makes a story with a title, a date and post-rank text; a story with no rank text leaves the
    // tree unranked, as RankedMarkStaysUntilCleared shows.
    static std::unique_ptr<RssNewsObject> Story(const char16_t* title, Timestamp date,
                                                const char16_t* rank = u"") {
        auto story = std::make_unique<RssNewsObject>(title);
        story->SetDate(date);
        story->SetPostRankText(rank);
        return story;
    }

    test::ScopedTimeZone zone_{"America/New_York"};
    Timestamp now_;
};

} // namespace

TEST_F(HeadlineTreeTest, AgeGroupsFollowTheLocalCalendar) {
    struct Case {
        Timestamp date;
        uint32_t code;
    };
    // The expected codes are 1 for today and anything later, 2 for yesterday, 9 down to 3 for
    // Sunday to Saturday of this week, 10 for the week before, 11 for the week before that, and 12
    // for anything older or undated. The day boundaries follow the calendar across the clock
    // change: going back exactly 72 hours from Wednesday's midnight lands on Saturday at 23:00, so
    // Saturday 23:59:59 would wrongly count as this week instead of 10.
    const Case cases[] = {
        {Local(2024, 3, 14, 10, 0, 0), 1},   // tomorrow still counts as today
        {Local(2024, 3, 13, 0, 0, 0), 1},    // today's midnight
        {Local(2024, 3, 12, 23, 59, 59), 2}, // yesterday, Tuesday
        {Local(2024, 3, 12, 0, 0, 0), 2},
        {Local(2024, 3, 11, 23, 59, 59), 8}, // Monday
        {Local(2024, 3, 10, 12, 0, 0), 9},   // Sunday, the day the clocks changed
        {Local(2024, 3, 10, 0, 0, 0), 9},    // the week's start
        {Local(2024, 3, 9, 23, 59, 59), 10}, // Saturday of last week
        {Local(2024, 3, 3, 0, 0, 0), 10},
        {Local(2024, 3, 2, 23, 59, 59), 11},
        {Local(2024, 2, 25, 0, 0, 0), 11},
        {Local(2024, 2, 24, 23, 59, 59), 12},
        {Timestamp(), 12}, // no date at all
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(HeadlineTree::GetAgeGroup(testCase.date, now_), testCase.code)
            << testCase.date.GetSeconds();
    }
}

// With now on a Saturday, Thursday is 9 - 4 = 5 and Tuesday is 9 - 2 = 7, counting the weekday
// from Sunday as 0.
TEST_F(HeadlineTreeTest, WeekdayCodesOnASaturdayAndASunday) {
    const Timestamp saturday = Local(2024, 3, 16, 9, 0, 0);
    EXPECT_EQ(HeadlineTree::GetAgeGroup(Local(2024, 3, 15, 9, 0, 0), saturday), 2u); // Friday is yesterday
    EXPECT_EQ(HeadlineTree::GetAgeGroup(Local(2024, 3, 14, 9, 0, 0), saturday), 5u); // Thursday
    EXPECT_EQ(HeadlineTree::GetAgeGroup(Local(2024, 3, 12, 9, 0, 0), saturday), 7u); // Tuesday
    EXPECT_EQ(HeadlineTree::GetAgeGroup(Local(2024, 3, 10, 9, 0, 0), saturday), 9u); // Sunday
    EXPECT_EQ(HeadlineTree::GetAgeGroup(Local(2024, 3, 9, 23, 0, 0), saturday), 10u);

    // On a Sunday the week starts at today's midnight: Saturday is yesterday, Friday last week.
    const Timestamp sunday = Local(2024, 3, 17, 9, 0, 0);
    // On Sunday the week starts at today's midnight, so Saturday (code 2) is both yesterday and
    // last week, and yesterday's code wins.
    EXPECT_EQ(HeadlineTree::GetAgeGroup(Local(2024, 3, 16, 9, 0, 0), sunday), 2u);
    EXPECT_EQ(HeadlineTree::GetAgeGroup(Local(2024, 3, 15, 9, 0, 0), sunday), 10u);
}

TEST_F(HeadlineTreeTest, GroupsAscendAndStoriesRunNewestFirst) {
    HeadlineTree tree;
    const Timestamp old = Local(2020, 1, 1, 0, 0, 0);
    tree.Place(Story(u"old", old), true);
    tree.Place(Story(u"today early", Local(2024, 3, 13, 8, 0, 0)), true);
    tree.Place(Story(u"monday", Local(2024, 3, 11, 8, 0, 0)), true);
    tree.Place(Story(u"today late", Local(2024, 3, 13, 14, 0, 0)), true);
    tree.Place(Story(u"undated", Timestamp()), true);
    tree.Place(Story(u"today middle", Local(2024, 3, 13, 10, 0, 0)), true);

    // The undated story and the 2020 story share group 12, and the empty groups between codes 1, 8
    // and 12 are not created.
    ASSERT_EQ(tree.GetGroupCount(), 3u);
    EXPECT_EQ(tree.GetGroup(0).GetCode(), 1u);
    EXPECT_EQ(tree.GetGroup(1).GetCode(), 8u);
    EXPECT_EQ(tree.GetGroup(2).GetCode(), 12u);
    EXPECT_EQ(tree.GetItemCount(), 6u);

    const HeadlineTree::Group& today = tree.GetGroup(0);
    ASSERT_EQ(today.GetItemCount(), 3u);
    EXPECT_EQ(today.GetItem(0).GetName(), u"today late");
    EXPECT_EQ(today.GetItem(1).GetName(), u"today middle");
    EXPECT_EQ(today.GetItem(2).GetName(), u"today early");
    const HeadlineTree::Group& reallyOld = tree.GetGroup(2);
    EXPECT_EQ(reallyOld.GetItem(0).GetName(), u"old");
    // The undated story follows the 2020 one, so an empty date orders as older than any real date.
    EXPECT_EQ(reallyOld.GetItemDate(1), Timestamp());
    EXPECT_EQ(tree.GetGroup(1).GetItem(0).GetName(), u"monday");
}

TEST_F(HeadlineTreeTest, LaterPlacedStoryOfTheSameDateComesFirst) {
    HeadlineTree tree;
    const Timestamp date = Local(2024, 3, 13, 9, 0, 0);
    tree.Place(Story(u"newer", Local(2024, 3, 13, 12, 0, 0)), true);
    tree.Place(Story(u"first", date), true);
    tree.Place(Story(u"older", Local(2024, 3, 13, 6, 0, 0)), true);
    tree.Place(Story(u"second", date), true);
    tree.Place(Story(u"third", date), true);
    const HeadlineTree::Group& group = tree.GetGroup(0);
    // The three stories with equal dates come out in reverse order of placement, between the
    // strictly newer and strictly older stories.
    const std::u16string expected[] = {u"newer", u"third", u"second", u"first", u"older"};
    ASSERT_EQ(group.GetItemCount(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index) {
        EXPECT_EQ(group.GetItem(index).GetName(), expected[index]) << index;
    }
}

// Thousands of stories in scrambled order, many sharing a date: the group stays newest first, and
// among equal dates the story placed later comes first.
TEST_F(HeadlineTreeTest, LongGroupsStayInOrder) {
    HeadlineTree tree;
    uint32_t state = 12345;
    const int kStories = 5000;
    for (int index = 0; index < kStories; ++index) {
        // A fixed-seed linear congruential step, so the scrambled order is the same on every run.
        state = state * 1103515245 + 12345;
        // Only 700 distinct dates for 5000 stories forces many ties. All of them are in January
        // 1970, far older than two weeks, so they land in group 12.
        auto story = Story(u"", Timestamp(1000000 + (state >> 16) % 700));
        // The item index records the placement order so ties can be checked afterwards.
        story->SetItemIndex(index);
        tree.Place(std::move(story), true);
    }
    ASSERT_EQ(tree.GetGroupCount(), 1u);
    const HeadlineTree::Group& group = tree.GetGroup(0);
    ASSERT_EQ(group.GetItemCount(), size_t(kStories));
    for (size_t index = 1; index < group.GetItemCount(); ++index) {
        const RssNewsObject& before = group.GetItem(index - 1);
        const RssNewsObject& after = group.GetItem(index);
        ASSERT_GE(before.GetDate(), after.GetDate()) << index;
        if (before.GetDate() == after.GetDate()) {
            // Among equal dates the later placement, with the higher index, must come first.
            ASSERT_GT(before.GetItemIndex(), after.GetItemIndex()) << index;
        }
    }
}

TEST_F(HeadlineTreeTest, InsertItemAtAnyPosition) {
    HeadlineTree tree;
    HeadlineTree::Group& group = tree.InsertGroup(0, 12);
    std::vector<int32_t> expected;
    uint32_t state = 7;
    for (int32_t index = 0; index < 3000; ++index) {
        state = state * 1103515245 + 12345;
        // The position runs from 0 to size + 1, so size + 1 tests that a position past the end
        // appends.
        const size_t position = (state >> 16) % (expected.size() + 2); // past the end appends
        auto story = Story(u"", Timestamp());
        story->SetItemIndex(index);
        EXPECT_EQ(group.InsertItem(position, std::move(story)).GetItemIndex(), index);
        // The reference vector clamps the position the same way, so both lists must agree item by
        // item.
        expected.insert(expected.begin() + std::ptrdiff_t(std::min(position, expected.size())), index);
    }
    ASSERT_EQ(group.GetItemCount(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        ASSERT_EQ(group.GetItem(index).GetItemIndex(), expected[index]) << index;
    }
}

TEST_F(HeadlineTreeTest, WithoutGroupingEverythingIsGroupOne) {
    HeadlineTree tree;
    // With grouping off, Place puts every story under code 1 whatever its age, still newest first.
    tree.Place(Story(u"old", Local(2001, 1, 1, 0, 0, 0)), false);
    tree.Place(Story(u"new", Local(2001, 1, 2, 0, 0, 0)), false);
    ASSERT_EQ(tree.GetGroupCount(), 1u);
    EXPECT_EQ(tree.GetGroup(0).GetCode(), 1u);
    EXPECT_EQ(tree.GetGroup(0).GetItem(0).GetName(), u"new");
}

TEST_F(HeadlineTreeTest, NewGroupsAreExpandedAndCountUnread) {
    HeadlineTree tree;
    // Position 5 on an empty tree still yields the only group, which sits at index 0.
    HeadlineTree::Group& group = tree.InsertGroup(5, 4);
    EXPECT_EQ(group.GetFlags(), HeadlineTree::kNewGroupFlags);
    EXPECT_TRUE(group.IsExpanded());
    // GetFlags returns a reference, so clearing the bit here changes the group itself.
    group.GetFlags() &= ~HeadlineTree::kGroupExpanded;
    EXPECT_FALSE(group.IsExpanded());
    group.SetUnreadCount(3);
    EXPECT_EQ(tree.GetGroup(0).GetUnreadCount(), 3u);
    // A group inserted at 0 goes before the existing one, so the codes read 2 then 4.
    tree.InsertGroup(0, 2);
    EXPECT_EQ(tree.GetGroup(0).GetCode(), 2u);
    EXPECT_EQ(tree.GetGroup(1).GetCode(), 4u);
}

TEST_F(HeadlineTreeTest, RankedMarkStaysUntilCleared) {
    HeadlineTree tree;
    tree.Place(Story(u"plain", now_), true);
    EXPECT_FALSE(tree.IsRanked());
    tree.Place(Story(u"ranked", now_, u"4.5"), true);
    EXPECT_TRUE(tree.IsRanked());
    // Placing an unranked story does not clear the mark set by an earlier ranked one.
    tree.Place(Story(u"plain again", now_), true);
    EXPECT_TRUE(tree.IsRanked());
    // Clear resets the ranked mark as well as removing every group.
    tree.Clear();
    EXPECT_FALSE(tree.IsRanked());
    EXPECT_EQ(tree.GetGroupCount(), 0u);
}

TEST_F(HeadlineTreeTest, GroupsMoveOnWhenTheDayChanges) {
    HeadlineTree tree;
    const Timestamp story = Local(2024, 3, 13, 9, 0, 0);
    tree.Place(Story(u"a", story), true);
    // Place judges each story against the clock when it is called, and groups already built are
    // not recomputed. At 00:30 Thursday the same Wednesday date becomes yesterday, so the two
    // copies sit in groups 1 and 2.
    SetNowForTesting(Local(2024, 3, 14, 0, 30, 0));
    tree.Place(Story(u"b", story), true);
    ASSERT_EQ(tree.GetGroupCount(), 2u);
    EXPECT_EQ(tree.GetGroup(0).GetCode(), 1u);
    EXPECT_EQ(tree.GetGroup(1).GetCode(), 2u);
}

} // namespace quillan
