/*
 * Keeps the subscription tree and the flat channel list in step, and keeps each folder's channel
 * and unread totals equal to what the channels below it contribute. Channels enter through
 * AddChannel and leave through DeleteNode, and each applies the channel's contribution along the
 * ancestor chain through AdjustAncestorCounts. BuildDefaultSkeleton creates the reserved folders,
 * and RestoreReservedFolders puts back missing ones in kSkeleton order.
 */
#include "model/RssChannelStore.h"

#include "model/ReservedFolders.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace quillan {

namespace {

std::unique_ptr<RssTreeNode> MakeFolderNode(std::u16string_view name, uint32_t flags) {
    auto folder = std::make_unique<RssObject>(std::u16string(name));
    folder->SetFlags(flags);
    return std::make_unique<RssTreeNode>(std::move(folder));
}

// The folders of the default skeleton, in their order below the root.
struct ReservedFolder {
    std::u16string_view name;
    uint32_t flags;
};
// The order here is the order below the root, which RestoreReservedFolders relies on when it
// places a missing folder.
constexpr ReservedFolder kSkeleton[] = {
    {ReservedFolders::kNews, ObjectFlags::kRootOrNews},
    {ReservedFolders::kPodcast, ObjectFlags::kRootOrNews | ObjectFlags::kMediaFolder},
    {ReservedFolders::kWeather, ObjectFlags::kRootOrNews | ObjectFlags::kMediaFolder},
};

// The totals a channel contributes to the folders above it.
void ChannelContribution(RssChannelObject& channel, int32_t& channels, int32_t& unread) {
    channels = 0;
    unread = 0;
    // A switched-off channel adds nothing; a switched-on one adds 1 channel, plus its unread count
    // unless it is marked as not counted.
    if (channel.HasFlag(ObjectFlags::kSwitchedOn)) {
        channels = 1;
        unread = channel.HasFlag(ObjectFlags::kNotCounted) ? 0 : static_cast<int32_t>(channel.GetUnread());
    }
}

} // namespace

RssChannelStore::RssChannelStore() = default;

RssChannelStore::~RssChannelStore() = default;

std::u16string_view RssChannelStore::GetClassName() const {
    return u"RssChannelStore";
}

bool RssChannelStore::ResetToDefault() {
    tree_.Clear();
    channels_.clear();
    channels_.shrink_to_fit();
    return BuildDefaultSkeleton();
}

bool RssChannelStore::BuildDefaultSkeleton() {
    tree_.SetRoot(MakeFolderNode(u"", ObjectFlags::kRootOrNews));
    RssTreeNode* root = tree_.GetRoot();
    for (const ReservedFolder& folder : kSkeleton) {
        root->AddChild(MakeFolderNode(folder.name, folder.flags));
    }
    return true;
}

void RssChannelStore::RestoreReservedFolders() {
    RssTreeNode* root = tree_.GetRoot();
    if (!root) {
        return;
    }
    // A missing news folder goes first, any other missing one right after the folder before it in
    // the skeleton, so an empty tree gets exactly the skeleton and a partial one keeps its order.
    size_t insertAt = 0;
    for (const ReservedFolder& folder : kSkeleton) {
        if (const RssTreeNode* present = FindReservedFolder(folder.name)) {
            // Example: a root holding only the weather folder gets news at 0 (insertAt 1) and
            // podcast at 1 (insertAt 2); weather is then found at 2.
            insertAt = static_cast<size_t>(root->IndexOf(present)) + 1;
        } else {
            root->InsertChild(insertAt++, MakeFolderNode(folder.name, folder.flags));
        }
    }
}

void RssChannelStore::AdjustAncestorCounts(RssObject& object, int32_t channelDelta, int32_t unreadDelta) {
    if (channelDelta == 0 && unreadDelta == 0) {
        return;
    }
    RssTreeNode* node = object.GetTreeNode();
    // The object's own node is skipped, so only the folders above it change, and an object with no
    // tree node changes nothing.
    for (node = node ? node->GetParent() : nullptr; node; node = node->GetParent()) {
        RssObject& folder = node->GetObject();
        // A negative delta cast to uint32_t wraps, so the unsigned addition subtracts: a total of
        // 5 with a delta of -2 gives 3.
        folder.SetChannelTotal(folder.GetChannelTotal() + static_cast<uint32_t>(channelDelta));
        folder.SetUnreadTotal(folder.GetUnreadTotal() + static_cast<uint32_t>(unreadDelta));
    }
}

void RssChannelStore::ClearAllContent() {
    for (RssChannelObject* channel : channels_) {
        // Only unread that was counted is taken back; the channel stays in the channel totals
        // because it is still switched on.
        if (channel->HasFlag(ObjectFlags::kSwitchedOn) && !channel->HasFlag(ObjectFlags::kNotCounted)) {
            AdjustAncestorCounts(*channel, 0, -static_cast<int32_t>(channel->GetUnread()));
        }
        channel->SetItemCount(0);
        channel->SetFetchTime(Timestamp());
        // Setting kNotCounted keeps ChannelContribution from adding this channel's unread while
        // the flag stays set.
        channel->SetFlags((channel->GetFlags() & ~(ObjectFlags::kFetching | ObjectFlags::kQueued)) |
                          ObjectFlags::kNotCounted);
        channel->SetId(0);
    }
}

RssTreeNode* RssChannelStore::FindReservedFolder(std::u16string_view name) {
    return const_cast<RssTreeNode*>(std::as_const(*this).FindReservedFolder(name));
}

const RssTreeNode* RssChannelStore::FindReservedFolder(std::u16string_view name) const {
    const RssTreeNode* root = tree_.GetRoot();
    if (!root) {
        return nullptr;
    }
    for (const RssTreeNode* child : root->GetChildren()) {
        if (child->GetObject().GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

RssChannelObject& RssChannelStore::AddChannel(RssTreeNode& folder,
                                              std::unique_ptr<RssChannelObject> channel) {
    RssChannelObject& added = *channel;
    folder.AddChild(std::make_unique<RssTreeNode>(std::move(channel)));
    channels_.push_back(&added);
    int32_t channelDelta = 0;
    int32_t unreadDelta = 0;
    ChannelContribution(added, channelDelta, unreadDelta);
    AdjustAncestorCounts(added, channelDelta, unreadDelta);
    return added;
}

void RssChannelStore::DeleteNode(RssTreeNode& node) {
    std::unordered_set<const RssChannelObject*> removed;
    tree_.VisitPreOrder(&node, [&](RssTreeNode& visited) {
        if (auto* channel = visited.As<RssChannelObject>()) {
            int32_t channelDelta = 0;
            int32_t unreadDelta = 0;
            ChannelContribution(*channel, channelDelta, unreadDelta);
            // Deltas are applied from the deleted node upward, not from each channel. Folders
            // inside the subtree are deleted anyway, so only the ancestors of the node need the
            // channel taken out.
            AdjustAncestorCounts(node.GetObject(), -channelDelta, -unreadDelta);
            removed.insert(channel);
        }
    });
    // Pointers are dropped from channels_ before the subtree is freed, so the list never holds a
    // pointer to a deleted channel.
    std::erase_if(channels_, [&](const RssChannelObject* channel) { return removed.contains(channel); });
    tree_.DeleteSubtree(&node);
}

} // namespace quillan
