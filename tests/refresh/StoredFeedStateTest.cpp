/*
 * Checks that stored feed state survives its text form and its file. Formatted state parses back
 * equal, including a fully empty state. A written state reads back until ForgetStoredFeedState,
 * after which a default state is read. Parsing keeps each good line and drops damaged ones, and
 * formatting leaves out a validator that holds a line break.
 */
#include "refresh/StoredFeedState.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan::test {
namespace {

TEST(StoredFeedStateTest, WhatIsWrittenReadsBack) {
    const StoredFeedState full{u"http://example.com/feed.xml?a=\u00e9",
                               {"\"abc\"", "Sat, 12 Dec 2026 10:00:00 GMT"},
                               20,
                               Timestamp(1800000000)};
    // The empty state has no count rather than a count of zero, so the format must keep that
    // difference through a round trip.
    const StoredFeedState sparse{{}, {}, std::nullopt, Timestamp()};
    for (const StoredFeedState& state : {full, sparse}) {
        EXPECT_EQ(ParseStoredFeedState(FormatStoredFeedState(state)), state);
    }
    TemporaryDirectory directory;
    ASSERT_TRUE(WriteStoredFeedState(directory.Path(), full));
    EXPECT_EQ(ReadStoredFeedState(directory.Path()), full);
    ForgetStoredFeedState(directory.Path());
    EXPECT_EQ(ReadStoredFeedState(directory.Path()), StoredFeedState());
}

TEST(StoredFeedStateTest, DamagedLinesAreDropped) {
    struct Case {
        const char* text;
        std::optional<uint32_t> count;
        uint32_t timestamp;
        const char* entityTag;
    };
    // Some lines are dropped: a count beyond uint32 such as 99999999999, a signed count, and a
    // timestamp that is not a number. The last line is read even without a final newline, and only
    // "\n" ends a line, so the tag keeps its carriage return.
    const Case cases[] = {
        {"count 12\ntimestamp 99\n", 12, 99, ""},
        {"count -1\ntimestamp x\n", std::nullopt, 0, ""},
        {"count 99999999999\n", std::nullopt, 0, ""},
        {"count 5", 5, 0, ""},
        {"garbage\netag \"x\"\r\n", std::nullopt, 0, "\"x\"\r"},
        {"", std::nullopt, 0, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const StoredFeedState state = ParseStoredFeedState(test.text);
        EXPECT_EQ(state.count, test.count);
        EXPECT_EQ(state.timestamp.GetSeconds(), test.timestamp);
        EXPECT_EQ(state.validators.entityTag, test.entityTag);
    }
}

TEST(StoredFeedStateTest, AValidatorThatWouldBreakTheLinesIsNotKept) {
    // The line break in the entity tag would split the record, so only that validator is lost; the
    // other one and the count still read back.
    const StoredFeedState state{{}, {"a\nb", "ok"}, 3, Timestamp(7)};
    const StoredFeedState read = ParseStoredFeedState(FormatStoredFeedState(state));
    EXPECT_EQ(read.validators.entityTag, "");
    EXPECT_EQ(read.validators.lastModified, "ok");
    EXPECT_EQ(read.count, 3u);
}

} // namespace
} // namespace quillan::test
