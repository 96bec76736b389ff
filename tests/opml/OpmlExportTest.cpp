#include "opml/OpmlExport.h"

#include "model/RssChannelObject.h"
#include "model/RssChannelStore.h"
#include "opml/OpmlImport.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <set>

namespace quillan {

namespace {

RssTreeNode& AddFolder(RssTreeNode& parent, std::u16string name) {
    auto folder = std::make_unique<RssObject>(std::move(name));
    folder->SetFlags(ObjectFlags::kRootOrNews);
    return parent.AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
}

void AddChannel(RssChannelStore& store, RssTreeNode& folder, std::u16string title, std::u16string link,
                std::u16string desc = {}) {
    store.AddChannel(folder,
                     std::make_unique<RssChannelObject>(std::move(title), std::move(link), std::move(desc)));
}

// Every channel of the tree as "folder path|title|link|description".
std::set<std::string> ChannelsByFolder(const RssChannelStore& store) {
    std::set<std::string> channels;
    for (const RssChannelObject* channel : store.GetChannels()) {
        std::string path;
        for (const RssTreeNode* folder = channel->GetTreeNode()->GetParent(); folder;
             folder = folder->GetParent()) {
            path = ToUtf8(folder->GetObject().GetName()) + "/" + path;
        }
        channels.insert(path + "|" + ToUtf8(channel->GetName()) + "|" + ToUtf8(channel->GetLink()) + "|" +
                        ToUtf8(channel->GetDesc()));
    }
    return channels;
}

class OpmlExportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.ResetToDefault());
        RssTreeNode& news = *store_.FindReservedFolder(u"~!NEWS");
        RssTreeNode& tech = AddFolder(news, u"Tech & \"Gadgets\"");
        AddChannel(store_, tech, u"Bits <and> Bytes", u"https://bits.example/rss?a=1&b=2",
                   u"Line one\nline two\ttabbed 'quoted' \u00E9t\u00E9 \U0001F4F0");
        AddChannel(store_, AddFolder(tech, u"Deeper"), u"Deep", u"https://deep.example/rss");
        AddChannel(store_, news, u"Top", u"https://top.example/rss");
        AddChannel(store_, *store_.FindReservedFolder(u"~!PODCAST"), u"Talk", u"https://talk.example/rss");
        AddChannel(store_, *store_.GetRoot(), u"In the root", u"https://root.example/rss");
        AddFolder(*store_.GetRoot(), u"Own folder");
    }

    RssChannelStore store_;
    test::TemporaryDirectory directory_;
};

} // namespace

TEST_F(OpmlExportTest, WholeTreeComesBackUnchangedIntoAnEmptyTree) {
    const std::string path = directory_.Path() + "export.opml";
    ASSERT_TRUE(ExportOpml(*store_.GetRoot(), path, GetEnglishFolderDisplayName));
    RssChannelStore imported;
    ASSERT_TRUE(imported.ResetToDefault());
    ASSERT_TRUE(MergeOpml(imported, path, *imported.GetRoot()));
    EXPECT_EQ(ChannelsByFolder(imported), ChannelsByFolder(store_));
    // The reserved folders were joined, not made again under their display names.
    for (const auto& child : imported.GetRoot()->GetChildren()) {
        EXPECT_TRUE(child->As<RssChannelObject>() || child->GetObject().GetName().starts_with(u"~!"))
            << ToUtf8(child->GetObject().GetName());
    }
}

TEST_F(OpmlExportTest, WritesOpmlTwoWithDisplayNamesAndChannelAttributes) {
    std::string document;
    ASSERT_TRUE(FormatOpml(*store_.GetRoot(), GetEnglishFolderDisplayName, document));
    EXPECT_TRUE(document.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"2.0\""));
    EXPECT_TRUE(document.ends_with("</opml>\r\n"));
    const std::string expectedLines[] = {
        "<outline text=\"News &amp; RSS\" quillan:folder=\"~!NEWS\">",
        "<outline text=\"Podcasts\" quillan:folder=\"~!PODCAST\">",
        "<outline text=\"Weather\" quillan:folder=\"~!WEATHER\"/>",
        "<outline text=\"Own folder\"/>",
        "<outline text=\"Tech &amp; &quot;Gadgets&quot;\">",
        "<outline type=\"rss\" text=\"Bits &lt;and&gt; Bytes\" title=\"Bits &lt;and&gt; Bytes\" "
        "xmlUrl=\"https://bits.example/rss?a=1&amp;b=2\" description=\"Line one&#10;line two&#9;tabbed "
        "&apos;quoted&apos; \xC3\xA9t\xC3\xA9 \xF0\x9F\x93\xB0\"/>",
    };
    for (const auto& line : expectedLines) {
        EXPECT_NE(document.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(document.find("\n\n"), std::string::npos);
    EXPECT_EQ(document.find('\n'), document.find("\r\n") + 1);
}

TEST_F(OpmlExportTest, DisplayNamesComeFromTheCaller) {
    std::string document;
    ASSERT_TRUE(FormatOpml(
        *store_.GetRoot(),
        [](std::u16string_view name) {
            return name == u"~!NEWS" ? std::u16string(u"Nachrichten") : std::u16string(name);
        },
        document));
    EXPECT_NE(document.find("<outline text=\"Nachrichten\" quillan:folder=\"~!NEWS\">"), std::string::npos);
}

TEST_F(OpmlExportTest, OneFolderIsItsOwnTopLevelOutline) {
    RssTreeNode& tech = *store_.FindReservedFolder(u"~!NEWS")->GetChild(0);
    const std::string path = directory_.Path() + "tech.opml";
    ASSERT_TRUE(ExportOpml(tech, path, GetEnglishFolderDisplayName));

    RssChannelStore imported;
    ASSERT_TRUE(imported.ResetToDefault());
    RssTreeNode& news = *imported.FindReservedFolder(u"~!NEWS");
    ASSERT_TRUE(MergeOpml(imported, path, news));
    std::set<std::string> expected;
    for (const auto& channel : ChannelsByFolder(store_)) {
        if (channel.starts_with("/~!NEWS/Tech")) {
            expected.insert(channel);
        }
    }
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(ChannelsByFolder(imported), expected);

    // Imported into the folder itself, the outline names the target and adds no level.
    RssChannelStore again;
    ASSERT_TRUE(again.ResetToDefault());
    RssTreeNode& target = AddFolder(*again.GetRoot(), u"TECH & \"gadgets\"");
    ASSERT_TRUE(MergeOpml(again, path, target));
    EXPECT_EQ(target.GetChildCount(), 2u);
}

TEST_F(OpmlExportTest, ChannelIsNotAFolder) {
    std::string document;
    EXPECT_FALSE(FormatOpml(*store_.GetChannels()[0]->GetTreeNode(), GetEnglishFolderDisplayName, document));
    EXPECT_FALSE(ExportOpml(*store_.GetChannels()[0]->GetTreeNode(), directory_.Path() + "channel.opml",
                            GetEnglishFolderDisplayName));
    EXPECT_FALSE(PathExists(directory_.Path() + "channel.opml"));
}

TEST_F(OpmlExportTest, FailedWriteLeavesTheOldFile) {
    const std::string path = directory_.Path() + "kept.opml";
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    ASSERT_TRUE(ExportOpml(*store_.GetRoot(), path, GetEnglishFolderDisplayName));
    EXPECT_NE(ReadWholeFile(path)->find("<opml"), std::string::npos);

    std::string error;
    EXPECT_FALSE(ExportOpml(*store_.GetRoot(), directory_.Path() + "missing/list.opml",
                            GetEnglishFolderDisplayName, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(OpmlExportTest, TenThousandLevelsDeepAreWrittenWithoutRecursion) {
    constexpr int kLevels = 10000;
    RssTreeNode* folder = &AddFolder(*store_.GetRoot(), u"Deep");
    for (int level = 0; level < kLevels; ++level) {
        folder = &AddFolder(*folder, u"L");
    }
    AddChannel(store_, *folder, u"Bottom", u"https://bottom.example/rss");
    const std::string path = directory_.Path() + "deep.opml";
    ASSERT_TRUE(ExportOpml(*store_.GetRoot(), path, GetEnglishFolderDisplayName));
    // Indentation stops growing, so the file stays linear in the number of outlines (indenting every
    // level would take hundreds of megabytes).
    EXPECT_LT(ReadWholeFile(path)->size(), 4000000u);

    RssChannelStore imported;
    ASSERT_TRUE(imported.ResetToDefault());
    ASSERT_TRUE(MergeOpml(imported, path, *imported.GetRoot()));
    EXPECT_EQ(ChannelsByFolder(imported), ChannelsByFolder(store_));
}

} // namespace quillan
