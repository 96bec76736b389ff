// Fuzzes the reader of the state a refresh keeps beside a channel's feed (feed.state): any text
// must read without harm, and what it reads must write out and read back the same.
#include "refresh/StoredFeedState.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quillan::StoredFeedState state = quillan::ParseStoredFeedState(text);
    const std::string written = quillan::FormatStoredFeedState(state);
    const quillan::StoredFeedState again = quillan::ParseStoredFeedState(written);
    if (quillan::FormatStoredFeedState(again) != written) {
        std::abort();
    }
    return 0;
}
