/*
 * Keeps each folder's channel and unread totals equal to what its switched-on channels add.
 * GetFolderShare measures one channel's contribution, and ChangeCountedChannel runs a mutation
 * between two such measurements. It then hands the difference to the store's AdjustAncestorCounts.
 * SetChannelFlags, DropChannelContent and ApplyFeedResult all go through it, so any change to
 * flags, story count or unread count must happen inside a `change` callback, or the totals drift.
 */
#include "shell/ChannelCounts.h"

#include "model/ReadMarks.h"
#include "model/RssChannelStore.h"
#include "refresh/FeedMessages.h"

#include <algorithm>

namespace quillan {

namespace {

// What one channel adds to every folder above it: channels is 0 or 1, and unread is its unread
// count or 0.
struct FolderShare {
    uint32_t channels = 0;
    uint32_t unread = 0;
};

FolderShare GetFolderShare(const RssChannelObject& channel) {
    if (!channel.HasFlag(ObjectFlags::kSwitchedOn)) {
        return {};
    }
    // For example, a switched-on channel with 5 unread gives {1, 5}; with kNotCounted set it gives
    // {1, 0}; switched off it gives {0, 0}.
    return {1, channel.HasFlag(ObjectFlags::kNotCounted) ? 0 : channel.GetUnread()};
}

} // namespace

void ChangeCountedChannel(RssChannelStore& store, RssChannelObject& channel,
                          const std::function<void()>& change) {
    // The share must be read before `change` runs; measured afterwards only, the difference would
    // always be zero.
    const FolderShare before = GetFolderShare(channel);
    change();
    // Example: before {1, 5} and after {1, 2}, the unread difference 2 - 5 wraps to 0xFFFFFFFD,
    // which the cast below turns into -3.
    const FolderShare after = GetFolderShare(channel);
    // The totals wrap as unsigned 32-bit numbers; the differences are taken the same way.
    store.AdjustAncestorCounts(channel, static_cast<int32_t>(after.channels - before.channels),
                               static_cast<int32_t>(after.unread - before.unread));
}

void SetChannelFlags(RssChannelStore& store, RssChannelObject& channel, uint32_t flags) {
    ChangeCountedChannel(store, channel, [&] { channel.SetFlags(flags); });
}

void DropChannelContent(RssChannelStore& store, RssChannelObject& channel) {
    ChangeCountedChannel(store, channel, [&] {
        // Both steps run inside one callback, so the folders are adjusted once for the combined
        // change.
        channel.SetFlags(channel.GetFlags() | ObjectFlags::kNotCounted);
        channel.SetItemCount(0);
    });
}

bool ApplyFeedResult(RssChannelStore& store, RssChannelObject& channel, FeedResult& result) {
    // The capped count is what the comparison and SetItemCount use, so a feed longer than
    // kMaxItemCount compares as kMaxItemCount stories.
    const uint32_t count = std::min(result.count, RssChannelObject::kMaxItemCount);
    if (count == channel.GetItemStates().GetBitCount() && result.timestamp == channel.GetTimestamp()) {
        result.unchanged = true;
        return false;
    }
    ChangeCountedChannel(store, channel, [&] {
        if (result.previousIndexes) {
            // The stories the new feed kept from the old one keep their read marks.
            const BitArray oldMarks = channel.GetItemStates();
            channel.SetItemCount(count);
            const uint32_t read = CarryReadMarks(oldMarks, *result.previousIndexes, channel.GetItemStates());
            // Example: 10 new stories with 3 carried read marks leave 7 unread.
            channel.SetUnread(count - read);
        } else {
            channel.SetItemCount(count);
        }
        channel.SetTimestamp(result.timestamp);
        // Stories count, also in a channel whose content did not count before.
        if (count > 0) {
            channel.SetFlags(channel.GetFlags() & ~ObjectFlags::kNotCounted);
        }
    });
    return true;
}

} // namespace quillan
