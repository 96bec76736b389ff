/*
 * Writes a series of channel store files into a temporary directory, loads each one with
 * LoadFromFile and checks the folders directly below the root by name and flags. It then checks
 * that the channel list and every root folder's unread total agree with the one channel a file may
 * hold.
 */
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {

namespace {

struct RepairCase {
    const char* what;
    const char* body;                      // what stands between the declaration and the end of the file
    std::vector<std::string> rootChildren; // name and flags of each folder below the root
};

// The cases expect a missing reserved folder to be added with default flags, after the last
// reserved folder present at root level, or first when there is none. Existing folders keep their
// place and flags. A reserved name nested inside another folder does not count.
const RepairCase kCases[] = {
    {"no folders at all", "<channelData/>", {"~!NEWS 512", "~!PODCAST 2560", "~!WEATHER 2560"}},
    {"only the news folder, with its own flags and a channel",
     "<channelData><folder text=\"~!NEWS\" flags=\"0\">"
     "<channel id=\"1\" title=\"A\" flags=\"32\" numItems=\"2\" unread=\"2\" /></folder>"
     "<folder text=\"Tech\" flags=\"0\"></folder></channelData>",
     {"~!NEWS 0", "~!PODCAST 2560", "~!WEATHER 2560", "Tech 0"}},
    {"every reserved folder, in another order",
     "<channelData><folder text=\"~!WEATHER\" flags=\"2560\"></folder>"
     "<folder text=\"Tech\" flags=\"0\"><channel id=\"1\" title=\"A\" flags=\"32\" numItems=\"2\" "
     "unread=\"2\" /></folder><folder text=\"~!PODCAST\" flags=\"2560\"></folder>"
     "<folder text=\"~!NEWS\" flags=\"512\"></folder></channelData>",
     {"~!WEATHER 2560", "Tech 0", "~!PODCAST 2560", "~!NEWS 512"}},
    {"the podcast folder missing between others in another order",
     "<channelData><folder text=\"~!WEATHER\" flags=\"2560\"></folder>"
     "<folder text=\"~!NEWS\" flags=\"512\"></folder><folder text=\"Tech\" flags=\"0\"></folder>"
     "</channelData>",
     {"~!WEATHER 2560", "~!NEWS 512", "~!PODCAST 2560", "Tech 0"}},
    {"only folders of the user's own",
     "<channelData><folder text=\"Tech\" flags=\"0\"><folder text=\"~!NEWS\" flags=\"0\"></folder>"
     "</folder></channelData>",
     {"~!NEWS 512", "~!PODCAST 2560", "~!WEATHER 2560", "Tech 0"}},
};

// Renders each root child as its UTF-8 name, a space and its decimal flags, to match rootChildren.
std::vector<std::string> DescribeRootChildren(RssChannelStore& store) {
    std::vector<std::string> children;
    for (const auto& child : store.GetRoot()->GetChildren()) {
        RssObject& folder = child->GetObject();
        children.push_back(ToUtf8(folder.GetName()) + " " + std::to_string(folder.GetFlags()));
    }
    return children;
}

} // namespace

// Every view and the weather and podcast rules look the reserved folders up below the root, so a
// store file without them must not leave the tree without them.
TEST(ReservedFolderRepairTest, LoadingAddsTheMissingReservedFoldersAndLeavesEverythingElse) {
    test::ScopedTimeZone zone("UTC");
    test::TemporaryDirectory directory;
    const std::string path = directory.Path() + "MyChannels.xml";
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.what);
        ASSERT_TRUE(WriteFileAtomically(path, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") +
                                                  testCase.body));
        RssChannelStore store;
        ASSERT_TRUE(store.LoadFromFile(path));
        EXPECT_EQ(DescribeRootChildren(store), testCase.rootChildren);
        // Every case holds at most one channel, with two unread stories.
        const bool hasChannel = std::string(testCase.body).find("<channel ") != std::string::npos;
        ASSERT_EQ(store.GetChannels().size(), hasChannel ? 1u : 0u);
        EXPECT_EQ(store.GetRoot()->GetObject().GetUnreadTotal(), hasChannel ? 2u : 0u);
        const RssTreeNode* channelFolder =
            hasChannel ? store.GetChannels()[0]->GetTreeNode()->GetParent() : nullptr;
        for (const auto& child : store.GetRoot()->GetChildren()) {
            // Only the root folder on the channel's path carries its two unread stories.
            EXPECT_EQ(child->GetObject().GetUnreadTotal(), child.get() == channelFolder ? 2u : 0u);
        }
    }
}

} // namespace quillan
