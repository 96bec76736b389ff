#pragma once

#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"

#include <memory>
#include <vector>

namespace quillan {

// The channels a feed search answer offers, one per item read from it, in the order of the answer
// (the tree's age groups aside): the item's title is the channel's title, its link the feed's URL
// (the channel's link) and its description, as plain text, the channel's description. Items whose
// link is not an http or https address are left out; an item without a title takes its link as
// title.
std::vector<std::unique_ptr<RssChannelObject>> MakeFeedCandidates(const HeadlineTree& items);

} // namespace quillan
