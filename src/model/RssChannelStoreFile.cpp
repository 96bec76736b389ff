// The channel store file (MyChannels.xml): RssChannelStore's loading and saving.
#include "model/ChannelStoreLoader.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "text/EscapeXml.h"

#include <string>
#include <vector>

namespace quillan {

namespace {

// Bits of a folder's flags that only mark view state and are never stored.
constexpr uint32_t kFolderViewMarkers = ObjectFlags::kChannelListSelection | ObjectFlags::kGuideFirstVisible |
                                        ObjectFlags::kGuideSelection | ObjectFlags::kChannelListFirstVisible;

// Only the written value lacks the view markers; the folder's own flags are left as they are,
// unlike a channel's WriteXml.
bool WriteFolderStart(AtomicFile& file, RssObject& folder) {
    const uint32_t flags = folder.GetFlags() & ~kFolderViewMarkers;
    return WriteText(file, u"<folder text=\"" + EscapeXml(folder.GetName()) + u"\" flags=\"" +
                               ToUtf16(std::to_string(flags)) + u"\">\r\n");
}

// Writes the node and everything below it in document order.
bool WriteNode(AtomicFile& file, RssTreeNode& top) {
    // WalkTree's result is returned, so a failed write in either callback reports false. The first
    // callback writes a channel's line or a folder's opening tag, and the second writes a closing
    // tag.
    return WalkTree(
        top,
        [&](RssTreeNode& node, size_t) {
            return node.IsChannel() ? node.GetObject().WriteXml(file)
                                    : WriteFolderStart(file, node.GetObject());
        },
        [&](RssTreeNode&, size_t) { return WriteText(file, u"</folder>\r\n"); });
}

std::string DescribeLoadError(const ChannelStoreLoader& loader) {
    const char* text = loader.GetErrorString();
    return std::string(text != nullptr ? text : "cannot be read") + " at line " +
           std::to_string(loader.GetCurrentLineNumber());
}

} // namespace

bool RssChannelStore::LoadFromFile(const std::string& path, std::string* error) {
    // Whatever the store held goes first, so the channel list never points into a deleted tree.
    tree_.Clear();
    channels_.clear();
    // The loader fills the tree below this fresh root and appends to channels_, both held by
    // reference.
    auto root = std::make_unique<RssObject>(u"");
    root->SetFlags(ObjectFlags::kRootOrNews);
    tree_.SetRoot(std::make_unique<RssTreeNode>(std::move(root)));

    ChannelStoreLoader loader(channels_, tree_);
    if (!loader.Create()) {
        if (error != nullptr) {
            *error = "out of memory";
        }
        return false;
    }
    // A missing file is also a failure: it falls through to the clearing below, which leaves the
    // tree and the list empty.
    if (!PathExists(path)) {
        if (error != nullptr) {
            *error = "no such file";
        }
    } else if (loader.ParseFile(path)) {
        // Reserved folders that the file lacked are put back, but only after a successful parse.
        RestoreReservedFolders();
        return true;
    } else if (error != nullptr) {
        *error = DescribeLoadError(loader);
    }
    tree_.Clear();
    channels_.clear();
    return false;
}

bool RssChannelStore::SaveToFile(const std::string& path, std::string* error) {
    AtomicFile file(path);
    bool written =
        file.IsOpen() && WriteText(file, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<channelData>\r\n");
    // The root itself is never written; only its children and their subtrees go between the
    // channelData tags.
    if (RssTreeNode* root = tree_.GetRoot(); written && root) {
        for (const auto& child : root->GetChildren()) {
            if (!WriteNode(file, *child)) {
                written = false;
                break;
            }
        }
    }
    // The && chain stops at the first failure, so Commit, which replaces the file, runs only when
    // every write has succeeded.
    written = written && WriteText(file, u"</channelData>\r\n") && file.Commit();
    if (!written && error) {
        *error = file.GetError();
    }
    return written;
}

} // namespace quillan
