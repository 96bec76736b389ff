/*
 * Runs the `parse` command on feed files and checks its text form, its one-JSON-object-per-line
 * form, its errors and its usage checks. Parse runs the tool on the fixture's home with the given
 * arguments. Fixture maps a name into the feeds test data. JsonLines turns standard output back
 * into objects, one per line. `files_` is a second temporary directory, used for generated broken
 * inputs and for media files that `--media` points at.
 */
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "feeds/CacheName.h"
#include "feeds/FeedTestSupport.h"
#include "platform/Files.h"
#include "platform/Utf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace quillan::cli {
namespace {

using test::CliRun;

class ParseCommandTest : public quillan::test::FixedClockTest {
protected:
    CliRun Parse(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--home", home_.Path(), "parse"});
        return test::RunQuillanCli(std::move(arguments));
    }

    std::string Fixture(const std::string& name) { return quillan::test::TestDataPath("feeds/" + name); }

    // Each line is parsed on its own, and nlohmann::json::parse throws on a line that is not JSON,
    // so stray text on standard output fails the test. Empty output gives an empty vector.
    std::vector<nlohmann::json> JsonLines(const std::string& text) {
        std::vector<nlohmann::json> objects;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            objects.push_back(nlohmann::json::parse(line));
        }
        return objects;
    }

    quillan::test::TemporaryDirectory home_;
    quillan::test::TemporaryDirectory files_;
};

// Each story prints as `[index] title` followed by indented fields. The index is the story's
// position in the feed, not its place in the printed order.
TEST_F(ParseCommandTest, PrintsStoriesAsText) {
    const CliRun run = Parse({Fixture("rss-stories.xml")});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("[0] Ferry timetable changes & new routes\n"
                           "  link: http://gazette.example.org/2024/06/ferry\n"
                           "  date: 1718092800\n"
                           "  author: harbourmaster@example.org (Ann Lee)\n"
                           "  group: 2\n"
                           "  postrank: 85\n"
                           "  flags: 0x0\n"
                           "  description:\n"
                           "    The new timetable starts on Monday.\n"),
              std::string::npos)
        << run.out;
    // An enclosure line gives the URL, then the type and length in bytes in parentheses; the type
    // keeps the case the feed wrote.
    EXPECT_NE(
        run.out.find("  enclosure: http://media.example.org/podcast/ep12.mp3 (Audio/MPEG, 12345678 bytes)\n"),
        std::string::npos);
    // Group by group: today's story first, the undated one last.
    EXPECT_LT(run.out.find("[1] Harbour podcast"), run.out.find("[0] Ferry"));
    EXPECT_LT(run.out.find("[0] Ferry"), run.out.find("[2] Undated notice"));
    // The run ends with a summary line of the story count and the newest date seen.
    EXPECT_NE(run.out.find("\n3 stories, newest date 1718179200\n"), std::string::npos);
}

TEST_F(ParseCommandTest, PrintsOneJsonObjectPerStory) {
    std::u16string cacheName;
    // MakeCacheName gives the file name that a downloaded enclosure would have. Writing a file by
    // that name into the `--media` directory makes the podcast's first enclosure look downloaded.
    ASSERT_TRUE(MakeCacheName(u"http://media.example.org/podcast/ep12.mp3", cacheName));
    ASSERT_TRUE(WriteFileAtomically(files_.Path() + ToUtf8(cacheName), "mp3"));
    const CliRun run = Parse({Fixture("rss-stories.xml"), "--json", "--media", files_.Path()});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    const std::vector<nlohmann::json> stories = JsonLines(run.out);
    // JSON objects come in printed order, so stories[0] is feed index 1, the podcast, as in the
    // text test.
    ASSERT_EQ(stories.size(), 3u);
    const nlohmann::json& podcast = stories[0];
    EXPECT_EQ(podcast["index"], 1);
    EXPECT_EQ(podcast["title"], "Harbour podcast, episode 12");
    EXPECT_EQ(podcast["date"], 1718173800);
    EXPECT_EQ(podcast["group"], 1);
    EXPECT_EQ(podcast["flags"], 0x8000);
    ASSERT_EQ(podcast["enclosures"].size(), 3u);
    EXPECT_EQ(podcast["enclosures"][1]["type"], "video/mp4");
    EXPECT_EQ(podcast["enclosures"][1]["length"], 999);
    EXPECT_EQ(stories[1]["postrank"], 85);
    EXPECT_EQ(stories[1]["author"], "harbourmaster@example.org (Ann Lee)");
    // The undated story has date 0 and the highest group number, which is why it prints last.
    EXPECT_EQ(stories[2]["date"], 0);
    EXPECT_EQ(stories[2]["group"], 12);
}

TEST_F(ParseCommandTest, BrokenFeedsFailWithTheLineAndTheReason) {
    const std::optional<std::string> feed = ReadWholeFile(Fixture("rss-stories.xml"));
    ASSERT_TRUE(feed);
    const std::string truncated = files_.Path() + "truncated.xml";
    // Cuts the feed just before the first `<PUBDATE>`, so one story is complete and parsed before
    // the error. If the tag were absent, find would return npos and substr would keep the whole
    // file.
    ASSERT_TRUE(WriteFileAtomically(truncated, feed->substr(0, feed->find("<PUBDATE>"))));
    const std::string empty = files_.Path() + "empty.xml";
    ASSERT_TRUE(WriteFileAtomically(empty, ""));
    struct Case {
        std::string path;
        std::string error;
        size_t stories;
    };
    const Case cases[] = {
        {truncated, "quillan-cli: " + truncated + ": line 25: no element found\n", 1},
        {empty, "quillan-cli: " + empty + ": line 1: no element found\n", 0},
        {Fixture("html-error-page.html"),
         "quillan-cli: " + Fixture("html-error-page.html") + ": line 6: mismatched tag\n", 0},
        {files_.Path() + "missing.xml",
         "quillan-cli: " + files_.Path() + "missing.xml: cannot be read: No such file or directory\n", 0},
    };
    // Each case must fail with the path, then either the line and the parser's reason or the
    // system's read error. Stories parsed before the fault still reach standard output: one for
    // the truncated feed, none for the others.
    for (const auto& testCase : cases) {
        const CliRun run = Parse({testCase.path, "--json"});
        EXPECT_EQ(run.status, kExitFailure) << testCase.path;
        EXPECT_EQ(run.err, testCase.error);
        EXPECT_EQ(JsonLines(run.out).size(), testCase.stories) << testCase.path;
    }
}

TEST_F(ParseCommandTest, BadArgumentsAreUsageErrors) {
    // In order: no file, only `--json`, `--media` without a directory, an unknown option, and two
    // feed files. Each must be a usage error with nothing on standard output.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--json"},
        {Fixture("rss-stories.xml"), "--media"},
        {Fixture("rss-stories.xml"), "--verbose"},
        {Fixture("rss-stories.xml"), Fixture("atom-stories.xml")},
    };
    for (const auto& arguments : cases) {
        const CliRun run = Parse(arguments);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("quillan-cli: parse: "), std::string::npos);
    }
}

} // namespace
} // namespace quillan::cli
