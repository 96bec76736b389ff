// Fuzzes FeedParser, the reader that turns a downloaded RSS or Atom document into stories: the
// entity filter in front of Expat, the element handling, date reading, entity decoding and
// HtmlToText of descriptions, and the placing of stories in the headline tree. The last byte picks
// the chunk size and whether a media directory is looked in, and the whole input is the document.
#include "feeds/FeedParser.h"

#include "model/HeadlineTree.h"
#include "support/FuzzInput.h"
#include "text/DateTime.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Stories are grouped by age against "now" and the local calendar: fix both, so an input
    // reproduces the same way every time.
    setenv("TZ", "Europe/Berlin", 1);
    quillan::SetNowForTesting(quillan::Timestamp(1718193600));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    // A media directory that does not exist: every cache lookup runs and finds nothing.
    const std::string mediaDirectory =
        (selector & 0x80) != 0 ? quillan::fuzz::ScratchDirectory() + "/quillan-fuzz-no-media" : std::string();

    quillan::HeadlineTree headlines;
    quillan::FeedParser parser(headlines, mediaDirectory);
    if (!parser.Create()) {
        return 0;
    }
    quillan::fuzz::ParseInChunks(parser, document, quillan::fuzz::ChunkSizeFor(selector));

    // Walk the tree as the headline list does; every story in it was counted when its end tag was
    // read, and nothing else was.
    size_t stories = 0;
    for (size_t group = 0; group < headlines.GetGroupCount(); ++group) {
        const quillan::HeadlineTree::Group& ageGroup = headlines.GetGroup(group);
        for (size_t item = 0; item < ageGroup.GetItemCount(); ++item, ++stories) {
            // Every story's index names one of the items counted, so the read marks can hold it.
            const int32_t index = ageGroup.GetItem(item).GetItemIndex();
            if (index < 0 || static_cast<uint32_t>(index) >= parser.GetCount()) {
                std::abort();
            }
        }
    }
    if (stories != parser.GetCount()) {
        std::abort();
    }
    return 0;
}
