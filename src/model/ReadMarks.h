#pragma once

#include "model/BitArray.h"

#include <cstdint>
#include <span>

namespace quillan {

// Carries a channel's read marks over to a new edition of its feed: story i of the new feed is
// marked read in `newMarks` when previousIndexes[i] names a story that `oldMarks` holds as read.
// An index past the old marks (kNoPreviousStory among them) names no story, and entries past the
// new marks are ignored. Returns how many stories of `newMarks` it marked; marks that were set
// already are not counted again, so a caller passes the new marks cleared.
uint32_t CarryReadMarks(const BitArray& oldMarks, std::span<const uint32_t> previousIndexes,
                        BitArray& newMarks);

} // namespace quillan
