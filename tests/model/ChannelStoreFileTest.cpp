/*
 * Checks how RssChannelStore writes its XML store file. The tests cover the exact bytes, with CRLF
 * line ends and escaped attributes, and the flags and read states written for each channel. They
 * also check that loading a saved file and saving it again gives the same bytes, that a failed
 * save leaves the previous file in place, and that a tree ten thousand folders deep works on a
 * small stack. The fixture fixes the time zone and gives each test a temporary directory; Save
 * writes to one path in that directory and returns what reached the disk.
 */
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/resource.h>

namespace quillan {

namespace {

// The store file's times are local: the tests read and write them in UTC.
class ChannelStoreFileTest : public ::testing::Test {
protected:
    // Each call overwrites the same file; "(no file)" is returned when nothing can be read, so a
    // failed save shows up as a mismatch in the comparison instead of ending the test.
    std::string Save(RssChannelStore& store) {
        const std::string path = directory_.Path() + "MyChannels.xml";
        EXPECT_TRUE(store.SaveToFile(path));
        return ReadWholeFile(path).value_or("(no file)");
    }

    test::ScopedTimeZone zone_{"UTC"};
    test::TemporaryDirectory directory_;
};

// Every expected file begins and ends with these, and each line ends in CRLF.
constexpr const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<channelData>\r\n";
constexpr const char* kFooter = "</channelData>\r\n";

// The parent takes ownership of the new node, and the returned reference is to the child as stored
// in the tree, so further folders and channels can be added under it.
RssTreeNode& AddFolder(RssTreeNode& parent, std::u16string name, uint32_t flags) {
    auto folder = std::make_unique<RssObject>(std::move(name));
    folder->SetFlags(flags);
    return parent.AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
}

// Every channel made here has the same link and an empty description, so the tests differ only in
// title and flags.
std::unique_ptr<RssChannelObject> MakeChannel(std::u16string title, uint32_t flags) {
    auto channel = std::make_unique<RssChannelObject>(std::move(title), u"http://example.com/feed", u"");
    channel->SetFlags(flags);
    return channel;
}

// Runs the work on a thread with a small stack (512 KB), where recursion as deep as a tree of
// thousands of levels would overflow.
void RunWithSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create needs;
    // the argument carries the std::function, which stays alive because the caller joins before
    // returning.
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)), 0);
    // Joining makes the caller wait until the work ends, so references the work captured from the
    // caller stay valid.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace

// The skeleton is exactly the three reserved folders, empty and in this order: the news folder
// with flags 512 (0x200) and the other two with 2560 (0xA00).
TEST_F(ChannelStoreFileTest, TheDefaultSkeletonSavesAsThreeEmptyFolders) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    EXPECT_EQ(Save(store), std::string(kHeader) +
                               "<folder text=\"~!NEWS\" flags=\"512\">\r\n</folder>\r\n"
                               "<folder text=\"~!PODCAST\" flags=\"2560\">\r\n</folder>\r\n"
                               "<folder text=\"~!WEATHER\" flags=\"2560\">\r\n</folder>\r\n" +
                               kFooter);
}

TEST_F(ChannelStoreFileTest, WritesChannelsWithEveryAttributeInOrder) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
    // In the file this folder keeps only 0x200 (512); the other bits set here are dropped on
    // saving.
    news.GetObject().SetFlags(0x200 | 0x1 | 0x2000 | 0x10000 | 0x20000);
    RssTreeNode& folder = AddFolder(news, u"Tech <&\"'>", 0x4);
    auto channel = std::make_unique<RssChannelObject>(u"T & <x>", u"http://e.com/f?a=1&b=2", u"d \"q\" '");
    channel->SetId(7);
    // In memory this is 81953, yet the file shows 16416, which is 0x4020: only 0x20 and 0x4000 are
    // written.
    channel->SetFlags(0x20 | 0x1 | 0x10000 | 0x4000);
    channel->SetTimestampText(u"2007-03-05T18:02:44");
    channel->SetFavCount(std::numeric_limits<uint64_t>::max());
    channel->SetAideRssFid(123);
    channel->SetItemCount(12);
    // With 12 items and marks at 0 and 8, the mark bytes are 0x01 and 0x01, written as "0101", and
    // unread is 12 minus 2, which is 10.
    channel->MarkItemRead(0);
    channel->MarkItemRead(8);
    store.AddChannel(folder, std::move(channel));

    // Attributes come in the fixed order id, title, desc, link, timestamp, flags, favCount,
    // aideRssFid, numItems, itemData, unread. The characters & < > " ' become entities in names
    // and links alike, and the largest uint64 count is written in full.
    EXPECT_EQ(Save(store),
              std::string(kHeader) + "<folder text=\"~!NEWS\" flags=\"512\">\r\n" +
                  "<folder text=\"Tech &lt;&amp;&quot;&apos;&gt;\" flags=\"4\">\r\n"
                  "<channel id=\"7\" title=\"T &amp; &lt;x&gt;\" desc=\"d &quot;q&quot; &apos;\" "
                  "link=\"http://e.com/f?a=1&amp;b=2\" timestamp=\"2007-03-05T18:02:44\" flags=\"16416\" "
                  "favCount=\"18446744073709551615\" aideRssFid=\"123\" numItems=\"12\" itemData=\"0101\" "
                  "unread=\"10\" />\r\n"
                  "</folder>\r\n</folder>\r\n"
                  "<folder text=\"~!PODCAST\" flags=\"2560\">\r\n</folder>\r\n"
                  "<folder text=\"~!WEATHER\" flags=\"2560\">\r\n</folder>\r\n" +
                  kFooter);
    // The folder keeps its view markers in memory; only the file goes without them.
    EXPECT_EQ(news.GetObject().GetFlags(), 0x200u | 0x1 | 0x2000 | 0x10000 | 0x20000);
}

// Each case is a channel without 0x20 or with 0x40 or 0x80. It is saved with its counts and marks
// emptied, and, as checked below, saving also clears the in-memory channel's fetch time and read
// marks.
TEST_F(ChannelStoreFileTest, ChannelsSwitchedOffOrAtWorkAreSavedWithoutReadStates) {
    const uint32_t cases[] = {0x0, 0x20 | 0x40, 0x20 | 0x80, 0x40};
    for (const uint32_t flags : cases) {
        RssChannelStore store;
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        auto channel = MakeChannel(u"c", flags);
        channel->SetItemCount(20);
        channel->MarkItemRead(3);
        channel->SetFetchTime(Timestamp(1000));
        RssChannelObject& added = store.AddChannel(*store.GetRoot(), std::move(channel));
        const std::string saved = Save(store);
        // The file clears 0xC0 and sets 0x2: 0x20|0x40 (96) is saved as 34, and 0x40 alone is
        // saved as 2.
        const uint32_t expectedFlags = (flags & ~0xC0u) | 0x2;
        EXPECT_NE(
            saved.find("flags=\"" + std::to_string(expectedFlags) +
                       "\" favCount=\"0\" aideRssFid=\"0\" numItems=\"0\" itemData=\"\" unread=\"0\" />"),
            std::string::npos)
            << flags << "\n"
            << saved;
        EXPECT_EQ(added.GetFetchTime(), Timestamp());
        EXPECT_EQ(added.GetItemStates().GetBitCount(), 0u);
    }
}

// Nine items fill one byte and one bit of a second, so all nine read gives "ff01"; MarkAllRead
// then sets the whole second byte, giving "ffff" although only nine items exist.
TEST_F(ChannelStoreFileTest, ReadMarksAreWrittenAsLowerCaseHexBytes) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    RssChannelObject& channel = store.AddChannel(*store.GetRoot(), MakeChannel(u"nine", 0x20));
    channel.SetItemCount(9);
    for (uint32_t index = 0; index < 9; ++index) {
        channel.MarkItemRead(index);
    }
    EXPECT_NE(Save(store).find("numItems=\"9\" itemData=\"ff01\" unread=\"0\""), std::string::npos);
    channel.MarkAllRead();
    EXPECT_NE(Save(store).find("numItems=\"9\" itemData=\"ffff\" unread=\"0\""), std::string::npos);
}

// Uses names with characters outside ASCII, including one above U+FFFF, an empty folder name, a
// large id and a timestamp text, then compares the bytes saved after loading with the bytes saved
// before.
TEST_F(ChannelStoreFileTest, ATreeSavedAndLoadedSavesTheSameBytes) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
    RssTreeNode& world = AddFolder(news, u"World \u00E9\u20AC\U0001F4F0", 0);
    AddFolder(world, u"", 0);
    RssChannelObject& first = store.AddChannel(world, MakeChannel(u"First \u201Cquoted\u201D", 0x20));
    first.SetItemCount(17);
    first.MarkItemRead(16);
    first.SetId(16384);
    first.SetTimestampText(u"2038-01-19T03:14:07");
    store.AddChannel(news, MakeChannel(u"Second", 0x22)).SetItemCount(4);
    store.AddChannel(*store.FindReservedFolder(ReservedFolders::kPodcast), MakeChannel(u"Off", 0));
    const std::string saved = Save(store);

    RssChannelStore loaded;
    ASSERT_TRUE(loaded.LoadFromFile(directory_.Path() + "MyChannels.xml"));
    EXPECT_EQ(Save(loaded), saved);
    ASSERT_EQ(loaded.GetChannels().size(), 3u);
    EXPECT_EQ(loaded.GetChannels()[0]->GetName(), u"First \u201Cquoted\u201D");
    EXPECT_EQ(loaded.GetChannels()[0]->GetUnread(), 16u);
    EXPECT_TRUE(loaded.GetChannels()[0]->GetItemStates().TestBit(16));
    // Three channels load, but the root counts two channels and 16 unread, which is First's 17
    // items less one read: Off (flags 0) is not counted, and Second adds no unread items.
    EXPECT_EQ(loaded.GetRoot()->GetObject().GetChannelTotal(), 2u);
    EXPECT_EQ(loaded.GetRoot()->GetObject().GetUnreadTotal(), 16u);
}

TEST_F(ChannelStoreFileTest, AFailedSaveLeavesThePreviousFileUntouched) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    const std::string path = directory_.Path() + "MyChannels.xml";
    ASSERT_TRUE(store.SaveToFile(path));
    const std::string good = *ReadWholeFile(path);
    // 2000 channels with this title make the file far longer than the 1000-byte limit set below.
    for (int index = 0; index < 2000; ++index) {
        store.AddChannel(*store.GetRoot(), MakeChannel(u"A channel with a long enough title", 0x20));
    }

    // A full disk: writes beyond 1000 bytes fail (the signal the limit raises is ignored meanwhile).
    rlimit previousLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    // Going past the file size limit raises SIGXFSZ, which by default ends the process; ignoring
    // the signal makes the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit smallLimit = previousLimit;
    smallLimit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &smallLimit), 0);
    const bool saved = store.SaveToFile(path);
    // The limit and the handler are restored straight after the save and before any check, so a
    // failing expectation cannot leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWholeFile(path), good);
    // Only the store file remains, so the failed save leaves no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "the temporary file is gone";
    // A missing directory must also fail without touching the file already there.
    EXPECT_FALSE(store.SaveToFile(directory_.Path() + "no/such/directory/MyChannels.xml"));
    EXPECT_FALSE(store.SaveToFile(path + "/MyChannels.xml")); // below a file, not a directory
    EXPECT_EQ(ReadWholeFile(path), good);
}

// Builds, saves, frees, loads and saves again a chain of 10000 folders, all on the 512 KB stack,
// including the destructors that reset runs; the results are copied to locals and checked only
// after the thread has ended.
TEST_F(ChannelStoreFileTest, TenThousandNestedFoldersSaveLoadAndGoWithoutDeepRecursion) {
    constexpr int kDepth = 10000;
    const std::string path = directory_.Path() + "MyChannels.xml";
    std::string saved;
    std::string savedAgain;
    size_t loadedChannels = 0;
    size_t depth = 0;
    uint32_t unreadTotal = 0;
    RunWithSmallStack([&] {
        auto store = std::make_unique<RssChannelStore>();
        store->BuildDefaultSkeleton();
        RssTreeNode* folder = store->GetRoot();
        for (int level = 0; level < kDepth; ++level) {
            folder = &AddFolder(*folder, u"level", 0);
        }
        store->AddChannel(*folder, MakeChannel(u"deep", 0x20)).SetItemCount(3);
        store->SaveToFile(path);
        saved = ReadWholeFile(path).value_or("");
        store.reset();

        auto loaded = std::make_unique<RssChannelStore>();
        if (loaded->LoadFromFile(path)) {
            loadedChannels = loaded->GetChannels().size();
            // The channel sits below the 10000th folder, so its node depth is expected to be
            // 10001; the depth is read only when exactly one channel loaded.
            depth = loadedChannels == 1 ? loaded->GetChannels()[0]->GetTreeNode()->GetDepth() : 0;
            unreadTotal = loaded->GetRoot()->GetObject().GetUnreadTotal();
            loaded->SaveToFile(path);
            savedAgain = ReadWholeFile(path).value_or("");
        }
        loaded.reset();
    });
    // Each level writes at least <folder text="level" flags="0"> and </folder>, which with CRLF is
    // 33 plus 11 bytes, so the file must exceed 40 bytes per level.
    EXPECT_GT(saved.size(), static_cast<size_t>(kDepth) * 40);
    EXPECT_EQ(loadedChannels, 1u);
    EXPECT_EQ(depth, static_cast<size_t>(kDepth + 1));
    EXPECT_EQ(unreadTotal, 3u);
    EXPECT_EQ(savedAgain, saved);
}

} // namespace quillan
