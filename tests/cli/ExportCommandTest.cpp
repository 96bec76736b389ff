/*
 * Tests the export command of the CLI, run in process against temporary homes. A home with no
 * saved tree exports the default tree as OPML to standard output and does not create
 * MyChannels.xml. --folder picks one subtree, a file argument receives the output, and a folder
 * exported this way imports into another home. Bad arguments fail with a one-line message, and a
 * backslash escapes a slash inside a folder name.
 */
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan::cli {

namespace {

using test::CliRun;
using test::RunQuillanCli;

// Prepends --home so that the run reads and writes only the given directory.
CliRun RunIn(const quillan::test::TemporaryDirectory& home, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--home", home.Path()});
    return RunQuillanCli(std::move(arguments));
}

} // namespace

TEST(ExportCommandTest, WritesTheTreeToStandardOutputWithoutTouchingTheHome) {
    quillan::test::TemporaryDirectory home;
    const CliRun run = RunIn(home, {"export"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(run.out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"2.0\""));
    // The folder's display name appears XML-escaped in text, and its stored reserved name appears
    // in quillan:folder.
    EXPECT_NE(run.out.find("<outline text=\"News &amp; RSS\" quillan:folder=\"~!NEWS\">"), std::string::npos);
    EXPECT_NE(run.out.find("xmlUrl=\"https://news.ycombinator.com/rss\""), std::string::npos);
    EXPECT_FALSE(PathExists(home.Path() + "MyChannels.xml"));
}

TEST(ExportCommandTest, OneFolderToAFileComesBackIntoAnotherHome) {
    quillan::test::TemporaryDirectory home;
    ASSERT_EQ(RunIn(home, {"import", quillan::test::TestDataPath("opml/Basic.opml")}).status, kExitOk);
    const std::string file = home.Path() + "tech.opml";
    // "TECH/gadgets" still finds the imported Tech/Gadgets folder, so folder paths match without
    // regard to letter case.
    const CliRun run = RunIn(home, {"export", file, "--folder", "TECH/gadgets"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(run.out.empty());
    const auto document = ReadWholeFile(file);
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("<outline text=\"Gadgets\">"), std::string::npos);
    EXPECT_NE(document->find("https://bolts.example/rss"), std::string::npos);
    // A channel of Basic.opml outside Gadgets must be left out of the folder export.
    EXPECT_EQ(document->find("https://zeta.example/feed"), std::string::npos);

    quillan::test::TemporaryDirectory other;
    // "News & RSS" is the display name of the reserved News folder; the export below names the
    // same folder by its stored name ~!NEWS.
    ASSERT_EQ(RunIn(other, {"import", file, "--into", "News & RSS"}).status, kExitOk);
    const CliRun back = RunIn(other, {"export", "--folder", "~!NEWS/Gadgets"});
    ASSERT_EQ(back.status, kExitOk) << back.err;
    EXPECT_NE(back.out.find("https://bolts.example/rss"), std::string::npos);
    EXPECT_NE(back.out.find("https://entry.example/rss"), std::string::npos);
}

TEST(ExportCommandTest, BadArgumentsAndUnwritableFilesFail) {
    quillan::test::TemporaryDirectory home;
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"export", "--folder", "No such folder"}, kExitUsage},
        {{"export", "--folder"}, kExitUsage},
        {{"export", "a.opml", "b.opml"}, kExitUsage},
        {{"export", "--into", "x"}, kExitUsage},
        {{"export", home.Path() + "missing/list.opml"}, kExitFailure},
    };
    for (const auto& testCase : cases) {
        const CliRun run = RunIn(home, testCase.arguments);
        EXPECT_EQ(run.status, testCase.status) << testCase.arguments.back();
        EXPECT_TRUE(run.out.empty());
        // When the first newline is the last character, the message is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

TEST(ExportCommandTest, FolderPathsEscapeSlashesInNames) {
    quillan::test::TemporaryDirectory home;
    const std::string list = home.Path() + "slash.opml";
    ASSERT_TRUE(WriteFileAtomically(list, "<opml><body><outline text=\"Music\"><outline text=\"AC/DC\">"
                                          "<outline text=\"Riffs\" xmlUrl=\"https://riffs.example/rss\"/>"
                                          "</outline></outline></body></opml>"));
    ASSERT_EQ(RunIn(home, {"import", list}).status, kExitOk);
    // Leading and trailing slashes are accepted, and "\/" keeps the slash inside a name, so
    // "ac\/dc" is the one folder AC/DC.
    const CliRun run = RunIn(home, {"export", "--folder", "/music/ac\\/dc/"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NE(run.out.find("<outline text=\"AC/DC\">"), std::string::npos);
    // Without the escape the path splits into three levels, Music, AC and DC, which names no
    // folder.
    EXPECT_EQ(RunIn(home, {"export", "--folder", "Music/AC/DC"}).status, kExitUsage);
}

} // namespace quillan::cli
