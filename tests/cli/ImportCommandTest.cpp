/*
 * Tests the import command, which merges an OPML file into a home's channel tree and saves
 * MyChannels.xml. SavedChannels reloads the saved tree and flattens it into sorted "folder
 * path|title|link" strings, so a test can compare whole trees or look for one channel. The tests
 * cover a first import into an empty home and a repeat of it, the --into target folder, and
 * arguments or files that must leave the saved tree unchanged. They also cover the refusal of a
 * writer while the home lock is held.
 */
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "model/RssChannelObject.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan::cli {

namespace {

using test::CliRun;
using test::RunQuillanCli;

// Each channel of the home's saved tree as "folder path|title|link".
std::vector<std::string> SavedChannels(const std::string& home) {
    RssChannelStore store;
    EXPECT_TRUE(store.LoadFromFile(home + "MyChannels.xml"));
    std::vector<std::string> channels;
    for (const RssChannelObject* channel : store.GetChannels()) {
        std::string path;
        // Walks up from the channel's folder and stops before the root, which has no parent,
        // putting each name in front. A channel under Tech/Gadgets gets "Tech/Gadgets/", and one
        // directly under the root gets an empty path.
        for (const RssTreeNode* folder = channel->GetTreeNode()->GetParent(); folder->GetParent();
             folder = folder->GetParent()) {
            path = ToUtf8(folder->GetObject().GetName()) + "/" + path;
        }
        channels.push_back(path + "|" + ToUtf8(channel->GetName()) + "|" + ToUtf8(channel->GetLink()));
    }
    // Sorting makes the comparison of two loads independent of the order in which GetChannels
    // returns the channels.
    std::sort(channels.begin(), channels.end());
    return channels;
}

bool HasChannel(const std::vector<std::string>& channels, const std::string& channel) {
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

class ImportCommandTest : public testing::Test {
protected:
    CliRun Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--home", home_.Path()});
        return RunQuillanCli(std::move(arguments));
    }

    quillan::test::TemporaryDirectory home_;
    const std::string basic_ = quillan::test::TestDataPath("opml/Basic.opml");
};

} // namespace

TEST_F(ImportCommandTest, FirstImportSavesTheDefaultTreeWithTheFileMergedIntoTheRoot) {
    const CliRun run = Run({"import", basic_});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // A first import into a home with no tree saves the default list, and the count reports only
    // the five channels that came from the file.
    EXPECT_EQ(run.out, "Imported 5 new channels from " + basic_ + ".\n");
    const auto channels = SavedChannels(home_.Path());
    EXPECT_TRUE(HasChannel(channels, "Tech/Gadgets/|Bolts|https://bolts.example/rss"));
    EXPECT_TRUE(HasChannel(channels, "news/|Daily|https://daily.example/rss"));
    // The default list came first, into the reserved folders.
    EXPECT_TRUE(HasChannel(channels, "~!NEWS/Technology/|Hacker News|https://news.ycombinator.com/rss"));

    const CliRun again = Run({"import", basic_});
    ASSERT_EQ(again.status, kExitOk) << again.err;
    // A repeat import adds no channels, and the saved tree stays equal to the first one.
    EXPECT_EQ(again.out, "Imported 0 new channels from " + basic_ + ".\n");
    EXPECT_EQ(SavedChannels(home_.Path()), channels);
}

TEST_F(ImportCommandTest, IntoNamesAFolderByDisplayOrStoredNames) {
    // "news & rss" is the lowercased display name of the reserved News folder, and "~!podcast" the
    // lowercased stored name of Podcasts. Both resolve, as the ~!NEWS and ~!PODCAST paths below
    // show.
    ASSERT_EQ(Run({"import", basic_, "--into", "news & rss/Technology"}).status, kExitOk);
    ASSERT_EQ(
        Run({"import", quillan::test::TestDataPath("opml/Duplicates.opml"), "--into", "~!podcast"}).status,
        kExitOk);
    const auto channels = SavedChannels(home_.Path());
    EXPECT_TRUE(HasChannel(channels, "~!NEWS/Technology/Tech/Gadgets/|Bolts|https://bolts.example/rss"));
    EXPECT_TRUE(HasChannel(channels, "~!PODCAST/NEWS/Local/|Town|https://town.example/rss"));
}

TEST_F(ImportCommandTest, NothingChangesWhenTheImportCannotBeDone) {
    // The first import gives a saved tree for every failing case to be compared against.
    ASSERT_EQ(Run({"import", basic_}).status, kExitOk);
    const auto saved = ReadWholeFile(home_.Path() + "MyChannels.xml");
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"import", quillan::test::TestDataPath("opml/Malformed.opml")}, kExitFailure},
        {{"import", home_.Path() + "missing.opml"}, kExitFailure},
        {{"import", basic_, "--into", "No such folder"}, kExitUsage},
        {{"import", basic_, "--into", "Tech/Zeta"}, kExitUsage},
        {{"import"}, kExitUsage},
        {{"import", basic_, basic_}, kExitUsage},
        {{"import", basic_, "--into"}, kExitUsage},
        {{"import", basic_, "--onto", "Tech"}, kExitUsage},
    };
    for (const auto& testCase : cases) {
        const CliRun run = Run(testCase.arguments);
        EXPECT_EQ(run.status, testCase.status) << testCase.arguments.back();
        EXPECT_TRUE(run.out.empty()) << testCase.arguments.back();
        // Each refused import prints exactly one error line and leaves MyChannels.xml byte for
        // byte as it was.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_EQ(ReadWholeFile(home_.Path() + "MyChannels.xml"), saved) << testCase.arguments.back();
    }
}

TEST_F(ImportCommandTest, SecondWriterIsRefusedWhileReadersGoOn) {
    // The lock is taken as the window would take it. Import, which writes, is refused with
    // kExitBusy and saves no tree, while export, which only reads, still succeeds.
    InstanceLock gui;
    ASSERT_EQ(gui.TryAcquire(home_.Path()), InstanceLockStatus::kAcquired);
    const CliRun refused = Run({"import", basic_});
    EXPECT_EQ(refused.status, kExitBusy);
    EXPECT_NE(refused.err.find("in use by another Quillan"), std::string::npos) << refused.err;
    EXPECT_FALSE(PathExists(home_.Path() + "MyChannels.xml"));
    EXPECT_EQ(Run({"export"}).status, kExitOk);

    // Once the lock is released, the same import succeeds.
    gui.Release();
    EXPECT_EQ(Run({"import", basic_}).status, kExitOk);
}

} // namespace quillan::cli
