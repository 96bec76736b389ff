/*
 * Tests the add, remove and toggle commands, and refusal under a held writer lock, against the
 * three-channel tree that SetUp saves. Each command runs as a separate CLI call; List() then reads
 * the saved store back as JSON so the tests can check titles, links, flags, ids and each folder's
 * channelTotal and unreadTotal. SavedStore() snapshots taken before refused commands are compared
 * afterwards to show that nothing was written.
 */
#include "cli/ChannelHome.h"
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

using test::CliRun;

// A tree of News & RSS/Tech/Slashdot (#1, 7 unread), News & RSS/Quiet (#2, 4 unread, its content not
// counted) and Podcasts/Talk (#3, 2 unread).
class SubscriptionCommandsTest : public test::ChannelHomeTest {
protected:
    // SetUp gives the channels ids 1 to 3 and unread counts 7, 4 and 2. Quiet is flagged both
    // switched on and not counted, so its 4 unread never reach a folder's unreadTotal. The store
    // is saved once, after all three are added.
    void SetUp() override {
        ChannelHomeTest::SetUp();
        RssTreeNode& tech = AddFolder(News(), u"Tech");
        AddChannel(tech, u"Slashdot", u"http://rss.slashdot.org/Slashdot/slashdot", 1, 7);
        AddChannel(News(), u"Quiet", u"https://quiet.example/rss", 2, 4,
                   ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        AddChannel(*store_.FindReservedFolder(ReservedFolders::kPodcast), u"Talk",
                   u"https://talk.example/rss", 3, 2);
        SaveStore();
    }

    // channelTotal and unreadTotal of a folder of `list --json`.
    static std::pair<int, int> Totals(const nlohmann::json& folder) {
        return {folder["channelTotal"].get<int>(), folder["unreadTotal"].get<int>()};
    }
};

TEST_F(SubscriptionCommandsTest, AddSubscribesASwitchedOnChannelInTheNewsFolderOrTheNamedOne) {
    // Without --into the channel goes into News & RSS. It has no number yet, which shows as "#-"
    // here and as id 0 in the JSON.
    CliRun run = Run({"add", "https://new.example/feed.xml"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Added https://new.example/feed.xml (#-) to News & RSS.\n");
    // --into takes a folder path; "~!news/tech" resolves to News & RSS/Tech, as the output shows.
    run = Run({"add", "http://bolts.example/rss", "--title", "Bolts", "--into", "~!news/tech"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Added Bolts (#-) to News & RSS/Tech.\n");

    const nlohmann::json root = List();
    const nlohmann::json& news = root["children"][0];
    const nlohmann::json& added = news["children"].back();
    // Without --title the stored title is empty. Flags 0x22 are the value the toggle test reads
    // for a switched-on channel.
    EXPECT_EQ(added["title"], "");
    EXPECT_EQ(added["link"], "https://new.example/feed.xml");
    EXPECT_EQ(added["flags"], 0x22);
    EXPECT_EQ(added["id"], 0);
    EXPECT_EQ(news["children"][0]["children"].back()["title"], "Bolts");
    // Tech goes from 1 channel and 7 unread to 2 and 7, since a new channel adds nothing unread.
    // News holds Tech's 2 plus Quiet plus the new one, so 4 channels, still 7 unread because Quiet
    // is not counted. The root adds Talk: 5 channels and 7 + 2 = 9 unread.
    EXPECT_EQ(Totals(news["children"][0]), std::make_pair(2, 7));
    EXPECT_EQ(Totals(news), std::make_pair(4, 7));
    EXPECT_EQ(Totals(root), std::make_pair(5, 9));
}

TEST_F(SubscriptionCommandsTest, AddRefusesWhatItCannotSubscribe) {
    const std::string saved = SavedStore();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    };
    // The cases cover non-http schemes, a bare file name, a link already in the target folder (a
    // failure, not a usage error), an unknown folder, a missing or extra URL, and --title with no
    // value.
    const Case cases[] = {
        {{"add", "ftp://files.example/feed.xml"},
         kExitUsage,
         "quillan-cli: 'ftp://files.example/feed.xml' is not an http or https address; nothing was added\n"},
        {{"add", "file:///etc/passwd"},
         kExitUsage,
         "quillan-cli: 'file:///etc/passwd' is not an http or https address; nothing was added\n"},
        {{"add", "feed.xml"},
         kExitUsage,
         "quillan-cli: 'feed.xml' is not an http or https address; nothing was added\n"},
        {{"add", "https://talk.example/rss", "--into", "Podcasts"},
         kExitFailure,
         "quillan-cli: https://talk.example/rss is already subscribed in Podcasts as Talk (#3); nothing was "
         "added\n"},
        {{"add", "https://new.example/rss", "--into", "Nowhere"},
         kExitUsage,
         "quillan-cli: there is no folder 'Nowhere'\n"},
        {{"add"}, kExitUsage, "quillan-cli: usage: add URL [--title TEXT] [--into FOLDER]\n"},
        {{"add", "https://a.example/", "https://b.example/"},
         kExitUsage,
         "quillan-cli: usage: add URL [--title TEXT] [--into FOLDER]\n"},
        {{"add", "https://a.example/", "--title"},
         kExitUsage,
         "quillan-cli: usage: add URL [--title TEXT] [--into FOLDER]\n"},
    };
    for (const Case& testCase : cases) {
        const CliRun run = Run(testCase.arguments);
        EXPECT_EQ(run.status, testCase.status) << testCase.arguments.back();
        EXPECT_EQ(run.err, testCase.error);
        EXPECT_EQ(run.out, "");
    }
    // After every refusal, the store on disk is byte-for-byte what it was.
    EXPECT_EQ(SavedStore(), saved);
    // The same feed in another folder is another subscription.
    EXPECT_EQ(Run({"add", "https://talk.example/rss"}).status, kExitOk);
}

TEST_F(SubscriptionCommandsTest, RemoveDeletesTheChannelAndItsContentDirectory) {
    // Channel 1 gets a feed and a Media subdirectory, so remove must delete a non-empty directory
    // tree. Channel 2's feed shows that only the removed channel's directory goes.
    StoreFeed(1, "cli/harbour.xml");
    ASSERT_TRUE(CreatePath(ChannelDirectory(1) + "Media/"));
    StoreFeed(2, "cli/harbour.xml");
    const CliRun run = Run({"remove", "Slashdot"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Removed Slashdot (#1).\n");
    EXPECT_FALSE(PathExists(ChannelDirectory(1)));
    EXPECT_TRUE(PathExists(ChannelDirectory(2) + "feed.xml"));

    const nlohmann::json root = List();
    EXPECT_TRUE(root["children"][0]["children"][0]["children"].empty());
    // Tech is now empty: 0 channels, 0 unread. News counts Quiet only, 1 channel with 0 unread,
    // because Quiet is not counted. The root holds Quiet and Talk: 2 channels, with 2 unread from
    // Talk.
    EXPECT_EQ(Totals(root["children"][0]["children"][0]), std::make_pair(0, 0));
    EXPECT_EQ(Totals(root["children"][0]), std::make_pair(1, 0));
    EXPECT_EQ(Totals(root), std::make_pair(2, 2));

    // A channel that never got a directory goes just as well.
    ASSERT_EQ(Run({"add", "https://new.example/rss"}).status, kExitOk);
    // The new channel has no number, so it is named by its feed URL. The totals come back to 2 and
    // 2.
    EXPECT_EQ(Run({"remove", "https://new.example/rss"}).status, kExitOk);
    EXPECT_EQ(Totals(List()), std::make_pair(2, 2));
}

TEST_F(SubscriptionCommandsTest, ToggleSwitchesOffAndOnWithTheFolderTotals) {
    CliRun run = Run({"toggle", "1"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Slashdot (#1) is now switched off.\n");
    nlohmann::json root = List();
    // Saved while off, the channel is saved as one without content.
    EXPECT_EQ(root["children"][0]["children"][0]["children"][0]["flags"], 0x2);
    // A switched-off channel counts toward neither total, so Tech drops to 0 and 0. The root keeps
    // Quiet and Talk with Talk's 2 unread.
    EXPECT_EQ(Totals(root["children"][0]["children"][0]), std::make_pair(0, 0));
    EXPECT_EQ(Totals(root), std::make_pair(2, 2));

    // A channel whose content is not counted moves the channel totals only.
    run = Run({"toggle", "Quiet"});
    EXPECT_EQ(run.out, "Quiet (#2) is now switched off.\n");
    // Switching Quiet off takes the root from 2 channels to 1 and leaves unread at 2, because
    // Quiet's unread never counted.
    EXPECT_EQ(Totals(List()), std::make_pair(1, 2));

    run = Run({"toggle", "Slashdot"});
    EXPECT_EQ(run.out, "Slashdot (#1) is now switched on.\n");
    root = List();
    EXPECT_EQ(root["children"][0]["children"][0]["children"][0]["flags"], 0x22);
    // Saved while off, the channel let go of its read marks; it comes back with nothing unread.
    EXPECT_EQ(Totals(root["children"][0]), std::make_pair(1, 0));
    EXPECT_EQ(Totals(root), std::make_pair(2, 2));
}

TEST_F(SubscriptionCommandsTest, AnUnknownOrAmbiguousChannelChangesNothing) {
    // A second channel titled Talk, unnumbered in News, makes the name "Talk" match two channels,
    // which the error lists as "#-" and "#3".
    ASSERT_EQ(Run({"add", "https://other.example/rss", "--title", "Talk"}).status, kExitOk);
    const std::string saved = SavedStore();
    // Each command is copied into a std::string so that it can be joined into the expected usage
    // line.
    for (const std::string command : {"remove", "toggle"}) {
        CliRun run = Run({command, "Talk"});
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.err,
                  "quillan-cli: 'Talk' names 2 channels (#-, #3); name one by its number or feed URL\n");
        run = Run({command, "Nothing"});
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_NE(run.err.find("there is no channel 'Nothing'"), std::string::npos);
        run = Run({command});
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.err, "quillan-cli: usage: " + command + " CHANNEL\n");
    }
    EXPECT_EQ(SavedStore(), saved);
}

TEST_F(SubscriptionCommandsTest, AHeldWriterLockRefusesEveryChange) {
    StoreFeed(1, "cli/harbour.xml");
    const std::string saved = SavedStore();
    // This InstanceLock stands for another running Quillan holding the home. Every command listed
    // next must exit with kExitBusy, print nothing to stdout and change nothing.
    InstanceLock gui;
    ASSERT_EQ(gui.TryAcquire(home_.Path()), InstanceLockStatus::kAcquired);
    // show, mark-read and mark-unread are refused along with add, remove and toggle.
    const std::vector<std::vector<std::string>> changes = {
        {"add", "https://new.example/rss"},
        {"remove", "1"},
        {"toggle", "1"},
        {"show", "1", "0"},
        {"mark-read", "1", "0"},
        {"mark-read", "1", "--all"},
        {"mark-unread", "1", "0"},
    };
    for (const auto& arguments : changes) {
        const CliRun run = Run(arguments);
        EXPECT_EQ(run.status, kExitBusy) << arguments[0];
        EXPECT_NE(run.err.find("in use by another Quillan"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(SavedStore(), saved);
    EXPECT_TRUE(PathExists(ChannelDirectory(1) + "feed.xml"));
    // A read-only command still works while the lock is held.
    const CliRun headlines = Run({"headlines", "1"});
    EXPECT_EQ(headlines.status, kExitOk) << headlines.err;
    EXPECT_NE(headlines.out.find("Ferry strike ends"), std::string::npos);
}

} // namespace
} // namespace quillan::cli
