/*
 * Checks HeadlineRowBuilder, which flattens a HeadlineTree of groups and stories into rows. Each
 * group gets a row, followed, when the group is expanded, by rows for the stories that pass the
 * search and age filters, in the chosen order. Group unread counts come from read marks indexed by
 * each story's feed position, and a cancel flag that is set makes the build return no rows. The
 * fixture builds the trees by hand and measures ages against a fixed now.
 */
#include "model/HeadlineRows.h"

#include "model/WeatherObject.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quillan {

namespace {

constexpr uint32_t kDay = 86400;
const Timestamp kNow(1700000000);

// DaysAgo(2, 5) is 1700000000 − 172800 − 5 = 1699827195.
Timestamp DaysAgo(uint32_t days, uint32_t extraSeconds = 0) {
    return Timestamp(kNow.GetSeconds() - days * kDay - extraSeconds);
}

// Builds trees by hand: groups in code order, stories with their feed position, date, rank and title.
class HeadlineRowsTest : public testing::Test {
protected:
    HeadlineTree::Group& AddGroup(uint32_t code) { return tree_.InsertGroup(tree_.GetGroupCount(), code); }

    // Stories are appended to their group; a story without a title gets one made from its feed
    // position, such as "story 3".
    RssNewsObject& AddStory(HeadlineTree::Group& group, int32_t itemIndex, Timestamp date,
                            const char16_t* rank = u"", std::u16string title = {}) {
        auto story = std::make_unique<RssNewsObject>(title.empty() ? u"story " + Number(itemIndex) : title);
        story->SetItemIndex(itemIndex);
        story->SetDate(date);
        story->SetPostRankText(rank);
        return group.InsertItem(group.GetItemCount(), std::move(story));
    }

    // Each build gets its own unset cancel flag; a missing result fails the expectation and is
    // compared as no rows.
    std::vector<HeadlineRow> Build(const HeadlineQuery& query) {
        std::atomic<bool> cancel{false};
        auto rows = HeadlineRowBuilder(cancel).Build(tree_, readMarks_, query, kNow);
        EXPECT_TRUE(rows.has_value());
        return rows.value_or(std::vector<HeadlineRow>{});
    }

    // The rows as text: "G<code>" for a group row, the story's feed position for a story row.
    static std::vector<std::string> Describe(const std::vector<HeadlineRow>& rows) {
        std::vector<std::string> text;
        for (const HeadlineRow& row : rows) {
            text.push_back(row.IsGroup() ? "G" + std::to_string(row.group->GetCode())
                                         : std::to_string(row.story->GetItemIndex()));
        }
        return text;
    }

    // Widens each character of the decimal text, so -12 gives u"-12".
    static std::u16string Number(int32_t value) {
        std::u16string text;
        for (char digit : std::to_string(value)) {
            text.push_back(char16_t(digit));
        }
        return text;
    }

    HeadlineTree tree_;
    BitArray readMarks_;
};

using Rows = std::vector<std::string>;

} // namespace

// The read marks cover positions 0 to 4, with 1 and 3 read. So today has 0 and 2 unread, Monday
// has none, and the collapsed old group has 4 and 7 unread, though it shows no story rows.
TEST_F(HeadlineRowsTest, GroupRowsComeInCodeOrderWithTheirUnreadCounts) {
    HeadlineTree::Group& today = AddGroup(1);
    HeadlineTree::Group& monday = AddGroup(8);
    HeadlineTree::Group& old = AddGroup(12);
    AddStory(today, 0, DaysAgo(0));
    AddStory(today, 1, DaysAgo(0));
    AddStory(today, 2, DaysAgo(0));
    AddStory(monday, 3, DaysAgo(2));
    AddStory(old, 4, DaysAgo(40));
    AddStory(old, 7, DaysAgo(41)); // beyond the read marks: unread
    readMarks_.Resize(5);
    readMarks_.SetBit(1, true);
    readMarks_.SetBit(3, true);
    old.GetFlags() &= ~HeadlineTree::kGroupExpanded;

    const auto rows = Build(HeadlineQuery{});
    EXPECT_EQ(Describe(rows), (Rows{"G1", "0", "1", "2", "G8", "3", "G12"}));
    EXPECT_EQ(today.GetUnreadCount(), 2u);
    EXPECT_EQ(monday.GetUnreadCount(), 0u);
    EXPECT_EQ(old.GetUnreadCount(), 2u); // a collapsed group still counts its stories
    // Story rows point back to their group.
    EXPECT_EQ(rows[1].group, &today);
}

// The search matches "Rain" without regard to case and hides Sunny, yet both stories stay in the
// unread count.
TEST_F(HeadlineRowsTest, UnreadCountsIgnoreTheFilter) {
    HeadlineTree::Group& today = AddGroup(1);
    AddStory(today, 0, DaysAgo(0), u"", u"Rain tomorrow");
    AddStory(today, 1, DaysAgo(0), u"", u"Sunny");
    HeadlineQuery query;
    query.searchText = u"rain";
    EXPECT_EQ(Describe(Build(query)), (Rows{"G1", "0"}));
    EXPECT_EQ(today.GetUnreadCount(), 2u);
}

// Matches come from the description, from the title in any case and from a weather prediction,
// where * spans the text between two words; a search that matches nothing still leaves the group
// row.
TEST_F(HeadlineRowsTest, SearchLooksAtTitleTextAndWeatherForecasts) {
    HeadlineTree::Group& today = AddGroup(1);
    AddStory(today, 0, DaysAgo(0), u"", u"Markets");
    today.GetItem(0).SetDescription(u"Shares fell on Tuesday");
    AddStory(today, 1, DaysAgo(0), u"", u"Sports");
    auto weather = std::make_unique<WeatherObject>();
    weather->SetItemIndex(2);
    weather->SetDate(DaysAgo(0));
    weather->SetPrediction(1, u"Showers after midnight");
    today.InsertItem(2, std::move(weather));

    const struct {
        const char16_t* search;
        Rows rows;
    } cases[] = {
        {u"tuesday", {"G1", "0"}}, {u"SPORT", {"G1", "1"}},      {u"show*midnight", {"G1", "2"}},
        {u"nothing", {"G1"}},      {u"", {"G1", "0", "1", "2"}},
    };
    for (const auto& testCase : cases) {
        HeadlineQuery query;
        query.searchText = testCase.search;
        EXPECT_EQ(Describe(Build(query)), testCase.rows);
    }
}

// The stories straddle whole-day edges, and 1 day 23:59:59 counts as 1 day. The rows show that
// limit 1 keeps stories up to 1 day old, 2 up to 7, 3 up to 30 and 4 up to 365, while 0 and 5 keep
// them all.
TEST_F(HeadlineRowsTest, AgeLimitsCountWholeDays) {
    HeadlineTree::Group& group = AddGroup(12);
    AddStory(group, 0, Timestamp(kNow.GetSeconds() + kDay)); // in the future: 0 days old
    AddStory(group, 1, DaysAgo(1, kDay - 1));                // 1 day, 23:59:59
    AddStory(group, 2, DaysAgo(2));
    AddStory(group, 3, DaysAgo(7, kDay - 1));
    AddStory(group, 4, DaysAgo(8));
    AddStory(group, 5, DaysAgo(30, kDay - 1));
    AddStory(group, 6, DaysAgo(31));
    AddStory(group, 7, DaysAgo(365, kDay - 1));
    AddStory(group, 8, DaysAgo(366));

    const struct {
        uint32_t limit;
        Rows rows;
    } cases[] = {
        {1, {"G12", "0", "1"}},
        {2, {"G12", "0", "1", "2", "3"}},
        {3, {"G12", "0", "1", "2", "3", "4", "5"}},
        {4, {"G12", "0", "1", "2", "3", "4", "5", "6", "7"}},
        {0, {"G12", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {5, {"G12", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const auto& testCase : cases) {
        HeadlineQuery query;
        query.ageLimit = testCase.limit;
        query.orderMode = 1; // by feed position, the tree carrying no ranks
        EXPECT_EQ(Describe(Build(query)), testCase.rows) << testCase.limit;
    }
}

// Mode 0 orders by date, oldest first: story 9, at 400 s back, leads, and 1 and 2, which share a
// date, follow in feed order. Mode 1 orders by rank from 9 down to 1, with equal ranks in feed
// order. Descending reverses each order, and a weather channel takes date order whatever the mode.
TEST_F(HeadlineRowsTest, EachOrderModeSortsTheStoriesInsideEachGroup) {
    HeadlineTree::Group& today = AddGroup(1);
    HeadlineTree::Group& old = AddGroup(12);
    // Feed positions, dates (days ago) and ranks chosen so that the three orders differ.
    AddStory(today, 2, DaysAgo(0, 100), u"5");
    AddStory(today, 0, DaysAgo(0, 300), u"9");
    AddStory(today, 1, DaysAgo(0, 100), u"5");
    AddStory(today, 3, DaysAgo(0, 200), u"1");
    AddStory(old, 5, DaysAgo(50), u"2");
    AddStory(old, 4, DaysAgo(60), u"3");
    // A story placed with a rank marks the tree as ranked; without grouping it joins group 1.
    auto ranked = std::make_unique<RssNewsObject>(u"ranked");
    ranked->SetItemIndex(9);
    ranked->SetDate(DaysAgo(0, 400));
    ranked->SetPostRankText(u"7");
    tree_.Place(std::move(ranked), false);
    ASSERT_TRUE(tree_.IsRanked());
    ASSERT_EQ(today.GetItemCount(), 5u);

    const struct {
        uint32_t mode;
        bool descending;
        bool weather;
        Rows rows;
    } cases[] = {
        {0, false, false, {"G1", "9", "0", "3", "1", "2", "G12", "4", "5"}},
        {0, true, false, {"G1", "2", "1", "3", "0", "9", "G12", "5", "4"}},
        {1, false, false, {"G1", "0", "9", "1", "2", "3", "G12", "4", "5"}},
        {1, true, false, {"G1", "3", "2", "1", "9", "0", "G12", "5", "4"}},
        {1, false, true, {"G1", "9", "0", "3", "1", "2", "G12", "4", "5"}}, // weather: always by date
    };
    for (const auto& testCase : cases) {
        HeadlineQuery query;
        query.orderMode = testCase.mode;
        query.descending = testCase.descending;
        query.weatherChannel = testCase.weather;
        EXPECT_EQ(Describe(Build(query)), testCase.rows) << testCase.mode << testCase.descending;
    }
}

// With no ranks in the tree, mode 1 ignores the dates and gives feed positions 0, 1 and 2,
// reversed when descending.
TEST_F(HeadlineRowsTest, RankOrderWithoutRanksFollowsTheFeed) {
    HeadlineTree::Group& today = AddGroup(1);
    AddStory(today, 2, DaysAgo(0, 300));
    AddStory(today, 0, DaysAgo(0, 100));
    AddStory(today, 1, DaysAgo(0, 200));
    ASSERT_FALSE(tree_.IsRanked());
    HeadlineQuery query;
    query.orderMode = 1;
    EXPECT_EQ(Describe(Build(query)), (Rows{"G1", "0", "1", "2"}));
    query.descending = true;
    EXPECT_EQ(Describe(Build(query)), (Rows{"G1", "2", "1", "0"}));
}

// The flag is set before the build starts, so the build ends without a result.
TEST_F(HeadlineRowsTest, ACancelledBuildGivesNoRows) {
    HeadlineTree::Group& today = AddGroup(1);
    for (int32_t index = 0; index < 10; ++index) {
        AddStory(today, index, DaysAgo(0));
    }
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(HeadlineRowBuilder(cancel).Build(tree_, readMarks_, HeadlineQuery{}, kNow).has_value());
}

} // namespace quillan
