// Fuzzes the reading of a feed search answer: the feed parser fills a headline tree, and every item
// with an http or https link becomes a candidate channel. The last byte picks the chunk size, and
// the whole input is the document.
#include "feeds/FeedParser.h"
#include "model/HeadlineTree.h"
#include "net/UrlHost.h"
#include "platform/Utf.h"
#include "services/FeedCandidates.h"
#include "support/FuzzInput.h"
#include "text/DateTime.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Items are grouped by their age against now: fix it, so an input reproduces the same way.
    setenv("TZ", "Europe/Berlin", 1);
    quillan::SetNowForTesting(quillan::Timestamp(1718193600));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    quillan::HeadlineTree items;
    quillan::FeedParser parser(items, std::string());
    if (!parser.Create()) {
        return 0;
    }
    quillan::fuzz::ParseInChunks(parser, document,
                                 quillan::fuzz::ChunkSizeFor(quillan::fuzz::SelectorOf(data, size)));

    const auto candidates = quillan::MakeFeedCandidates(items);
    if (candidates.size() > items.GetItemCount()) {
        std::abort();
    }
    for (const auto& candidate : candidates) {
        if (candidate->GetName().empty() || !quillan::FindUrlHost(quillan::ToUtf8(candidate->GetLink()))) {
            std::abort();
        }
    }
    return 0;
}
