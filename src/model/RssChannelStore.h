#pragma once

#include "model/RssChannelObject.h"
#include "model/RssObject.h"
#include "model/RssTree.h"

#include <span>
#include <string>
#include <vector>

namespace quillan {

// The owner of the subscription tree and of the flat list of every channel in it.
class RssChannelStore : public RssObject {
public:
    RssChannelStore();
    ~RssChannelStore() override;

    // RssObject:
    std::u16string_view GetClassName() const override;

    // Every channel in the tree in the order it was added; the pointers do not own.
    std::vector<RssChannelObject*>& GetChannels() { return channels_; }
    std::span<const RssChannelObject* const> GetChannels() const {
        return {channels_.data(), channels_.size()};
    }
    RssTree& GetTree() { return tree_; }
    const RssTree& GetTree() const { return tree_; }
    RssTreeNode* GetRoot() { return tree_.GetRoot(); }
    const RssTreeNode* GetRoot() const { return tree_.GetRoot(); }

    // Builds the tree from the channel store file; false when the whole document could not be read
    // (the tree and the channel list are then empty, and *error, when given, says why).
    bool LoadFromFile(const std::string& path, std::string* error = nullptr);
    // Replaces the channel store file atomically; false, with the old file untouched, when any write
    // fails (and *error, when given, says why).
    bool SaveToFile(const std::string& path, std::string* error = nullptr);

    // Deletes the tree and the channel list and builds the default skeleton.
    bool ResetToDefault();
    // A root with the news, podcast and weather folders below it.
    bool BuildDefaultSkeleton();
    // Adds those of the news, podcast and weather folders that the root lacks, with their skeleton
    // flags: news first, the others right after the folder before them in the skeleton. Every node
    // already in the tree stays as it is.
    void RestoreReservedFolders();
    // Adds the deltas to the totals of every folder above the object, the root included.
    void AdjustAncestorCounts(RssObject& object, int32_t channelDelta, int32_t unreadDelta);
    // Forgets the content of every channel: read states, fetch time and content directory.
    void ClearAllContent();

    // Finds a reserved folder directly below the root; null when there is none.
    RssTreeNode* FindReservedFolder(std::u16string_view name);
    const RssTreeNode* FindReservedFolder(std::u16string_view name) const;
    // Adds a channel node below the folder and to the channel list, and counts it in the totals
    // of the folders above it.
    RssChannelObject& AddChannel(RssTreeNode& folder, std::unique_ptr<RssChannelObject> channel);
    // Removes the node and everything below it from the tree and the channel list, and takes the
    // channels out of the folder totals.
    void DeleteNode(RssTreeNode& node);

private:
    std::vector<RssChannelObject*> channels_;
    RssTree tree_;
};

} // namespace quillan
