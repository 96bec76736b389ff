// Fuzzes FeedScanParser, the reader that looks at a feed while it downloads: item and forecast
// counting, the newest date, the channel text and the media list, sorted newest first when read.
// The last byte picks the chunk size, and the whole input is the document.
#include "feeds/FeedScanParser.h"

#include "support/FuzzInput.h"
#include "text/DateTime.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A weather answer dates itself "now": fix it, so an input reproduces the same way every time.
    setenv("TZ", "Europe/Berlin", 1);
    quillan::SetNowForTesting(quillan::Timestamp(1718193600));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    quillan::FeedScanParser parser;
    if (!parser.Create()) {
        return 0;
    }
    quillan::fuzz::ParseInChunks(parser, document, quillan::fuzz::ChunkSizeFor(selector));

    // The media list comes newest first.
    const std::vector<quillan::MediaRecord>& media = parser.GetMediaList();
    for (size_t index = 1; index < media.size(); ++index) {
        if (media[index - 1].date < media[index].date) {
            std::abort();
        }
    }
    return 0;
}
