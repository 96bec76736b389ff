/*
 * Tests the headlines command, which reads a channel's stored feed and prints its stories in
 * groups by age, as text or as JSON, against the fixed clock of ChannelHomeTest (Wednesday 12 June
 * 2024, 12:00 UTC). The fixture saves a tree holding Harbour (#1), whose stored feed has six
 * stories with story 2 read, and Quiet (#2), which has no stored feed. Each test runs the CLI on
 * that home. The tests cover group and story order, the JSON fields, wildcard search, a feed that
 * disagrees with the tree, and the one-line failures.
 */
#include "cli/ChannelHome.h"
#include "shell/ChannelCounts.h"

#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

using test::CliRun;

// The newest date of cli/harbour.xml: Wednesday 12 June 2024, 11:45 UTC.
constexpr uint32_t kFeedTimestamp = 1718192700;

// Harbour (#1) holds the six stories of cli/harbour.xml, story 2 read; Quiet (#2) has no stored feed.
class HeadlinesCommandTest : public test::ChannelHomeTest {
protected:
    void SetUp() override {
        ChannelHomeTest::SetUp();
        harbour_ = &AddChannel(News(), u"Harbour", u"http://harbour.example.org/rss", 1, 6);
        harbour_->SetTimestamp(Timestamp(kFeedTimestamp));
        // The read mark is made before SaveStore, so the saved tree the CLI loads already has
        // story 2 read.
        ChangeCountedChannel(store_, *harbour_, [&] { harbour_->MarkItemRead(2); });
        AddChannel(News(), u"Quiet", u"https://quiet.example/rss", 2, 0);
        SaveStore();
        // Written into Content/00001/ after the tree is saved, matching Harbour's id 1.
        StoreFeed(1, "cli/harbour.xml");
    }

    RssChannelObject* harbour_ = nullptr;
};

TEST_F(HeadlinesCommandTest, PrintsTheGroupsAndTheirStoriesOldestFirst) {
    const CliRun run = Run({"headlines", "Harbour"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    // Groups run from newest to oldest while the stories inside each group run oldest first. '*'
    // marks an unread story. Monday is 10 June, two days before the fixed Wednesday, and the
    // Really old story shows its date instead of a time.
    EXPECT_EQ(run.out, "Today (2)\n"
                       "  [2]     12:05 AM  Tide tables\n"
                       "  [0] *    9:15 AM  Harbour opens\n"
                       "  [1] *   11:45 AM  Ferry strike ends\n"
                       "Yesterday (1)\n"
                       "  [5] *   11:59 PM  Ferry museum\n"
                       "Monday (1)\n"
                       "  [3] *    1:30 PM  Lighthouse restored\n"
                       "Really old (1)\n"
                       "  [4] *   1/5/2008  Old pier\n");
}

TEST_F(HeadlinesCommandTest, OrderAndDirectionTurnOnlyTheStoriesInsideEachGroup) {
    struct Case {
        std::vector<std::string> options;
        std::string today; // the indexes of today's stories in the order printed
    };
    // With date order, Today's stories are 12:05, 9:15 and 11:45, giving indexes 2, 0 and 1;
    // descending reverses that to 1, 0 and 2. Rank order gives 1, 2, 0 and its reverse 0, 2, 1.
    // The group codes stay 1, 2, 8 and 12 in every case.
    const Case cases[] = {
        {{}, "201"},
        {{"--order", "date"}, "201"},
        {{"--descending"}, "102"},
        {{"--order", "rank"}, "120"},
        {{"--order", "rank", "--descending"}, "021"},
    };
    for (const Case& testCase : cases) {
        std::vector<std::string> arguments = {"headlines", "1", "--json"};
        arguments.insert(arguments.end(), testCase.options.begin(), testCase.options.end());
        const CliRun run = Run(arguments);
        ASSERT_EQ(run.status, kExitOk) << run.err;
        const nlohmann::json rows = nlohmann::json::parse(run.out)["rows"];
        std::string today;
        std::string groups;
        // Holds the code of the latest group row, so each story row is credited to the group above
        // it; code 1 is Today.
        int group = 0;
        for (const auto& row : rows) {
            if (row["type"] == "group") {
                group = row["code"].get<int>();
                groups += std::to_string(group) + ",";
            } else if (group == 1) {
                today += std::to_string(row["index"].get<int>());
            }
        }
        // The option count is only a label that tells the cases apart when one fails.
        EXPECT_EQ(today, testCase.today) << testCase.options.size();
        EXPECT_EQ(groups, "1,2,8,12,");
    }
}

TEST_F(HeadlinesCommandTest, JsonCarriesTheChannelAndEveryRow) {
    const CliRun run = Run({"headlines", "http://harbour.example.org/rss", "--json"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["channel"],
              nlohmann::json::parse(R"({"id":1,"title":"Harbour","link":"http://harbour.example.org/rss"})"));
    const nlohmann::json& rows = document["rows"];
    // Ten rows are the four group rows plus the six stories.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], nlohmann::json::parse(R"({"type":"group","code":1,"label":"Today","unread":2})"));
    // The date 1718150700 is 42000 s (11 h 40 min) before kFeedTimestamp, 11:45 UTC, which gives
    // 00:05 UTC, printed as 12:05 AM.
    EXPECT_EQ(rows[1], nlohmann::json::parse(R"({"type":"story","index":2,"read":true,"date":1718150700,
        "time":"12:05 AM","title":"Tide tables","postrank":65})"));
    // rows[3] is story 1, which is unread; rows[9] is story 4, the Really old one, shown by date.
    EXPECT_EQ(rows[3]["read"], false);
    EXPECT_EQ(rows[9]["time"], "1/5/2008");
}

TEST_F(HeadlinesCommandTest, SearchKeepsTheMatchingStoriesAndEveryGroupRow) {
    CliRun run = Run({"headlines", "1", "--search", "ferry"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // Every group row stays, with the same unread counts as without a search, even when no story
    // in it matches.
    EXPECT_EQ(run.out, "Today (2)\n"
                       "  [1] *   11:45 AM  Ferry strike ends\n"
                       "Yesterday (1)\n"
                       "  [5] *   11:59 PM  Ferry museum\n"
                       "Monday (1)\n"
                       "Really old (1)\n");
    // The search text may hold wildcards.
    run = Run({"headlines", "1", "--search", "t?de*"});
    EXPECT_NE(run.out.find("Tide tables"), std::string::npos);
    EXPECT_EQ(run.out.find("Harbour opens"), std::string::npos);
    run = Run({"headlines", "1", "--search", "zebra"});
    // When nothing matches, the group rows are still printed, and then the "No matches!" line.
    EXPECT_TRUE(run.out.ends_with("Really old (1)\nNo matches!\n")) << run.out;
}

TEST_F(HeadlinesCommandTest, AFeedThatIsNotTheOneTheTreeKnowsIsShownAllUnreadAndNothingIsWritten) {
    // The tree now claims three stories, all read, while the stored feed holds six.
    harbour_->SetItemCount(3);
    harbour_->MarkAllRead();
    SaveStore();
    const std::string saved = SavedStore();
    const CliRun run = Run({"headlines", "1", "--json"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    int unread = 0;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    for (const auto& row : document["rows"]) {
        // The bool adds 1 for each unread story row and 0 for every other row.
        unread += row["type"] == "story" && row["read"] == false;
    }
    // All six stories are shown unread, and the saved tree stays byte for byte as it was.
    EXPECT_EQ(unread, 6);
    EXPECT_EQ(SavedStore(), saved);
}

TEST_F(HeadlinesCommandTest, FailuresAreOneLineEach) {
    ASSERT_TRUE(CreatePath(ChannelDirectory(3)));
    AddChannel(News(), u"Broken", u"https://broken.example/rss", 3, 0);
    SaveStore();
    // A truncated feed gives the "cannot be read" message, which names the file's full path.
    StoreFeed(3, "store/truncated.xml");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    };
    const std::string usage = "quillan-cli: usage: headlines CHANNEL [--search PATTERN] [--order date|rank] "
                              "[--descending] [--json]\n";
    const Case cases[] = {
        {{"headlines", "Quiet"},
         kExitFailure,
         "quillan-cli: Quiet (#2) has no stored stories yet; refresh it first\n"},
        {{"headlines", "Broken"},
         kExitFailure,
         "quillan-cli: the stored feed of Broken (#3), " + ChannelDirectory(3) +
             "feed.xml, cannot be read\n"},
        {{"headlines", "7"},
         kExitUsage,
         "quillan-cli: there is no channel '7' (name one by the number list shows after '#', its feed URL or "
         "its "
         "title)\n"},
        {{"headlines"}, kExitUsage, usage},
        {{"headlines", "1", "--order", "title"}, kExitUsage, usage},
        {{"headlines", "1", "--search"}, kExitUsage, usage},
        {{"headlines", "1", "2"}, kExitUsage, usage},
    };
    // Every failure writes nothing to standard output and exactly the expected line to the error
    // stream.
    for (const Case& testCase : cases) {
        const CliRun run = Run(testCase.arguments);
        EXPECT_EQ(run.status, testCase.status) << testCase.arguments.back();
        EXPECT_EQ(run.err, testCase.error);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace quillan::cli
