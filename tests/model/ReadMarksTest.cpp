/*
 * Table-driven checks of CarryReadMarks, which copies read marks from an old feed's stories onto a
 * new feed's stories. Entry i of the index list names the old story that new story i came from.
 * Each row builds the old and new marks from text, runs the call and compares both the returned
 * count and the resulting marks.
 */
#include "model/ReadMarks.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quillan {

namespace {

// Names each case by the `name` of its row.
struct NameOfCase {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

// Index value for a new story with no old counterpart.
constexpr uint32_t kNone = UINT32_MAX;

// Read marks from text: 'r' for a read story, anything else unread.
BitArray Marks(const std::string& text) {
    BitArray marks;
    marks.Resize(static_cast<uint32_t>(text.size()));
    // Every bit starts unread before the loop sets the read ones.
    marks.ClearAll();
    for (size_t index = 0; index < text.size(); ++index) {
        marks.SetBit(static_cast<uint32_t>(index), text[index] == 'r');
    }
    return marks;
}

std::string Text(const BitArray& marks) {
    std::string text;
    for (uint32_t index = 0; index < marks.GetBitCount(); ++index) {
        text += marks.TestBit(index) ? 'r' : '-';
    }
    return text;
}

struct CarryCase {
    const char* name;
    std::string oldMarks;
    std::vector<uint32_t> previous;
    // Must hold the same number of stories as the new feed.
    std::string newMarks; // before: the stories of the new feed
    std::string expected;
    // The count the call is expected to return: the marks it newly set.
    uint32_t marked;
};

void PrintTo(const CarryCase& row, std::ostream* out) {
    *out << row.name;
}

class CarryReadMarksTest : public ::testing::TestWithParam<CarryCase> {};

} // namespace

TEST_P(CarryReadMarksTest, ReadStoriesStayRead) {
    const CarryCase& row = GetParam();
    BitArray newMarks = Marks(row.newMarks);
    EXPECT_EQ(CarryReadMarks(Marks(row.oldMarks), row.previous, newMarks), row.marked);
    EXPECT_EQ(Text(newMarks), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarryReadMarksTest,
    ::testing::Values(CarryCase{"SameFeed", "r-r", {0, 1, 2}, "---", "r-r", 2},
                      CarryCase{"Shifted", "rr-", {kNone, 0, 1, 2}, "----", "-rr-", 2},
                      CarryCase{"Reordered", "r--", {2, 1, 0}, "---", "--r", 1},
                      CarryCase{"OutOfRangeIgnored", "rr", {2, 5, kNone, 1}, "----", "---r", 1},
                      CarryCase{"DuplicatesEachMarked", "-r", {1, 1, 0}, "---", "rr-", 2},
                      CarryCase{"MoreIndexesThanStories", "rrr", {0, 1, 2}, "--", "rr", 2},
                      CarryCase{"FewerIndexesThanStories", "rrr", {2}, "---", "r--", 1},
                      CarryCase{"NoIndexes", "rrr", {}, "---", "---", 0},
                      CarryCase{"NoOldMarks", "", {0, 1}, "--", "--", 0},
                      CarryCase{"NoNewStories", "rr", {0, 1}, "", "", 0},
                      // A story marked already is not counted again.
                      CarryCase{"MarkedAlready", "rr", {0, 1}, "r-", "rr", 1}),
    NameOfCase());

} // namespace quillan
