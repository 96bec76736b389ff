/*
 * Exercises the feed object model. It covers read marks kept as a BitArray in each
 * RssChannelObject, channel and unread totals packed into one word per folder, and the RssTreeNode
 * tree that owns the folder and channel objects. Store tests start from BuildDefaultSkeleton,
 * which creates a root with three reserved folders, and add channels through AddChannel so that
 * every ancestor's totals are updated. The other tests check single objects: saturating counters,
 * post-rank text, enclosure lookups, date and flag text, class names and copies, and the weather
 * condition table.
 */
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "model/RssNewsObject.h"
#include "model/WeatherObject.h"
#include "text/DateTime.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace quillan {
namespace {

// A folder is a tree node holding a plain RssObject.
std::unique_ptr<RssTreeNode> Folder(std::u16string name) {
    return std::make_unique<RssTreeNode>(std::make_unique<RssObject>(std::move(name)));
}

// Makes a channel with the given flags and item count; the item count also sizes its read marks.
std::unique_ptr<RssChannelObject> Channel(uint32_t flags, uint32_t items) {
    auto channel = std::make_unique<RssChannelObject>(u"Channel", u"https://example.org/feed");
    channel->SetFlags(flags);
    channel->SetItemCount(items);
    return channel;
}

TEST(ObjectModelTest, ReadMarksCountUnreadStories) {
    RssChannelObject channel;
    channel.SetItemCount(10);
    EXPECT_EQ(channel.GetUnread(), 10u);
    // Ten marks need two bytes, since marks are packed eight to a byte.
    EXPECT_EQ(channel.GetItemStates().GetBytes().size(), 2u);
    channel.MarkItemRead(3);
    // Marking a story read twice lowers the unread count only once, and the same holds for unread
    // below.
    channel.MarkItemRead(3);
    EXPECT_EQ(channel.GetUnread(), 9u);
    // Mark 3 is bit 3 of byte 0, so marks fill each byte from its low bit up.
    EXPECT_EQ(channel.GetItemStates().GetBytes()[0], 0x08);
    channel.MarkItemUnread(3);
    channel.MarkItemUnread(3);
    EXPECT_EQ(channel.GetUnread(), 10u);
    channel.MarkItemRead(10); // past the marks: ignored
    EXPECT_EQ(channel.GetUnread(), 10u);
    channel.MarkAllRead();
    EXPECT_EQ(channel.GetUnread(), 0u);
    // MarkAllRead also sets the six spare bits of the second byte.
    EXPECT_EQ(channel.GetItemStates().GetBytes()[0], 0xFF);
    EXPECT_EQ(channel.GetItemStates().GetBytes()[1], 0xFF);
}

// Assign takes every bit of the raw bytes. Bit 0 is the low bit of the first byte and bit 15 the
// high bit of the second. Resize keeps ceil(n / 8) bytes, so 9 bits need 2 bytes and 3 bits need
// 1.
TEST(ObjectModelTest, BitArrayLayoutAndResize) {
    BitArray bits;
    const uint8_t raw[] = {0x01, 0x80};
    bits.Assign(raw);
    EXPECT_EQ(bits.GetBitCount(), 16u);
    EXPECT_TRUE(bits.TestBit(0));
    EXPECT_TRUE(bits.TestBit(15));
    EXPECT_FALSE(bits.TestBit(7));
    bits.Resize(9);
    EXPECT_EQ(bits.GetBytes().size(), 2u);
    bits.Resize(3);
    EXPECT_EQ(bits.GetBytes().size(), 1u);
    EXPECT_TRUE(bits.TestBit(0));
    bits.Reset();
    EXPECT_EQ(bits.GetBitCount(), 0u);
    EXPECT_TRUE(bits.GetBytes().empty());
}

TEST(ObjectModelTest, SwitchingOffAdjustsEveryAncestor) {
    // Runs once for a counted channel and once for one flagged kNotCounted. Such a channel still
    // adds to each ancestor's channel total but adds no unread.
    for (const bool notCounted : {false, true}) {
        RssChannelStore store;
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
        RssTreeNode& inner = news.AddChild(Folder(u"Inner"));
        const uint32_t flags = ObjectFlags::kSwitchedOn | (notCounted ? ObjectFlags::kNotCounted : 0);
        RssChannelObject& channel = store.AddChannel(inner, Channel(flags, 7));
        const uint32_t expectedUnread = notCounted ? 0 : 7;
        for (RssObject* folder : {&inner.GetObject(), &news.GetObject(), &store.GetRoot()->GetObject()}) {
            EXPECT_EQ(folder->GetChannelTotal(), 1u);
            EXPECT_EQ(folder->GetUnreadTotal(), expectedUnread);
        }
        // Clearing the flag alone leaves the totals as they are. The caller has to apply the same
        // deltas to every ancestor, and the test expects the root to return to zero as well.
        channel.GetFlags() &= ~ObjectFlags::kSwitchedOn;
        store.AdjustAncestorCounts(channel, -1, notCounted ? 0 : -7);
        for (RssObject* folder : {&inner.GetObject(), &news.GetObject(), &store.GetRoot()->GetObject()}) {
            EXPECT_EQ(folder->GetTotals(), 0u);
        }
    }
}

TEST(ObjectModelTest, TotalsShareOneWord) {
    RssObject folder;
    folder.SetTotals(3, 5);
    // The unread total sits in the high 32 bits and the channel total in the low 32.
    EXPECT_EQ(folder.GetTotals(), (uint64_t{5} << 32) | 3);
    folder.SetChannelTotal(4);
    EXPECT_EQ(folder.GetUnreadTotal(), 5u);
    folder.SetUnreadTotal(0xFFFFFFFFu + 2u); // counters wrap as unsigned 32-bit numbers
    EXPECT_EQ(folder.GetUnreadTotal(), 1u);
}

TEST(ObjectModelTest, DefaultSkeletonAndReset) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    RssTreeNode* root = store.GetRoot();
    ASSERT_EQ(root->GetChildCount(), 3u);
    // Checks the root, then the three reserved folders in their fixed order with their own flag
    // values and parent links.
    EXPECT_EQ(root->GetObject().GetFlags(), 0x200u);
    const std::u16string_view names[] = {u"~!NEWS", u"~!PODCAST", u"~!WEATHER"};
    const uint32_t flags[] = {0x200, 0xA00, 0xA00};
    for (size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(root->GetChild(index)->GetObject().GetName(), names[index]);
        EXPECT_EQ(root->GetChild(index)->GetObject().GetFlags(), flags[index]);
        EXPECT_EQ(root->GetChild(index)->GetParent(), root);
    }
    store.AddChannel(*root->GetChild(0), Channel(ObjectFlags::kSwitchedOn, 2));
    // ResetToDefault drops all channels and their totals but rebuilds the three reserved folders.
    ASSERT_TRUE(store.ResetToDefault());
    EXPECT_TRUE(store.GetChannels().empty());
    EXPECT_EQ(store.GetRoot()->GetObject().GetTotals(), 0u);
    EXPECT_EQ(store.GetRoot()->GetChildCount(), 3u);
}

TEST(ObjectModelTest, ClearAllContentForgetsDirectoriesAndUnread) {
    RssChannelStore store;
    store.BuildDefaultSkeleton();
    RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
    RssChannelObject& channel =
        store.AddChannel(news, Channel(ObjectFlags::kSwitchedOn | ObjectFlags::kQueued, 4));
    channel.SetId(17);
    channel.SetFetchTime(Timestamp(99));
    // The channel object survives ClearAllContent, which is why the reference is still used below.
    // Its id, read marks, unread count and fetch time are reset, kQueued is replaced by
    // kNotCounted, and it stays in its folder's channel total with no unread.
    store.ClearAllContent();
    EXPECT_EQ(channel.GetId(), 0u);
    EXPECT_EQ(channel.GetUnread(), 0u);
    EXPECT_EQ(channel.GetItemStates().GetBitCount(), 0u);
    EXPECT_TRUE(channel.GetFetchTime().IsNone());
    EXPECT_EQ(channel.GetFlags(), ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    EXPECT_EQ(news.GetObject().GetChannelTotal(), 1u);
    EXPECT_EQ(news.GetObject().GetUnreadTotal(), 0u);
}

TEST(ObjectModelTest, DeletingAFolderRemovesItsChannelsFromListAndTotals) {
    RssChannelStore store;
    store.BuildDefaultSkeleton();
    RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
    RssTreeNode& tech = news.AddChild(Folder(u"Tech"));
    store.AddChannel(tech, Channel(ObjectFlags::kSwitchedOn, 3));
    RssChannelObject& kept = store.AddChannel(news, Channel(ObjectFlags::kSwitchedOn, 5));
    // Deleting a folder removes the channels below it from the store's list and subtracts them
    // from every ancestor's totals. The channel kept at news level is itself a child node, so news
    // keeps one child.
    store.DeleteNode(tech);
    ASSERT_EQ(store.GetChannels().size(), 1u);
    EXPECT_EQ(store.GetChannels()[0], &kept);
    EXPECT_EQ(news.GetChildCount(), 1u);
    EXPECT_EQ(store.GetRoot()->GetObject().GetChannelTotal(), 1u);
    EXPECT_EQ(store.GetRoot()->GetObject().GetUnreadTotal(), 5u);
}

TEST(ObjectModelTest, DeepTreesAreDeletedWithoutRecursion) {
    RssTree tree;
    tree.SetRoot(Folder(u""));
    RssTreeNode* node = tree.GetRoot();
    // A chain 200000 folders deep; code that recursed once per level on such a chain would risk
    // exhausting the stack.
    for (int depth = 0; depth < 200000; ++depth) {
        node = &node->AddChild(Folder(u"level"));
    }
    EXPECT_EQ(node->GetDepth(), 200000u);
    size_t visited = 0;
    tree.VisitPostOrder(tree.GetRoot(), [&](RssTreeNode&) { ++visited; });
    // The count includes the root as well as the 200000 levels.
    EXPECT_EQ(visited, 200001u);
    tree.DeleteSubtree(tree.GetRoot()->GetChild(0));
    EXPECT_FALSE(tree.GetRoot()->HasChildren());
    tree.GetRoot()->AddChild(Folder(u"again"));
    // Clear drops the root itself, not only its children.
    tree.Clear();
    EXPECT_EQ(tree.GetRoot(), nullptr);
}

TEST(ObjectModelTest, TreeNodeChildOperations) {
    RssTreeNode parent(std::make_unique<RssObject>(u"parent"));
    // A node's object points back to that node.
    EXPECT_EQ(&parent.GetObject().GetTreeNode()->GetObject(), &parent.GetObject());
    RssTreeNode& second = parent.AddChild(Folder(u"b"));
    RssTreeNode& first = parent.InsertChild(0, Folder(u"a"));
    // An index past the end appends, so "c" ends up last.
    RssTreeNode& last = parent.InsertChild(99, Folder(u"c"));
    EXPECT_EQ(parent.IndexOf(&first), 0);
    EXPECT_EQ(parent.IndexOf(&second), 1);
    EXPECT_EQ(parent.IndexOf(&last), 2);
    EXPECT_EQ(parent.IndexOf(&parent), -1);
    // RemoveChild hands back ownership and clears the parent link. A node that is no longer a
    // child gives nullptr.
    auto removed = parent.RemoveChild(&second);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetParent(), nullptr);
    EXPECT_EQ(parent.GetChildCount(), 2u);
    EXPECT_EQ(parent.RemoveChild(removed.get()), nullptr);
    EXPECT_EQ(last.GetDepth(), 1u);
}

TEST(ObjectModelTest, FavCountSaturates) {
    RssChannelObject channel;
    // Two increments from max - 1 must stop at the maximum instead of wrapping to 0.
    channel.SetFavCount(std::numeric_limits<uint64_t>::max() - 1);
    channel.IncrementFavCount();
    channel.IncrementFavCount();
    EXPECT_EQ(channel.GetFavCount(), std::numeric_limits<uint64_t>::max());
}

TEST(ObjectModelTest, PostRankValueAndColour) {
    struct Case {
        const char16_t* text;
        uint8_t rank;
        uint32_t colour;
    };
    // Each row gives the rank text, the numeric rank expected from it and the colour expected for
    // it; unparsable text yields rank 0.
    const Case cases[] = {
        {u"8.5", 85, 0x2336EE}, {u"2", 20, 0x9CF2FD},   {u"6", 60, 0x2081F4},
        {u"7.5", 75, 0x2263F1}, {u"4.5", 45, 0x5FB3FA}, {u"3", 30, 0x7DCAFE},
        {u"0.7", 7, 0x9CF2FD},  {u"30", 44, 0x7DCAFE},  {u"junk", 0, 0x9CF2FD},
    };
    for (const auto& testCase : cases) {
        RssNewsObject story;
        story.SetPostRankText(testCase.text);
        EXPECT_EQ(story.GetPostRank(), testCase.rank);
        EXPECT_EQ(story.GetPostRankColour(), testCase.colour);
    }
    RssNewsObject story;
    story.SetPostRankText(u"9");
    // Empty text zeroes the rank but leaves the colour that the previous text gave.
    story.SetPostRankText(u"");
    EXPECT_EQ(story.GetPostRank(), 0);
    EXPECT_EQ(story.GetPostRankColour(), 0x2336EEu);
}

TEST(ObjectModelTest, AudioAndImageNeedTheirCacheBits) {
    RssNewsObject story(u"title", u"https://example.org/1");
    story.AddEnclosure(RssEnclosureObject(u"https://example.org/a.jpg", u"10", u"image/jpeg"));
    // The MIME type matches regardless of case, and the length holds a value beyond 32 bits.
    story.AddEnclosure(RssEnclosureObject(u"https://example.org/a.mp3", u"123456789012", u"AUDIO/MPEG"));
    // An enclosure alone is not enough: HasAudio and HasImage also need their cache flag, while
    // the URL getters do not.
    EXPECT_FALSE(story.HasAudio());
    EXPECT_FALSE(story.HasImage());
    EXPECT_EQ(story.GetAudioUrl(), u"https://example.org/a.mp3");
    EXPECT_EQ(story.GetImageUrl(), u"https://example.org/a.jpg");
    EXPECT_EQ(story.GetEnclosures()[1].GetLength(), 123456789012u);
    story.SetFlags(ObjectFlags::kAudioCached);
    EXPECT_TRUE(story.HasAudio());
    EXPECT_FALSE(story.HasImage());
    story.SetFlags(ObjectFlags::kImageCached);
    EXPECT_TRUE(story.HasImage());
    RssNewsObject plain;
    // The cache flags mean nothing without a matching enclosure.
    plain.SetFlags(ObjectFlags::kAudioCached | ObjectFlags::kImageCached);
    EXPECT_FALSE(plain.HasAudio());
    EXPECT_EQ(plain.GetAudioUrl(), u"");
}

TEST(ObjectModelTest, UnreadableDatesDateTheStoryNow) {
    SetNowForTesting(Timestamp(1234567890));
    RssNewsObject story;
    // A date without seconds is not parsed, and the story takes the fixed "now" instead.
    story.SetDateText(u"Tue, 10 Jun 2003 04:00 GMT");
    EXPECT_EQ(story.GetDate().GetSeconds(), 1234567890u);
    story.SetDateText(u"Tue, 10 Jun 2003 04:00:00 GMT");
    EXPECT_EQ(story.GetDate().GetSeconds(), 1055217600u);
    // Clears the fixed clock so it does not leak into other tests.
    SetNowForTesting(Timestamp());
}

TEST(ObjectModelTest, ClassNamesAndCopies) {
    RssChannelObject channel(u"t", u"l", u"d", u"aux");
    channel.SetItemCount(3);
    RssTreeNode node(std::make_unique<RssChannelObject>(channel));
    // A copy does not carry the tree link but does keep the read marks and the extra text.
    const RssChannelObject copy(*node.As<RssChannelObject>());
    EXPECT_EQ(copy.GetTreeNode(), nullptr);
    EXPECT_EQ(copy.GetUnread(), 3u);
    EXPECT_EQ(copy.GetAuxText(), u"aux");
    EXPECT_EQ(RssObject().GetClassName(), u"RssObject");
    EXPECT_EQ(channel.GetClassName(), u"RssChannelObject");
    EXPECT_EQ(RssNewsObject().GetClassName(), u"RssNewsObject");
    EXPECT_EQ(RssEnclosureObject().GetClassName(), u"RssEnclosureObject");
    EXPECT_EQ(RssChannelStore().GetClassName(), u"RssChannelStore");
    EXPECT_EQ(WeatherObject().GetClassName(), u"WeatherObject");
    // Clear empties the text fields and the read marks alike.
    channel.Clear();
    EXPECT_EQ(channel.GetLink(), u"");
    EXPECT_EQ(channel.GetUnread(), 0u);
}

TEST(ObjectModelTest, FlagsTextAndWeatherFields) {
    RssObject folder;
    // Flags text is parsed as a decimal number; empty text gives 0.
    folder.SetFlagsText(u"2560");
    EXPECT_EQ(folder.GetFlags(), 2560u);
    folder.SetFlagsText(u"");
    EXPECT_EQ(folder.GetFlags(), 0u);

    WeatherObject weather;
    weather.SetConditionIconName(0, u"http://img.example.com/cond007.gif");
    // The icon number comes from the digits in the image name, so "cond007.gif" gives 7.
    EXPECT_EQ(weather.GetConditionIcon(0), 7u);
    weather.SetConditionIconName(0, u"");
    // An empty name leaves the previous icon in place, while a name with no digits gives 0.
    EXPECT_EQ(weather.GetConditionIcon(0), 7u);
    weather.SetConditionIconName(1, u"sunny.png");
    EXPECT_EQ(weather.GetConditionIcon(1), 0u);
    weather.SetTemperature(0, u"9999");
    EXPECT_EQ(weather.GetTemperature(0), u"--");
    weather.SetFahrenheit(0);
    weather.Clear();
    // Clear restores the Fahrenheit setting to 1 and the night index to -1.
    EXPECT_EQ(weather.GetFahrenheit(), 1u);
    EXPECT_EQ(weather.GetNightIndex(), -1);
}

// A condition number and the drawing codes the table gives it.
struct IconPartsCase {
    // The condition number stored before the lookup.
    uint32_t condition;
    // Whether GetIconParts is expected to find the condition.
    bool inTable;
    // The three codes the lookup is expected to write.
    std::array<uint32_t, 3> parts;
};

TEST(ObjectModelTest, IconPartsComeFromTheConditionTable) {
    const IconPartsCase cases[] = {
        {0, true, {1, 1, 0}},   {7, true, {3, 1, 0}},    {35, true, {16, 2, 0}},
        {47, true, {14, 0, 2}}, {64, true, {1, 1, 1}},   {74, true, {1, 2, 2}},
        {176, true, {6, 0, 3}}, {177, false, {0, 0, 0}}, {9999, false, {0, 0, 0}},
    };
    for (const IconPartsCase& testCase : cases) {
        WeatherObject weather;
        // The night half holds the condition; the day half keeps 0.
        weather.SetConditionIcon(1, testCase.condition);
        // Pre-filled with 9 so the test shows that every output is written, including the zeros
        // for a failed lookup.
        std::array<uint32_t, 3> parts = {9, 9, 9};
        EXPECT_EQ(weather.GetIconParts(1, parts[0], parts[1], parts[2]), testCase.inTable)
            << testCase.condition;
        EXPECT_EQ(parts, testCase.parts) << testCase.condition;
        // The day half, left at condition 0, must give the same parts as the table's row for 0.
        ASSERT_TRUE(weather.GetIconParts(0, parts[0], parts[1], parts[2]));
        EXPECT_EQ(parts, (std::array<uint32_t, 3>{1, 1, 0}));
    }
}

TEST(ObjectModelTest, ReservedFolderNames) {
    EXPECT_EQ(GetDefaultFolderDisplayName(u"~!NEWS"), u"News & RSS");
    EXPECT_EQ(GetDefaultFolderDisplayName(u"~!PODCAST"), u"Podcasts");
    EXPECT_EQ(GetDefaultFolderDisplayName(u"~!WEATHER"), u"Weather");
    // Display names match the reserved names exactly, so a lower-case or unknown name is returned
    // unchanged.
    EXPECT_EQ(GetDefaultFolderDisplayName(u"~!news"), u"~!news");
    EXPECT_EQ(GetDefaultFolderDisplayName(u"~!OTHER"), u"~!OTHER");
    RssChannelStore store;
    store.BuildDefaultSkeleton();
    RssTreeNode& weather = *store.FindReservedFolder(ReservedFolders::kWeather);
    // The weather folder is still recognised after being renamed to lower case.
    weather.GetObject().SetName(u"~!weather");
    RssTreeNode& city = weather.AddChild(Folder(u"City"));
    EXPECT_TRUE(IsInWeatherFolder(&city));
    EXPECT_FALSE(IsInWeatherFolder(store.FindReservedFolder(ReservedFolders::kNews)));
}

} // namespace
} // namespace quillan
