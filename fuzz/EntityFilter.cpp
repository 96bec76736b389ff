// Fuzzes EntityFilter, which rewrites undeclared HTML entity references of a feed into numeric
// ones before Expat sees the bytes. The document is filtered in the chunks the last byte picks
// and again whole by the same filter after Reset: both must give the same bytes, a document
// without '&' must pass unchanged, and so must a UTF-16 one.
#include "xml/EntityFilter.h"

#include "support/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool LooksLikeUtf16(std::string_view document) {
    if (document.size() < 2) {
        return false;
    }
    const auto first = uint8_t(document[0]);
    const auto second = uint8_t(document[1]);
    return (first == 0xFE && second == 0xFF) || (first == 0xFF && second == 0xFE) || first == 0 ||
           second == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    const size_t chunkSize = quillan::fuzz::ChunkSizeFor(selector);

    quillan::EntityFilter filter;
    std::string chunked;
    for (size_t offset = 0; offset < document.size(); offset += chunkSize) {
        filter.Filter(document.substr(offset, std::min(chunkSize, document.size() - offset)), chunked);
    }
    filter.Finish(chunked);

    filter.Reset();
    std::string whole;
    filter.Filter(document, whole);
    filter.Finish(whole);

    if (chunked != whole) {
        std::abort();
    }
    if ((document.find('&') == std::string_view::npos || LooksLikeUtf16(document)) && whole != document) {
        std::abort();
    }
    return 0;
}
