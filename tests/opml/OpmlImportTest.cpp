#include "opml/OpmlImport.h"

#include "model/RssChannelObject.h"
#include "model/RssChannelStore.h"
#include "platform/DataDirectory.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {

namespace {

// One line per node below `node`, in order: "F path" for a folder, "C path link" for a channel.
std::vector<std::string> Describe(const RssTreeNode& node) {
    std::vector<std::string> lines;
    std::vector<std::string> folderPaths{""};
    WalkTree(node, [&](const RssTreeNode& current, size_t depth) {
        if (depth == 0) {
            return true;
        }
        folderPaths.resize(depth);
        const std::string path = folderPaths.back() + ToUtf8(current.GetObject().GetName());
        if (const RssChannelObject* channel = current.AsChannel()) {
            lines.push_back("C " + path + " " + ToUtf8(channel->GetLink()));
        } else {
            lines.push_back("F " + path);
            folderPaths.push_back(path + "/");
        }
        return true;
    });
    return lines;
}

RssTreeNode& AddFolder(RssTreeNode& parent, std::u16string name) {
    auto folder = std::make_unique<RssObject>(std::move(name));
    folder->SetFlags(ObjectFlags::kRootOrNews);
    return parent.AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
}

RssChannelObject& AddChannel(RssChannelStore& store, RssTreeNode& folder, std::u16string title,
                             std::u16string link) {
    auto channel = std::make_unique<RssChannelObject>(std::move(title), std::move(link));
    channel->SetFlags(ObjectFlags::kSwitchedOn);
    return store.AddChannel(folder, std::move(channel));
}

std::string ToUtf16Bytes(const std::u16string& text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

class OpmlImportTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store_.ResetToDefault()); }

    RssTreeNode& Reserved(std::u16string_view name) { return *store_.FindReservedFolder(name); }

    std::string WriteOpml(const std::string& bytes) {
        const std::string path = directory_.Path() + "list" + std::to_string(++files_) + ".opml";
        EXPECT_TRUE(WriteFileAtomically(path, bytes));
        return path;
    }

    RssChannelStore store_;
    test::TemporaryDirectory directory_;
    int files_ = 0;
};

} // namespace

TEST_F(OpmlImportTest, ReadsOutlinesIntoASortedTemporaryTree) {
    RssTree tree;
    std::vector<RssChannelObject*> channels;
    ASSERT_TRUE(ImportOpml(test::TestDataPath("opml/Basic.opml"), tree, channels));
    const RssTreeNode& root = *tree.GetRoot();
    EXPECT_TRUE(root.GetObject().GetName().empty());
    EXPECT_EQ(root.GetObject().GetFlags(), ObjectFlags::kRootOrNews);
    const std::vector<std::string> expected = {
        "F A top-level feed is a folder",
        "F news",
        "C news/Daily https://daily.example/rss",
        "F Tech",
        "C Tech/alpha https://alpha.example/feed",
        "F Tech/Empty folder",
        "F Tech/Gadgets",
        "C Tech/Gadgets/Any element counts https://entry.example/rss",
        "C Tech/Gadgets/Bolts https://bolts.example/rss",
        "C Tech/Zeta https://zeta.example/feed",
    };
    EXPECT_EQ(Describe(root), expected);

    // The list keeps document order.
    std::vector<std::u16string> titles;
    for (RssChannelObject* channel : channels) {
        titles.push_back(channel->GetName());
        EXPECT_EQ(channel->GetFlags(), ObjectFlags::kNotCounted);
        EXPECT_TRUE(channel->GetAuxText().empty());
    }
    EXPECT_EQ(titles,
              (std::vector<std::u16string>{u"Zeta", u"alpha", u"Bolts", u"Any element counts", u"Daily"}));
    EXPECT_EQ(channels[0]->GetDesc(), u"Last by name");
    EXPECT_EQ(root.GetChild(2)->GetObject().GetFlags(), ObjectFlags::kRootOrNews);
}

TEST_F(OpmlImportTest, FileThatCannotBeReadFailsAndChangesNothing) {
    const std::vector<std::string> before = Describe(*store_.GetRoot());
    for (const std::string& path :
         {test::TestDataPath("opml/Malformed.opml"), directory_.Path() + "missing.opml", WriteOpml("")}) {
        RssTree tree;
        std::vector<RssChannelObject*> channels;
        ASSERT_TRUE(ImportOpml(test::TestDataPath("opml/Basic.opml"), tree, channels));
        EXPECT_FALSE(ImportOpml(path, tree, channels)) << path;
        EXPECT_EQ(tree.GetRoot(), nullptr) << path;
        EXPECT_TRUE(channels.empty()) << path;
        EXPECT_FALSE(MergeOpml(store_, path, *store_.GetRoot())) << path;
        EXPECT_EQ(Describe(*store_.GetRoot()), before) << path;
        EXPECT_TRUE(store_.GetChannels().empty()) << path;
    }
}

TEST_F(OpmlImportTest, FileWithoutBodyOrOutlinesAddsNothing) {
    for (const char* name : {"opml/NoBody.opml", "opml/NoOutlines.opml"}) {
        RssTree tree;
        std::vector<RssChannelObject*> channels;
        EXPECT_TRUE(ImportOpml(test::TestDataPath(name), tree, channels)) << name;
        ASSERT_NE(tree.GetRoot(), nullptr) << name;
        EXPECT_FALSE(tree.GetRoot()->HasChildren()) << name;
        EXPECT_TRUE(MergeOpml(store_, test::TestDataPath(name), *store_.GetRoot())) << name;
        EXPECT_EQ(store_.GetRoot()->GetChildCount(), 3u) << name;
        EXPECT_TRUE(store_.GetChannels().empty()) << name;
    }
}

TEST_F(OpmlImportTest, ReadingTellsAnOpmlListFromOtherWellFormedDocuments) {
    const struct {
        std::string bytes;
        bool isOpml;
    } cases[] = {
        {"<opml version=\"2.0\"><body/></opml>", true},
        {"<rss version=\"2.0\"><channel><title>A feed</title></channel></rss>", false},
        {"<html><body><outline text=\"F\"><outline text=\"C\" xmlUrl=\"http://c.example/\"/></outline>"
         "</body></html>",
         false},
    };
    for (const auto& testCase : cases) {
        OpmlFile file;
        file.isOpml = !testCase.isOpml;
        EXPECT_TRUE(ReadOpmlFile(WriteOpml(testCase.bytes), file)) << testCase.bytes;
        EXPECT_EQ(file.isOpml, testCase.isOpml) << testCase.bytes;
    }
    OpmlFile unreadable;
    unreadable.isOpml = true;
    EXPECT_FALSE(ReadOpmlFile(test::TestDataPath("opml/Malformed.opml"), unreadable));
    EXPECT_FALSE(unreadable.isOpml);
}

TEST_F(OpmlImportTest, AFileReadFirstMergesAsMergeOpmlWould) {
    RssChannelStore direct;
    ASSERT_TRUE(direct.ResetToDefault());
    ASSERT_TRUE(MergeOpml(direct, test::TestDataPath("opml/Basic.opml"), *direct.GetRoot()));

    OpmlFile file;
    ASSERT_TRUE(ReadOpmlFile(test::TestDataPath("opml/Basic.opml"), file));
    EXPECT_TRUE(file.isOpml);
    ASSERT_EQ(file.newChannels.size(), 5u);
    MergeOpmlFile(store_, file, *store_.GetRoot());
    EXPECT_EQ(Describe(*store_.GetRoot()), Describe(*direct.GetRoot()));
    EXPECT_EQ(store_.GetChannels().size(), 5u);
    EXPECT_TRUE(file.newChannels.empty());
}

TEST_F(OpmlImportTest, MergeCreatesOnlyTheFoldersOfAddedChannels) {
    ASSERT_TRUE(MergeOpml(store_, test::TestDataPath("opml/Basic.opml"), *store_.GetRoot()));
    const std::vector<std::string> expected = {
        "F news",
        "C news/Daily https://daily.example/rss",
        "F Tech",
        "C Tech/alpha https://alpha.example/feed",
        "F Tech/Gadgets",
        "C Tech/Gadgets/Any element counts https://entry.example/rss",
        "C Tech/Gadgets/Bolts https://bolts.example/rss",
        "C Tech/Zeta https://zeta.example/feed",
        "F ~!NEWS",
        "F ~!PODCAST",
        "F ~!WEATHER",
    };
    EXPECT_EQ(Describe(*store_.GetRoot()), expected);
    ASSERT_EQ(store_.GetChannels().size(), 5u);
    EXPECT_EQ(store_.GetChannels()[0]->GetName(), u"Zeta");
    for (RssChannelObject* channel : store_.GetChannels()) {
        EXPECT_EQ(channel->GetTreeNode()->GetObject().GetName(), channel->GetName());
        EXPECT_EQ(channel->GetFlags(), ObjectFlags::kNotCounted);
    }
    // Imported channels are not switched on, so the totals stay as they were.
    EXPECT_EQ(store_.GetRoot()->GetObject().GetChannelTotal(), 0u);
    EXPECT_EQ(store_.GetRoot()->GetChild(1)->GetObject().GetFlags(), ObjectFlags::kRootOrNews);
}

TEST_F(OpmlImportTest, DuplicatesAreDroppedAndFoldersJoined) {
    RssTreeNode& news = AddFolder(*store_.GetRoot(), u"News");
    AddFolder(news, u"local");
    AddChannel(store_, Reserved(u"~!PODCAST"), u"Existing", u"https://existing.example/rss");
    // Only the target's subtree is sorted: "News" stays after the reserved folders.
    const std::vector<std::string> expected = {
        "F ~!NEWS",
        "F ~!PODCAST",
        "C ~!PODCAST/Existing https://existing.example/rss",
        "F ~!WEATHER",
        "F News",
        "F News/local",
        "C News/local/Town https://town.example/rss",
        "C News/local/Town in capitals https://TOWN.example/rss",
    };
    // The file's top-level "NEWS" is the target itself; "Local" joins "local"; a feed listed twice
    // is taken once; "World" holds only a subscribed feed and "Nothing in here" nothing: neither is made.
    ASSERT_TRUE(MergeOpml(store_, test::TestDataPath("opml/Duplicates.opml"), news));
    EXPECT_EQ(Describe(*store_.GetRoot()), expected);
    EXPECT_EQ(store_.GetChannels().size(), 3u);

    ASSERT_TRUE(MergeOpml(store_, test::TestDataPath("opml/Duplicates.opml"), news));
    EXPECT_EQ(Describe(*store_.GetRoot()), expected);
    EXPECT_EQ(store_.GetChannels().size(), 3u);
}

TEST_F(OpmlImportTest, AnExportedListMergedIntoAFolderMakesNoReservedFolderInside) {
    RssTreeNode& target = AddFolder(Reserved(u"~!NEWS"), u"Mine");
    const std::string path =
        WriteOpml(R"(<?xml version="1.0"?><opml version="2.0" xmlns:quillan="urn:x"><body>
<outline text="News &amp; RSS" quillan:folder="~!NEWS"><outline text="Tech"><outline text="a" xmlUrl="https://a.example/rss"/></outline>
<outline text="b" xmlUrl="https://b.example/rss"/></outline>
<outline text="Podcasts" quillan:folder="~!PODCAST"><outline text="c" xmlUrl="https://c.example/rss"/></outline>
</body></opml>)");
    ASSERT_TRUE(MergeOpml(store_, path, target));
    const std::vector<std::string> expected = {
        "F ~!NEWS",
        "F ~!NEWS/Mine",
        "C ~!NEWS/Mine/b https://b.example/rss",
        "C ~!NEWS/Mine/c https://c.example/rss",
        "F ~!NEWS/Mine/Tech",
        "C ~!NEWS/Mine/Tech/a https://a.example/rss",
        "F ~!PODCAST",
        "F ~!WEATHER",
    };
    EXPECT_EQ(Describe(*store_.GetRoot()), expected);
}

TEST_F(OpmlImportTest, EveryLevelOfTheTargetIsSortedByLowerCasedCodeUnits) {
    RssTreeNode& target = AddFolder(*store_.GetRoot(), u"Target");
    for (const char16_t* name : {u"b", u"Z", u"\u00C1", u"a", u"_", u"A"}) {
        AddFolder(target, name);
    }
    RssTreeNode& inner = AddFolder(*target.GetChild(0), u"inner");
    AddFolder(inner, u"y");
    AddFolder(inner, u"X");
    ASSERT_TRUE(MergeOpml(store_, test::TestDataPath("opml/NoOutlines.opml"), target));
    std::vector<std::u16string> names;
    for (const auto& child : target.GetChildren()) {
        names.push_back(child->GetObject().GetName());
    }
    // "_" (0x5F) comes before the lower-cased letters; "a" and "A" keep their order; "\u00C1" sorts as
    // "\u00E1", after "z".
    EXPECT_EQ(names, (std::vector<std::u16string>{u"_", u"a", u"A", u"b", u"Z", u"\u00C1"}));
    EXPECT_EQ(inner.GetChild(0)->GetObject().GetName(), u"X");
}

TEST_F(OpmlImportTest, ReadsFilesInUtf16) {
    const std::u16string document =
        u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><opml version=\"2.0\"><body><outline "
        u"text=\"Caf\u00E9\">"
        u"<outline text=\"\u65E5\u672C\" "
        u"xmlUrl=\"https://example.jp/\u65E5\u672C.rss\"/></outline></body></opml>";
    for (const bool bigEndian : {false, true}) {
        RssTree tree;
        std::vector<RssChannelObject*> channels;
        ASSERT_TRUE(ImportOpml(WriteOpml(ToUtf16Bytes(document, bigEndian)), tree, channels)) << bigEndian;
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0]->GetName(), u"\u65E5\u672C");
        EXPECT_EQ(channels[0]->GetLink(), u"https://example.jp/\u65E5\u672C.rss");
        EXPECT_EQ(tree.GetRoot()->GetChild(0)->GetObject().GetName(), u"Caf\u00E9");
    }
}

TEST_F(OpmlImportTest, TenThousandLevelsDeepNeitherOverflowsNorLosesTheChannel) {
    constexpr int kLevels = 10000;
    std::string document = "<opml><body>";
    for (int level = 0; level < kLevels; ++level) {
        document += "<outline text=\"L" + std::to_string(level) + "\">";
    }
    document += "<outline text=\"Deep\" xmlUrl=\"https://deep.example/rss\"/>";
    for (int level = 0; level < kLevels; ++level) {
        document += "</outline>";
    }
    document += "</body></opml>";
    const std::string path = WriteOpml(document);
    ASSERT_TRUE(MergeOpml(store_, path, *store_.GetRoot()));
    ASSERT_EQ(store_.GetChannels().size(), 1u);
    const RssTreeNode& channel = *store_.GetChannels()[0]->GetTreeNode();
    EXPECT_EQ(channel.GetDepth(), static_cast<size_t>(kLevels) + 1);
    EXPECT_EQ(channel.GetParent()->GetObject().GetName(), u"L9999");
    // A second import joins every level instead of making new ones.
    ASSERT_TRUE(MergeOpml(store_, path, *store_.GetRoot()));
    EXPECT_EQ(store_.GetRoot()->GetChildCount(), 4u);
}

TEST_F(OpmlImportTest, DefaultListFillsTheReservedFolders) {
    const std::string path = GetDataDirectory() + "DefaultChannels.opml";
    ASSERT_TRUE(ImportOpml(store_, path));
    EXPECT_EQ(store_.GetRoot()->GetChildCount(), 3u);
    std::vector<std::u16string> newsFolders;
    for (const auto& child : Reserved(u"~!NEWS").GetChildren()) {
        newsFolders.push_back(child->GetObject().GetName());
        EXPECT_GE(child->GetChildCount(), 3u);
    }
    EXPECT_EQ(newsFolders, (std::vector<std::u16string>{u"News", u"Science", u"Technology"}));
    EXPECT_GE(Reserved(u"~!PODCAST").GetChildCount(), 3u);
    EXPECT_FALSE(Reserved(u"~!WEATHER").HasChildren());
    for (const RssChannelObject* channel : store_.GetChannels()) {
        EXPECT_TRUE(channel->GetLink().starts_with(u"https://")) << ToUtf8(channel->GetLink());
        EXPECT_FALSE(channel->GetName().empty());
    }
    // Importing it again, as a second first run would, adds nothing.
    const size_t count = store_.GetChannels().size();
    ASSERT_TRUE(ImportOpml(store_, path));
    EXPECT_EQ(store_.GetChannels().size(), count);
}

TEST_F(OpmlImportTest, DefaultListNeedsATree) {
    RssChannelStore empty;
    EXPECT_FALSE(ImportOpml(empty, GetDataDirectory() + "DefaultChannels.opml"));
}

// Only our own exports' attribute names a reserved folder, and only one of the three; a file cannot
// make an ordinary folder into one by naming it like the reserved folders are stored.
TEST_F(OpmlImportTest, OnlyTheExportAttributeNamesAReservedFolder) {
    struct Case {
        const char* what;
        const char* outlines;
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        {"the attribute names a reserved folder",
         R"(<outline text="Nachrichten" quillan:folder="~!NEWS"><outline text="a" xmlUrl="https://a.example/rss"/></outline>)",
         {"F ~!NEWS", "C ~!NEWS/a https://a.example/rss", "F ~!PODCAST", "F ~!WEATHER"}},
        {"the attribute wins over a text like a reserved name",
         R"(<outline text="~!NEWS" quillan:folder="~!PODCAST"><outline text="a" xmlUrl="https://a.example/rss"/></outline>)",
         {"F ~!NEWS", "F ~!PODCAST", "C ~!PODCAST/a https://a.example/rss", "F ~!WEATHER"}},
        {"another value in the attribute is not a folder name",
         R"(<outline text="Mine" quillan:folder="~!SECRET"><outline text="a" xmlUrl="https://a.example/rss"/></outline>)",
         {"F Mine", "C Mine/a https://a.example/rss", "F ~!NEWS", "F ~!PODCAST", "F ~!WEATHER"}},
        {"the attribute names the reserved folders exactly",
         R"(<outline text="Lower" quillan:folder="~!news"><outline text="a" xmlUrl="https://a.example/rss"/></outline>)",
         {"F Lower", "C Lower/a https://a.example/rss", "F ~!NEWS", "F ~!PODCAST", "F ~!WEATHER"}},
        {"a plain text like a reserved name is an ordinary folder",
         R"(<outline text="~!NEWS"><outline text="a" xmlUrl="https://a.example/rss"/></outline>)",
         {"F NEWS", "C NEWS/a https://a.example/rss", "F ~!NEWS", "F ~!PODCAST", "F ~!WEATHER"}},
        {"so is one below the top level, in any letter case",
         R"(<outline text="Outer"><outline text="~!weather"><outline text="a" xmlUrl="https://a.example/rss"/></outline></outline>)",
         {"F Outer", "F Outer/weather", "C Outer/weather/a https://a.example/rss", "F ~!NEWS", "F ~!PODCAST",
          "F ~!WEATHER"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        ASSERT_TRUE(store_.ResetToDefault());
        const std::string path = WriteOpml(
            std::string(R"(<opml version="2.0" xmlns:quillan="https://quillan.invalid/opml"><body>)") +
            testCase.outlines + "</body></opml>");
        ASSERT_TRUE(ImportOpml(store_, path));
        EXPECT_EQ(Describe(*store_.GetRoot()), testCase.tree);
    }
}

} // namespace quillan
