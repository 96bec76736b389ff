/*
 * Maps each story of a new feed back to its old index and copies that story's read mark across,
 * counting only the marks it newly sets.
 */
#include "model/ReadMarks.h"

#include <algorithm>

namespace quillan {

uint32_t CarryReadMarks(const BitArray& oldMarks, std::span<const uint32_t> previousIndexes,
                        BitArray& newMarks) {
    // Bounding by both lengths keeps every story index valid for previousIndexes and for newMarks.
    const size_t stories = std::min<size_t>(previousIndexes.size(), newMarks.GetBitCount());
    uint32_t marked = 0;
    for (size_t story = 0; story < stories; ++story) {
        const uint32_t previous = previousIndexes[story];
        const auto index = static_cast<uint32_t>(story);
        if (previous < oldMarks.GetBitCount() && oldMarks.TestBit(previous) && !newMarks.TestBit(index)) {
            newMarks.SetBit(index, true);
            ++marked;
        }
    }
    return marked;
}

} // namespace quillan
