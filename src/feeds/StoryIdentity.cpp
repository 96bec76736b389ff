#include "feeds/StoryIdentity.h"

#include <unordered_map>

namespace quillan {

namespace {

// FNV-1a over the UTF-16 code units, with a kind marker so that a link and a title of the same
// text do not collide.
StoryIdentity Hash(char16_t kind, std::u16string_view text) {
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](char16_t unit) {
        hash ^= static_cast<uint64_t>(unit);
        hash *= 1099511628211ull;
    };
    mix(kind);
    for (char16_t unit : text) {
        mix(unit);
    }
    return hash == kNoStoryIdentity ? 1 : hash;
}

std::u16string_view Trimmed(std::u16string_view text) {
    auto isSpace = [](char16_t unit) {
        return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
    };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

StoryIdentity MakeStoryIdentity(std::u16string_view link, std::u16string_view title) {
    link = Trimmed(link);
    if (!link.empty()) {
        return Hash(u'L', link);
    }
    title = Trimmed(title);
    return title.empty() ? kNoStoryIdentity : Hash(u'T', title);
}

PreviousStoryIndexes MatchStories(std::span<const StoryIdentity> previous,
                                  std::span<const StoryIdentity> current) {
    // Each identity's old stories, latest first, so that taking from the back pairs in order.
    std::unordered_map<StoryIdentity, std::vector<uint32_t>> unmatched;
    unmatched.reserve(previous.size());
    for (size_t index = previous.size(); index-- > 0;) {
        if (previous[index] != kNoStoryIdentity) {
            unmatched[previous[index]].push_back(static_cast<uint32_t>(index));
        }
    }
    PreviousStoryIndexes indexes(current.size(), kNoPreviousStory);
    for (size_t index = 0; index < current.size(); ++index) {
        auto found = unmatched.find(current[index]);
        if (found == unmatched.end() || found->second.empty()) {
            continue;
        }
        indexes[index] = found->second.back();
        found->second.pop_back();
    }
    return indexes;
}

} // namespace quillan
