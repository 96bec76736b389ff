// Fuzzes the matching of two versions of a feed, which lets read marks follow their stories: the
// input holds the old and the new document, split at the first NUL byte (the new one is empty
// without it). Both are read by the scan parser, as the refresh reads them, and paired by story
// identity. Every story of the new feed must name an old story of the same identity or none, and no
// old story may be named twice.
#include "feeds/FeedScanParser.h"
#include "feeds/StoryIdentity.h"
#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

std::vector<quillan::StoryIdentity> Identities(std::string_view document) {
    quillan::FeedScanParser parser;
    if (!parser.Create()) {
        std::abort();
    }
    parser.Parse(document.data(), document.size(), true);
    if (parser.GetStoryIdentities().size() != parser.GetCount()) {
        std::abort();
    }
    return parser.GetStoryIdentities();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view previousDocument = input.substr(0, split);
    const std::string_view currentDocument =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const std::vector<quillan::StoryIdentity> previous = Identities(previousDocument);
    const std::vector<quillan::StoryIdentity> current = Identities(currentDocument);

    const quillan::PreviousStoryIndexes indexes = quillan::MatchStories(previous, current);
    if (indexes.size() != current.size()) {
        std::abort();
    }
    std::vector<bool> named(previous.size(), false);
    for (size_t index = 0; index < indexes.size(); ++index) {
        const uint32_t old = indexes[index];
        if (old == quillan::kNoPreviousStory) {
            continue;
        }
        if (old >= previous.size() || named[old] || previous[old] != current[index] ||
            current[index] == quillan::kNoStoryIdentity) {
            std::abort();
        }
        named[old] = true;
    }
    return 0;
}
