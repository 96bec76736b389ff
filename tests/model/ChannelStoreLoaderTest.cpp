/*
 * Checks how ChannelStoreLoader, driven by RssChannelStore::LoadFromFile, builds the folder tree
 * and the channel list from the XML store file. The tests cover totals built during loading, names
 * matched without case and attributes applied in the order they appear. They also cover elements
 * with no folder to go to, broken read marks, the item-count cap, failed parses that leave the
 * store empty, and the refusal of entity expansion. Load writes a document to a file and loads it
 * into the fixture's store, and Describe turns the resulting tree into one line that can be
 * compared.
 */
#include "model/ChannelStoreLoader.h"

#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {

namespace {

// Loads the document text through a file, as start-up does.
class ChannelStoreLoaderTest : public ::testing::Test {
protected:
    // Each call rewrites the same file and loads it into the same store_, replacing whatever an
    // earlier load built; error, when given, receives the load's message.
    bool Load(const std::string& document, std::string* error = nullptr) {
        const std::string path = directory_.Path() + "MyChannels.xml";
        EXPECT_TRUE(WriteFileAtomically(path, document));
        return store_.LoadFromFile(path, error);
    }

    // "name(channels/unread)" of each child of the node, channels as "title:unread".
    static std::string Describe(const RssTreeNode& node) {
        std::string text;
        for (const auto& child : node.GetChildren()) {
            const RssObject& object = child->GetObject();
            if (!text.empty()) {
                text += ' ';
            }
            // As gives null for a node whose object is not a channel, which sends that node to the
            // folder branch.
            if (const auto* channel = child->As<RssChannelObject>()) {
                text += ToUtf8(channel->GetName()) + ":" + std::to_string(channel->GetUnread());
            } else {
                text += ToUtf8(object.GetName()) + "(" + std::to_string(object.GetChannelTotal()) + "/" +
                        std::to_string(object.GetUnreadTotal()) + ")";
                if (child->HasChildren()) {
                    text += "[" + Describe(*child) + "]";
                }
            }
        }
        return text;
    }

    test::TemporaryDirectory directory_;
    RssChannelStore store_;
};

// The reserved folders a load adds first to a tree that has none, as Describe shows them.
const std::string kRestoredFolders = "~!NEWS(0/0) ~!PODCAST(0/0) ~!WEATHER(0/0)";

} // namespace

// In the test data Quiet counts among Tech's two channels, but its 4 unread are not in Tech's 10,
// and Off is in neither total. So the root counts 3 of the 4 listed channels and 12 unread, which
// is Slashdot's 10 plus Talk's 2.
TEST_F(ChannelStoreLoaderTest, LoadsTheTreeWithTotalsBuiltOnTheWay) {
    ASSERT_TRUE(store_.LoadFromFile(test::TestDataPath("store/MyChannels.xml")));
    RssObject& root = store_.GetRoot()->GetObject();
    EXPECT_EQ(root.GetName(), u"");
    EXPECT_EQ(root.GetFlags(), 0x200u);
    EXPECT_EQ(Describe(*store_.GetRoot()),
              "~!NEWS(2/10)[Tech(2/10)[Slashdot:10 Quiet:4] Off:0] ~!PODCAST(1/2)[Talk:2] ~!WEATHER(0/0)");
    EXPECT_EQ(root.GetChannelTotal(), 3u);
    EXPECT_EQ(root.GetUnreadTotal(), 12u);

    ASSERT_EQ(store_.GetChannels().size(), 4u);
    const RssChannelObject& slashdot = *store_.GetChannels()[0];
    EXPECT_EQ(slashdot.GetId(), 1u);
    EXPECT_EQ(slashdot.GetDesc(), u"News for nerds");
    EXPECT_EQ(slashdot.GetLink(), u"http://rss.slashdot.org/Slashdot/slashdot");
    EXPECT_EQ(slashdot.GetFavCount(), 3u);
    // Twelve items with bits 0 and 8 set means two are read, which leaves Slashdot its 10 unread.
    EXPECT_EQ(slashdot.GetItemStates().GetBitCount(), 12u);
    EXPECT_TRUE(slashdot.GetItemStates().TestBit(0));
    EXPECT_TRUE(slashdot.GetItemStates().TestBit(8));
    EXPECT_FALSE(slashdot.GetItemStates().TestBit(1));
    EXPECT_FALSE(slashdot.GetTimestamp().IsNone());
    EXPECT_EQ(store_.GetChannels()[3]->GetAideRssFid(), 77u);
    EXPECT_EQ(store_.GetChannels()[3]->GetTreeNode()->GetParent()->GetObject().GetName(), u"~!PODCAST");
}

// Element and attribute names match without case, ItemCount serves as the item number, and the
// unknown element and the Extra attribute are ignored. ItemCount=10 comes first and makes all ten
// unread, Unread=7 then replaces that count, and ITEMDATA 0700 after them sets bits 0 to 2 without
// changing the unread count.
TEST_F(ChannelStoreLoaderTest, NamesMatchWithoutCaseAndItemCountNamesTheItemNumber) {
    ASSERT_TRUE(Load("<CHANNELDATA><Folder TEXT=\"f\" FLAGS=\"4\"><unknown/>"
                     "<CHANNEL ItemCount=\"10\" Unread=\"7\" FLAGS=\"32\" Title=\"t\" Extra=\"x\" ID=\"9\" "
                     "ITEMDATA=\"0700\" FAVCOUNT=\"5\" AIDERSSFID=\"6\" LINK=\"l\" DESC=\"d\"/>"
                     "</Folder></CHANNELDATA>"));
    ASSERT_EQ(store_.GetChannels().size(), 1u);
    const RssChannelObject& channel = *store_.GetChannels()[0];
    EXPECT_EQ(channel.GetName(), u"t");
    EXPECT_EQ(channel.GetId(), 9u);
    EXPECT_EQ(channel.GetUnread(), 7u);
    EXPECT_EQ(channel.GetItemStates().GetBitCount(), 10u);
    EXPECT_EQ(channel.GetItemStates().GetBytes()[0], 0x07);
    EXPECT_EQ(channel.GetFavCount(), 5u);
    EXPECT_EQ(channel.GetAideRssFid(), 6u);
    EXPECT_EQ(channel.GetLink(), u"l");
    EXPECT_EQ(channel.GetDesc(), u"d");
    // Child 3 is the first child after the three reserved folders that the load adds.
    EXPECT_EQ(store_.GetRoot()->GetChild(3)->GetObject().GetFlags(), 4u);
    EXPECT_EQ(Describe(*store_.GetRoot()), kRestoredFolders + " f(1/7)[t:7]");
}

// The first channel ends with 10 unread and a second mark byte of 0x03; the second channel has its
// marks dropped but keeps unread 2, so the root totals 10 plus 2.
TEST_F(ChannelStoreLoaderTest, AttributesApplyInDocumentOrder) {
    // "unread" before "numItems" is overridden by the item count, which marks every item unread.
    ASSERT_TRUE(Load("<channelData><channel unread=\"3\" numItems=\"10\" itemData=\"ff03\" flags=\"32\"/>"
                     "<channel itemData=\"ff\" numItems=\"8\" unread=\"2\" flags=\"32\"/></channelData>"));
    ASSERT_EQ(store_.GetChannels().size(), 2u);
    EXPECT_EQ(store_.GetChannels()[0]->GetUnread(), 10u);
    EXPECT_EQ(store_.GetChannels()[0]->GetItemStates().GetBytes()[1], 0x03);
    // Read marks given before their number is known are not read.
    EXPECT_EQ(store_.GetChannels()[1]->GetItemStates().GetBytes()[0], 0x00);
    EXPECT_EQ(store_.GetRoot()->GetObject().GetUnreadTotal(), 12u);
}

// The first attribute is taken as the name and the second as the flags, whatever they are called.
// Third gets the name "7" and flags 0, since its second value "Third" is not a number; Second,
// with a single attribute, gets flags 0.
TEST_F(ChannelStoreLoaderTest, FolderAttributesAreTakenByPosition) {
    ASSERT_TRUE(Load("<channelData><folder name=\"First\" other=\"2560\"/><folder text=\"Second\"/>"
                     "<folder flags=\"7\" text=\"Third\"/></channelData>"));
    const RssTreeNode& root = *store_.GetRoot();
    ASSERT_EQ(root.GetChildCount(), 6u); // the reserved folders first
    EXPECT_EQ(root.GetChild(3)->GetObject().GetName(), u"First");
    EXPECT_EQ(root.GetChild(3)->GetObject().GetFlags(), 2560u);
    EXPECT_EQ(root.GetChild(4)->GetObject().GetFlags(), 0u);
    EXPECT_EQ(root.GetChild(5)->GetObject().GetName(), u"7");
    EXPECT_EQ(root.GetChild(5)->GetObject().GetFlags(), 0u);
}

// Channels without flags add nothing to the totals here: in the second case outer counts "in" but
// not "after", though all three channels join the list.
TEST_F(ChannelStoreLoaderTest, ElementsWithNowhereToGoAreSkipped) {
    struct Case {
        std::string document;
        std::string tree;
        size_t channels;
    };
    const Case cases[] = {
        // Outside "channelData" nothing has a folder to go to.
        {"<list><channel title=\"a\" flags=\"32\"/><folder text=\"f\"><channel title=\"b\"/></folder></list>",
         kRestoredFolders, 0},
        // A folder without attributes is not made; what it holds goes to the folder around it, and its
        // end tag closes it and nothing else.
        {"<channelData><folder text=\"outer\"><folder><channel title=\"in\" flags=\"32\" unread=\"1\"/>"
         "</folder><channel title=\"after\"/></folder><channel title=\"top\"/></channelData>",
         kRestoredFolders + " outer(1/1)[in:1 after:0] top:0", 3},
        // After "channelData" has closed, the root still takes what follows, as the stack still holds it.
        {"<doc><channelData/><channel title=\"late\"/></doc>", kRestoredFolders + " late:0", 1},
        // A second "channelData" starts again from the root; its end tag pops nothing.
        {"<channelData><folder text=\"a\"><channelData><channel title=\"c\" flags=\"32\"/></channelData>"
         "</folder><channel title=\"d\"/></channelData>",
         kRestoredFolders + " a(0/0) c:0", 1},
    };
    // Each case reloads store_, so the tree compared is the one its own document built, not a sum
    // of earlier cases.
    for (const auto& testCase : cases) {
        ASSERT_TRUE(Load(testCase.document)) << testCase.document;
        EXPECT_EQ(Describe(*store_.GetRoot()), testCase.tree) << testCase.document;
        EXPECT_EQ(store_.GetChannels().size(), testCase.channels) << testCase.document;
    }
    // After the loop the store holds the last case, where c is the one channel counted and d
    // appears nowhere in the tree.
    EXPECT_EQ(store_.GetRoot()->GetObject().GetChannelTotal(), 1u);
}

// Each channel gets numItems/8 mark bytes, rounded up. "ff0" gives ff and then zeros, the lone
// digit ignored. In "fgA1zz" only "A1" is valid hex, read in upper case as 0xA1, and the invalid
// pairs read as 0. An empty text gives 0, and "ffff" for 8 items keeps one byte.
TEST_F(ChannelStoreLoaderTest, ShortOrBrokenReadMarksReadAsZero) {
    ASSERT_TRUE(Load("<channelData><channel numItems=\"32\" itemData=\"ff0\"/>"
                     "<channel numItems=\"24\" itemData=\"fgA1zz\"/><channel numItems=\"8\" itemData=\"\"/>"
                     "<channel numItems=\"8\" itemData=\"ffff\"/></channelData>"));
    ASSERT_EQ(store_.GetChannels().size(), 4u);
    // Copies the bytes into ints so that a mismatch prints as numbers.
    const auto bytes = [&](size_t index) {
        const auto span = store_.GetChannels()[index]->GetItemStates().GetBytes();
        return std::vector<int>(span.begin(), span.end());
    };
    EXPECT_EQ(bytes(0), (std::vector<int>{0xFF, 0, 0, 0}));
    EXPECT_EQ(bytes(1), (std::vector<int>{0, 0xA1, 0}));
    EXPECT_EQ(bytes(2), (std::vector<int>{0}));
    EXPECT_EQ(bytes(3), (std::vector<int>{0xFF}));
}

// A damaged file once asked for 4294967295 read marks: half a gigabyte to load, and more than the
// memory there was to save them again.
TEST_F(ChannelStoreLoaderTest, AnItemCountPastTheLimitKeepsMarksForTheLimitAndSavesAgain) {
    // The count is cut to kMaxItemCount with every item unread, while "ff" still sets the first
    // byte; saving and loading again keeps both.
    ASSERT_TRUE(Load("<channelData><channel numItems=\"4294967295\" itemData=\"ff\" flags=\"32\"/>"
                     "</channelData>"));
    ASSERT_EQ(store_.GetChannels().size(), 1u);
    const RssChannelObject& channel = *store_.GetChannels()[0];
    EXPECT_EQ(channel.GetItemStates().GetBitCount(), RssChannelObject::kMaxItemCount);
    EXPECT_EQ(channel.GetUnread(), RssChannelObject::kMaxItemCount);
    EXPECT_EQ(channel.GetItemStates().GetBytes()[0], 0xFF);

    const std::string path = directory_.Path() + "Saved.xml";
    ASSERT_TRUE(store_.SaveToFile(path));
    RssChannelStore reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path));
    ASSERT_EQ(reloaded.GetChannels().size(), 1u);
    EXPECT_EQ(reloaded.GetChannels()[0]->GetItemStates().GetBitCount(), RssChannelObject::kMaxItemCount);
    EXPECT_EQ(reloaded.GetChannels()[0]->GetItemStates().GetBytes()[0], 0xFF);
}

// Each case first loads the good file, so the check shows a failed load clearing a full store: the
// root becomes null, the list empties, and the error begins with the parser's message and line.
TEST_F(ChannelStoreLoaderTest, ADocumentThatDoesNotParseLeavesTheStoreEmpty) {
    struct Case {
        std::string file;
        std::string error;
    };
    const Case cases[] = {
        {"store/truncated.xml", "unclosed token at line 5"},
        {"store/not-xml.xml", "syntax error at line 1"},
        {"store/wrong-encoding.xml", "encoding specified in XML declaration is incorrect at line 1"},
        {"store/no-such-file.xml", "no such file"},
    };
    for (const auto& testCase : cases) {
        ASSERT_TRUE(store_.LoadFromFile(test::TestDataPath("store/MyChannels.xml")));
        std::string error;
        EXPECT_FALSE(store_.LoadFromFile(test::TestDataPath(testCase.file), &error)) << testCase.file;
        EXPECT_EQ(store_.GetRoot(), nullptr) << testCase.file;
        EXPECT_TRUE(store_.GetChannels().empty()) << testCase.file;
        EXPECT_TRUE(error.starts_with(testCase.error)) << testCase.file << ": " << error;
    }
    // An empty document fails as well.
    EXPECT_FALSE(Load(""));
}

// The channel must hang from the new root, not from a node of the tree loaded before.
TEST_F(ChannelStoreLoaderTest, LoadingAgainReplacesTheTreeAndTheChannelList) {
    ASSERT_TRUE(store_.LoadFromFile(test::TestDataPath("store/MyChannels.xml")));
    ASSERT_TRUE(Load("<channelData><channel title=\"only\" flags=\"32\"/></channelData>"));
    ASSERT_EQ(store_.GetChannels().size(), 1u);
    EXPECT_EQ(store_.GetChannels()[0]->GetTreeNode()->GetParent(), store_.GetRoot());
    EXPECT_EQ(Describe(*store_.GetRoot()), kRestoredFolders + " only:0");
}

// Drives the loader directly over a tree with a bare root, calling Create before Parse. Both the
// top-level and the nested channel elements count, so GetCount is 2, and a store document yields
// no timestamp or text.
TEST_F(ChannelStoreLoaderTest, CountsTheChannelListAndHasNoTimestamp) {
    std::vector<RssChannelObject*> channels;
    RssTree tree;
    tree.SetRoot(std::make_unique<RssTreeNode>(std::make_unique<RssObject>()));
    ChannelStoreLoader loader(channels, tree);
    ASSERT_TRUE(loader.Create());
    const std::string document = "<channelData><channel/><folder text=\"f\"><channel/></folder>";
    ASSERT_TRUE(loader.Parse(document.data(), document.size(), false));
    EXPECT_EQ(loader.GetCount(), 2u);
    EXPECT_TRUE(loader.GetTimestamp().IsNone());
    EXPECT_TRUE(loader.GetText().empty());
}

// Seven levels of entities, each holding 16 references to the level before, would expand the title
// into 16 to the 7th power, or 268435456, copies of entity a. The parser stops at its
// amplification limit, and the store is left without a root.
TEST_F(ChannelStoreLoaderTest, EntityExpansionInTheStoreFileIsRefused) {
    std::string document = "<!DOCTYPE c [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    std::string previous = "a";
    for (int level = 1; level < 8; ++level) {
        const std::string name = "e" + std::to_string(level);
        document += "<!ENTITY " + name + " \"";
        for (int copy = 0; copy < 16; ++copy) {
            document += "&" + previous + ";";
        }
        document += "\">";
        previous = name;
    }
    document += "]><channelData><channel title=\"&" + previous + ";\"/></channelData>";
    std::string error;
    EXPECT_FALSE(Load(document, &error));
    EXPECT_TRUE(error.starts_with("limit on input amplification factor")) << error;
    EXPECT_EQ(store_.GetRoot(), nullptr);
}

} // namespace quillan
