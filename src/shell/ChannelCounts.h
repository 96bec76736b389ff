#pragma once

#include <cstdint>
#include <functional>

namespace quillan {

class RssChannelObject;
class RssChannelStore;

// Changes of a channel that keep the totals of the folders above it equal to the sum of what their
// channels add: a switched-on channel (0x20) adds one channel and, unless its content does not count
// (0x2), its unread count; a switched-off channel adds nothing.

// Runs `change` on the channel and moves the folder totals by the change of what it adds.
void ChangeCountedChannel(RssChannelStore& store, RssChannelObject& channel,
                          const std::function<void()>& change);
// Sets the channel's flags word.
void SetChannelFlags(RssChannelStore& store, RssChannelObject& channel, uint32_t flags);
// Forgets the channel's stories after a failed fetch or load: no read marks, no unread stories, and
// its content does not count (0x2).
void DropChannelContent(RssChannelStore& store, RssChannelObject& channel);

} // namespace quillan
