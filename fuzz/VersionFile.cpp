// Fuzzes VersionFileParser, the reader of the maker's version file: the document is read whole and
// in chunks, and both readings must agree. The last byte picks the chunk size.
#include "services/VersionFileParser.h"
#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Reads the document and answers whether it parsed; aborts when the offer breaks its promises.
bool ReadOffer(quillan::VersionFileParser& parser, std::string_view document, size_t chunkSize) {
    if (!parser.Create()) {
        std::abort();
    }
    const bool parsed = quillan::fuzz::ParseInChunks(parser, document, chunkSize);
    if (parser.GetCount() != (parser.IsValid() ? 1u : 0u)) {
        std::abort();
    }
    if (parser.IsValid() && (parser.GetVersion().empty() || parser.GetLocation().empty())) {
        std::abort();
    }
    return parsed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);

    quillan::VersionFileParser whole;
    quillan::VersionFileParser chunked;
    const bool wholeParsed = ReadOffer(whole, document, document.size() + 1);
    const bool chunkedParsed = ReadOffer(chunked, document, quillan::fuzz::ChunkSizeFor(selector));
    if (wholeParsed != chunkedParsed) {
        std::abort();
    }
    if (wholeParsed && (whole.IsValid() != chunked.IsValid() || whole.GetVersion() != chunked.GetVersion() ||
                        whole.GetLocation() != chunked.GetLocation())) {
        std::abort();
    }
    return 0;
}
