/*
 * Exercises the `show`, `mark-read` and `mark-unread` commands on a home built through
 * ChannelHomeTest. SetUp adds Harbour as channel 1 and Talk as channel 2, saves the store, and
 * stores cli/harbour.xml as channel 1's fetched feed. Counts reads four numbers from `list --json`
 * after each command, and SavedStore snapshots let tests prove that a failing or repeated command
 * wrote nothing. DownloadedPath gives the path where a downloaded enclosure of channel 1 would
 * sit.
 */
#include "cli/ChannelHome.h"
#include "feeds/CacheName.h"
#include "shell/ChannelCounts.h"

#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

using test::CliRun;

// The newest date of cli/harbour.xml: Wednesday 12 June 2024, 11:45 UTC.
constexpr uint32_t kFeedTimestamp = 1718192700;

// News & RSS/Harbour (#1) holds the six stories of cli/harbour.xml, story 2 read (5 unread);
// Podcasts/Talk (#2) has 2 unread stories.
class ReadMarkCommandsTest : public test::ChannelHomeTest {
protected:
    void SetUp() override {
        ChannelHomeTest::SetUp();
        // Harbour gets the timestamp of the stored feed's newest date, so the tree and the feed
        // agree in the tests that do not change it.
        harbour_ = &AddChannel(News(), u"Harbour", u"http://harbour.example.org/rss", 1, 6);
        harbour_->SetTimestamp(Timestamp(kFeedTimestamp));
        ChangeCountedChannel(store_, *harbour_, [&] { harbour_->MarkItemRead(2); });
        AddChannel(*store_.FindReservedFolder(ReservedFolders::kPodcast), u"Talk",
                   u"https://talk.example/rss", 2, 2);
        SaveStore();
        // The store is saved before the feed file is stored, so every command starts from both on
        // disk.
        StoreFeed(1, "cli/harbour.xml");
    }

    // Harbour's unread and item counts, the news folder's unread total and the root's, from
    // `list --json`.
    std::vector<int> Counts() {
        // After SetUp this is {5, 6, 5, 7}: Harbour has 5 of 6 unread, News has 5, and the root
        // has 5 plus Talk's 2.
        const nlohmann::json root = List();
        const nlohmann::json& news = root["children"][0];
        return {news["children"][0]["unread"].get<int>(), news["children"][0]["numItems"].get<int>(),
                news["unreadTotal"].get<int>(), root["unreadTotal"].get<int>()};
    }

    std::string DownloadedPath(const std::u16string& url) {
        std::u16string name;
        EXPECT_TRUE(MakeCacheName(url, name));
        // Media files live in the channel's directory under `Media/`, named by MakeCacheName of
        // the enclosure URL.
        return ChannelDirectory(1) + "Media/" + ToUtf8(name);
    }

    RssChannelObject* harbour_ = nullptr;
};

TEST_F(ReadMarkCommandsTest, ShowPrintsTheStoryAndMarksItReadOnce) {
    const std::string audio = DownloadedPath(u"http://media.example.org/strike.mp3");
    ASSERT_TRUE(CreatePath(ChannelDirectory(1) + "Media/"));
    ASSERT_TRUE(WriteFileAtomically(audio, "ID3"));
    // The output has header lines, one line per enclosure, a blank line and then the story text.
    // An enclosure whose file exists ends with `downloaded as` and the path.
    const CliRun run = Run({"show", "Harbour", "1"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(
        run.out.starts_with("Title: Ferry strike ends\n"
                            "Date: 6/12/2024 11:45 AM\n"
                            "Link: http://harbour.example.org/strike\n"
                            "Author: desk@harbour.example.org (News Desk)\n"
                            "Enclosure: http://media.example.org/strike.mp3 (audio/mpeg, 1234 bytes), "
                            "downloaded as " +
                            audio +
                            "\n"
                            "Enclosure: http://media.example.org/strike.jpg (image/jpeg, 99 bytes)\n"
                            "\n"
                            "The strike is over."))
        << run.out;
    EXPECT_NE(run.out.find("Ferries run again.\n"), std::string::npos);
    // Showing story 1 marks it read, so Harbour, News and the root each drop by one, from {5, 6,
    // 5, 7}.
    EXPECT_EQ(Counts(), (std::vector<int>{4, 6, 4, 6}));

    // Shown again, the story is read already: nothing changes, nothing is written.
    const std::string saved = SavedStore();
    // The channel can be named by its number as well as its title. Because the story is already
    // read, the second run changes no count and leaves the saved store byte for byte as it was.
    EXPECT_EQ(Run({"show", "1", "1"}).out, run.out);
    EXPECT_EQ(SavedStore(), saved);
}

TEST_F(ReadMarkCommandsTest, ShowAsJson) {
    const CliRun run = Run({"show", "1", "1", "--json"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const nlohmann::json story = nlohmann::json::parse(run.out);
    EXPECT_EQ(story["channel"], 1);
    EXPECT_EQ(story["index"], 1);
    EXPECT_EQ(story["title"], "Ferry strike ends");
    EXPECT_EQ(story["date"], kFeedTimestamp);
    EXPECT_EQ(story["dateText"], "6/12/2024 11:45 AM");
    EXPECT_EQ(story["author"], "desk@harbour.example.org (News Desk)");
    // No media file is created in this test, so `file` is JSON null.
    EXPECT_EQ(story["enclosures"][0], nlohmann::json::parse(R"({"url":"http://media.example.org/strike.mp3",
        "type":"audio/mpeg","length":1234,"file":null})"));
    EXPECT_TRUE(story["text"].get<std::string>().starts_with("The strike is over."));
}

// The store now claims 3 items, all read, while the stored feed has six. The store is saved with
// {0, 3, 0, 2}, and `show` takes the feed's six stories as all unread before marking story 4 read.
TEST_F(ReadMarkCommandsTest, AFeedThatIsNotTheOneTheTreeKnowsStartsOverUnreadBeforeTheStoryIsRead) {
    harbour_->SetItemCount(3);
    harbour_->MarkAllRead();
    SaveStore();
    ASSERT_EQ(Counts(), (std::vector<int>{0, 3, 0, 2}));
    const CliRun run = Run({"show", "1", "4"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(run.out.starts_with("Title: Old pier\nDate: 1/5/2008 10:00 AM\n")) << run.out;
    // Six unread less the one just shown gives 5 of 6, and the root's 7 is 5 plus Talk's 2. The
    // channel's timestamp becomes the feed's.
    EXPECT_EQ(Counts(), (std::vector<int>{5, 6, 5, 7}));
    EXPECT_EQ(List()["children"][0]["children"][0]["timestamp"], kFeedTimestamp);
}

TEST_F(ReadMarkCommandsTest, MarkReadAndUnreadMoveTheTotals) {
    struct Step {
        std::vector<std::string> arguments;
        std::string said;
        std::vector<int> counts;
    };
    // Steps run in order on one store, each starting from the last: 5 unread becomes 4 after story
    // 0 is read, then 5 after story 2 is unread, then 0 after `--all`. The root follows as 6, 7
    // and then Talk's 2. A repeated step says `already` and changes nothing, and `--all` may come
    // before or after the channel.
    const Step steps[] = {
        {{"mark-read", "1", "0"}, "Story 0 of Harbour (#1) is now read; 4 of 6 unread.\n", {4, 6, 4, 6}},
        {{"mark-read", "1", "0"}, "Story 0 of Harbour (#1) was already read; 4 of 6 unread.\n", {4, 6, 4, 6}},
        {{"mark-unread", "Harbour", "2"},
         "Story 2 of Harbour (#1) is now unread; 5 of 6 unread.\n",
         {5, 6, 5, 7}},
        {{"mark-unread", "1", "2"},
         "Story 2 of Harbour (#1) was already unread; 5 of 6 unread.\n",
         {5, 6, 5, 7}},
        {{"mark-read", "1", "--all"},
         "Marked 5 stories of Harbour (#1) read; 0 of 6 unread.\n",
         {0, 6, 0, 2}},
        {{"mark-read", "--all", "1"},
         "Marked 0 stories of Harbour (#1) read; 0 of 6 unread.\n",
         {0, 6, 0, 2}},
    };
    for (const Step& step : steps) {
        const CliRun run = Run(step.arguments);
        EXPECT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(run.out, step.said);
        EXPECT_EQ(Counts(), step.counts) << step.said;
    }
}

TEST_F(ReadMarkCommandsTest, BadIndexesAndArgumentsChangeNothing) {
    const std::string saved = SavedStore();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    };
    // Indexes run from 0 to 5, so 6 is out of range. A channel with no stored feed is a failure,
    // not a usage error. A non-number, a negative index, a missing index and an extra `--all` are
    // usage errors, and `mark-unread` accepts no `--all`.
    const Case cases[] = {
        {{"show", "1", "6"},
         kExitUsage,
         "quillan-cli: Harbour (#1) has no story 6 (it has 6, numbered from 0)\n"},
        {{"mark-unread", "1", "99"},
         kExitUsage,
         "quillan-cli: Harbour (#1) has no story 99 (it has 6, numbered from 0)\n"},
        {{"show", "Talk", "0"},
         kExitFailure,
         "quillan-cli: Talk (#2) has no stored stories yet; refresh it first\n"},
        {{"show", "1", "x"}, kExitUsage, "quillan-cli: usage: show CHANNEL INDEX [--json]\n"},
        {{"show", "1", "-1"}, kExitUsage, "quillan-cli: usage: show CHANNEL INDEX [--json]\n"},
        {{"show", "1"}, kExitUsage, "quillan-cli: usage: show CHANNEL INDEX [--json]\n"},
        {{"show", "1", "0", "--all"}, kExitUsage, "quillan-cli: usage: show CHANNEL INDEX [--json]\n"},
        {{"mark-read", "1"}, kExitUsage, "quillan-cli: usage: mark-read CHANNEL INDEX|--all\n"},
        {{"mark-read", "1", "0", "--all"}, kExitUsage, "quillan-cli: usage: mark-read CHANNEL INDEX|--all\n"},
        {{"mark-unread", "1", "--all"}, kExitUsage, "quillan-cli: usage: mark-unread CHANNEL INDEX\n"},
        {{"mark-read", "Nobody", "--all"},
         kExitUsage,
         "quillan-cli: there is no channel 'Nobody' (name one by the number list shows after '#', its feed "
         "URL or "
         "its title)\n"},
    };
    for (const Case& testCase : cases) {
        const CliRun run = Run(testCase.arguments);
        EXPECT_EQ(run.status, testCase.status) << testCase.arguments[0] << " " << testCase.arguments.back();
        EXPECT_EQ(run.err, testCase.error);
        EXPECT_EQ(run.out, "");
    }
    // Every case has failed by now, and the saved store must equal the snapshot taken before them.
    EXPECT_EQ(SavedStore(), saved);
}

} // namespace
} // namespace quillan::cli
