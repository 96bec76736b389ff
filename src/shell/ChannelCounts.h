#pragma once

#include <cstdint>
#include <functional>

namespace quillan {

class RssChannelObject;
class RssChannelStore;
struct FeedResult;

// Changes of a channel that keep the totals of the folders above it equal to the sum of what their
// channels add: a switched-on channel (0x20) adds one channel and, unless its content does not count
// (0x2), its unread count; a switched-off channel adds nothing.

// Runs `change` on the channel and moves the folder totals by the change of what it adds.
void ChangeCountedChannel(RssChannelStore& store, RssChannelObject& channel,
                          const std::function<void()>& change);
// Sets the channel's flags word.
void SetChannelFlags(RssChannelStore& store, RssChannelObject& channel, uint32_t flags);
// Takes in the figures of a feed fetched or read for the channel. A feed with the story count and
// timestamp the channel already has is unchanged: nothing happens but `result.unchanged` being set,
// and the result is false. Otherwise the channel gets read marks for the new stories, all unread
// except those the result pairs with stories read in the old feed, and the new timestamp.
bool ApplyFeedResult(RssChannelStore& store, RssChannelObject& channel, FeedResult& result);
// Forgets the channel's stories after a failed fetch or load: no read marks, no unread stories, and
// its content does not count (0x2).
void DropChannelContent(RssChannelStore& store, RssChannelObject& channel);

} // namespace quillan
