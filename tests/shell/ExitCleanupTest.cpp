/*
 * Checks that exit cleanup deletes the content directory of a switched-off channel whose number
 * names that directory, and resets every switched-off channel's number to 0. Directories of
 * switched-on channels and of other numbers stay on disk. One table-driven test covers single
 * channels; a second test mixes an off and an on channel in one content folder.
 */
#include "FeedControllerFixture.h"
#include "platform/Files.h"

namespace quillan::test {

namespace {

struct CleanupCase {
    const char* name;
    bool switchedOn;
    uint32_t id;
    uint32_t fetchTime;
    bool directoryKept;
};

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const CleanupCase& row, std::ostream* out) {
    *out << row.name;
}

class ExitCleanupTest : public FeedControllerTest, public ::testing::WithParamInterface<CleanupCase> {
protected:
    // Pads the id with zeros to five digits under the content path, so 7 gives "<content>/00007/".
    std::string DirectoryOf(uint32_t id) const {
        std::string number = std::to_string(id);
        return content_.Path() + std::string(5 - number.size(), '0') + number + "/";
    }

    // A fresh content folder for each case, separate from the fixture's settings home.
    TemporaryDirectory content_;
};

} // namespace

TEST_P(ExitCleanupTest, SwitchedOffChannelsLoseTheirContent) {
    const CleanupCase& row = GetParam();
    // Every case has a directory 00007 on disk; only the channel numbered 7 may own it.
    ASSERT_TRUE(CreatePath(DirectoryOf(7) + "Media/"));
    ASSERT_TRUE(WriteFileAtomically(DirectoryOf(7) + "feed.xml", "<rss/>"));
    RssChannelObject& channel = AddChannel(tech_, u"A", row.switchedOn ? ObjectFlags::kSwitchedOn : 0, 3);
    channel.SetId(row.id);
    channel.SetFetchTime(Timestamp(row.fetchTime));

    controller_.ExitCleanup(content_.Path());

    EXPECT_EQ(PathExists(DirectoryOf(7) + "feed.xml"), row.directoryKept);
    // A switched-off channel always ends with number 0, even when its directory was not the one on
    // disk.
    EXPECT_EQ(channel.GetId(), row.switchedOn ? row.id : 0u);
}

// Only a switched-off channel numbered 7 owns 00007. With fetch time 1000 but number 0 the
// directory stays, as it does for number 8. A switched-on channel keeps it.
INSTANTIATE_TEST_SUITE_P(Channels, ExitCleanupTest,
                         ::testing::Values(CleanupCase{"OffWithNumber", false, 7, 0, false},
                                           CleanupCase{"OffWithNumberAndFetchTime", false, 7, 1000, false},
                                           CleanupCase{"OffWithFetchTimeOnly", false, 0, 1000, true},
                                           CleanupCase{"OffWithAnotherNumber", false, 8, 0, true},
                                           CleanupCase{"OnWithNumber", true, 7, 1000, true}),
                         NameOfCase());

TEST_F(FeedControllerTest, ExitCleanupLeavesTheOtherChannelsDirectories) {
    TemporaryDirectory content;
    for (const char* number : {"00001", "00002"}) {
        ASSERT_TRUE(CreatePath(content.Path() + number + "/"));
    }
    RssChannelObject& off = AddChannel(tech_, u"Off", 0);
    off.SetId(1);
    RssChannelObject& on = AddChannel(tech_, u"On");
    on.SetId(2);
    controller_.ExitCleanup(content.Path());
    EXPECT_FALSE(PathExists(content.Path() + "00001/"));
    EXPECT_TRUE(PathExists(content.Path() + "00002/"));
    EXPECT_EQ(off.GetId(), 0u);
    EXPECT_EQ(on.GetId(), 2u);
}

} // namespace quillan::test
