#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillan {

// What names a story across two versions of its feed: a hash of its link, or of its title when it
// has no link. kNoStoryIdentity for a story with neither; such a story matches nothing.
using StoryIdentity = uint64_t;
inline constexpr StoryIdentity kNoStoryIdentity = 0;

StoryIdentity MakeStoryIdentity(std::u16string_view link, std::u16string_view title);

// For each story of a new feed in document order, the index of the same story in the feed it
// replaces, or kNoPreviousStory.
inline constexpr uint32_t kNoPreviousStory = UINT32_MAX;
using PreviousStoryIndexes = std::vector<uint32_t>;

// Pairs the stories of two versions of a feed by identity. Stories that share an identity pair in
// document order (the first new one with the first old one), so no old story is named twice.
PreviousStoryIndexes MatchStories(std::span<const StoryIdentity> previous,
                                  std::span<const StoryIdentity> current);

} // namespace quillan
