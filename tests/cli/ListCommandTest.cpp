/*
 * Runs the command-line tool's `list` command against a temporary home and checks its text and
 * JSON output. SetUp copies the test default channel list into the home, and a test may then
 * install a sample store file with UseStore. List runs the tool on that home and returns the exit
 * status, standard output and standard error. HomeFiles snapshots every path under the home, so a
 * test can show that a run added or removed nothing. The fixture holds a UTC time zone for its
 * whole life, so stored times always read the same.
 */
#include "cli/CliRun.h"
#include "platform/Files.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace quillan::cli {

namespace {

using test::CliRun;

// A home with the test default list; store times are read in UTC.
class ListCommandTest : public ::testing::Test {
protected:
    // The read result is dereferenced without a check, so the test data file must exist; a failed
    // write stops the test before it runs.
    void SetUp() override {
        ASSERT_TRUE(
            WriteFileAtomically(home_.Path() + "DefaultChannels.opml",
                                *ReadWholeFile(quillan::test::TestDataPath("store/DefaultChannels.opml"))));
    }
    CliRun List(std::vector<std::string> arguments = {}) {
        // Inserting ahead of the caller's arguments gives `--home <dir> list ...`, so
        // List({"--json"}) runs `--home <dir> list --json`.
        arguments.insert(arguments.begin(), {"--home", home_.Path(), "list"});
        return test::RunQuillanCli(arguments);
    }

    void UseStore(const std::string& sample) {
        // Overwrites MyChannels.xml with the named sample. A failed assertion here leaves only
        // this helper; the calling test goes on running.
        ASSERT_TRUE(WriteFileAtomically(StorePath(), *ReadWholeFile(quillan::test::TestDataPath(sample))));
    }

    std::string StorePath() const { return home_.Path() + "MyChannels.xml"; }

    std::set<std::string> HomeFiles() const {
        std::set<std::string> names;
        // Collects full path strings recursively into a set, so comparing two snapshots ignores
        // walk order; file contents are not compared.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.Path())) {
            names.insert(entry.path().string());
        }
        return names;
    }

    // Members are built in declaration order, so the UTC zone is in place before the home
    // directory exists and lasts until after it is gone.
    quillan::test::ScopedTimeZone zone_{"UTC"};
    quillan::test::TemporaryDirectory home_;
};

} // namespace

// Folder lines carry a bracketed channel count and unread total, and channel lines carry `#id`, on
// or off, and unread of items, indented two spaces per level. The footer counts the switched-on
// channels Slashdot, Quiet and Talk, giving 3, and 12 unread as News' 10 plus Podcasts' 2. The
// empty Weather folder is still printed.
TEST_F(ListCommandTest, PrintsTheTreeWithTotalsAndChannelStates) {
    UseStore("store/MyChannels.xml");
    const CliRun run = List();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "News & RSS  [2 channels, 10 unread]\n"
                       "  Tech  [2 channels, 10 unread]\n"
                       "    Slashdot  #1  on  10 unread of 12 items\n"
                       "    Quiet  #2  on  4 unread of 4 items\n"
                       "  Off  #3  off  0 unread of 0 items\n"
                       "Podcasts  [1 channel, 2 unread]\n"
                       "  Talk  #4  on  2 unread of 3 items\n"
                       "Weather  [0 channels, 0 unread]\n"
                       "3 channels switched on, 12 unread\n");
}

TEST_F(ListCommandTest, PrintsTheSameTreeAsOneJsonDocument) {
    UseStore("store/MyChannels.xml");
    const CliRun run = List({"--json"});
    ASSERT_EQ(run.status, 0);
    // Parsing the whole output as one document fails if the command prints anything besides a
    // single JSON value.
    const auto root = nlohmann::json::parse(run.out);
    EXPECT_EQ(root["type"], "folder");
    EXPECT_EQ(root["flags"], 512);
    EXPECT_EQ(root["channelTotal"], 3);
    EXPECT_EQ(root["unreadTotal"], 12);
    ASSERT_EQ(root["children"].size(), 3u);
    const auto& news = root["children"][0];
    // The stored name and the shown displayName are separate fields, so both are checked.
    EXPECT_EQ(news["name"], "~!NEWS");
    EXPECT_EQ(news["displayName"], "News & RSS");
    EXPECT_EQ(news["unreadTotal"], 10);
    EXPECT_EQ(news["children"][1]["type"], "channel");
    EXPECT_EQ(news["children"][1]["title"], "Off");
    const auto& slashdot = news["children"][0]["children"][0];
    // Comparing the whole object makes an added, missing or renamed field fail the test, not just
    // a wrong value.
    EXPECT_EQ(slashdot, nlohmann::json::parse(R"({"type":"channel","id":1,"title":"Slashdot",
        "desc":"News for nerds","link":"http://rss.slashdot.org/Slashdot/slashdot","flags":32,
        "timestamp":1209637230,"numItems":12,"unread":10,"favCount":3,"aideRssFid":0})"));
    EXPECT_EQ(root["children"][1]["children"][0]["aideRssFid"], 77);
    EXPECT_EQ(root["children"][2]["displayName"], "Weather");
    EXPECT_TRUE(root["children"][2]["children"].empty());
}

// With no MyChannels.xml, the list comes from DefaultChannels.opml. A channel without a number
// prints `#-`, and the unchanged snapshot shows that the run created no store file.
TEST_F(ListCommandTest, WithoutAStoreFileShowsTheDefaultListAndWritesNothing) {
    const auto before = HomeFiles();
    const CliRun run = List();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "News & RSS  [0 channels, 0 unread]\n"
                       "  Default Feed  #-  off  0 unread of 0 items\n"
                       "Podcasts  [0 channels, 0 unread]\n"
                       "Weather  [0 channels, 0 unread]\n"
                       "0 channels switched on, 0 unread\n");
    EXPECT_EQ(HomeFiles(), before);
}

// A damaged store is still exit status 0. The parse error goes to standard error with its line,
// the default list is printed instead, and the file stays byte for byte as it was.
TEST_F(ListCommandTest, ADamagedStoreFileIsReportedAndLeftForTheNextChange) {
    UseStore("store/truncated.xml");
    const auto before = HomeFiles();
    const CliRun run = List();
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(StorePath() + " is damaged (unclosed token at line 5)"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("Default Feed"), std::string::npos);
    EXPECT_EQ(HomeFiles(), before);
    EXPECT_EQ(ReadWholeFile(StorePath()), ReadWholeFile(quillan::test::TestDataPath("store/truncated.xml")));
}

TEST_F(ListCommandTest, BadArgumentsAreUsageErrors) {
    // An unknown option, a repeated `--json` and a stray positional argument must each give status
    // 2, the usage line and no output.
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"--bogus"}, {"--json", "--json"}, {"x"}}) {
        const CliRun run = List(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "quillan-cli: usage: list [--json]\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ListCommandTest, ADeepTreePrintsAsJson) {
    // Builds a store with 10000 nested folders around one channel, to show that the JSON writer
    // handles very deep trees.
    constexpr int kDepth = 10000;
    std::string document = "<?xml version=\"1.0\"?><channelData>";
    for (int level = 0; level < kDepth; ++level) {
        document += "<folder text=\"f\">";
    }
    document += "<channel title=\"deep\" flags=\"32\" numItems=\"2\"/>";
    for (int level = 0; level < kDepth; ++level) {
        document += "</folder>";
    }
    document += "</channelData>";
    ASSERT_TRUE(WriteFileAtomically(StorePath(), document));
    const CliRun run = List({"--json"});
    ASSERT_EQ(run.status, 0);
    // The root has an empty name. The one channel has numItems 2 and no read marks, so
    // channelTotal is 1 and unreadTotal is 2.
    EXPECT_TRUE(run.out.starts_with(
        R"({"type":"folder","name":"","displayName":"","flags":512,"channelTotal":1,"unreadTotal":2,"children":[)"));
    // The channel has no id attribute in the store, so it prints as id 0.
    EXPECT_NE(run.out.find(R"({"type":"channel","id":0,"title":"deep")"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with(std::string("]}", 2) + "\n"));
    size_t closings = 0;
    // Counts non-overlapping `]}` by resuming two characters past each hit; each folder, the root
    // included, ends its children array with one.
    for (size_t found = run.out.find("]}"); found != std::string::npos;
         found = run.out.find("]}", found + 2)) {
        ++closings;
    }
    // The root, the nested folders, and the three reserved folders that loading adds after them.
    EXPECT_EQ(closings, static_cast<size_t>(kDepth + 1 + 3));
}

} // namespace quillan::cli
