// Fuzzes PostRankAnswerParser, the reader of the PostRank service's feed-identifier answer. The
// last byte picks the chunk size, and the whole input is the document. The answer read in those
// chunks must be the answer read in one piece.
#include "services/PostRankAnswerParser.h"
#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct Answer {
    bool parsed = false;
    bool found = false;
    uint64_t feedId = 0;
    std::u16string link;
    std::u16string error;
    bool operator==(const Answer&) const = default;
};

Answer Read(std::string_view document, size_t chunkSize) {
    quillan::PostRankAnswerParser parser;
    Answer answer;
    if (!parser.Create()) {
        std::abort();
    }
    answer.parsed = quillan::fuzz::ParseInChunks(parser, document, chunkSize);
    answer.found = parser.IsFound();
    answer.feedId = parser.GetFeedId();
    answer.link = parser.GetLink();
    answer.error = parser.GetError();
    if (parser.GetCount() != (answer.found ? 1u : 0u)) {
        std::abort();
    }
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const Answer inChunks =
        Read(document, quillan::fuzz::ChunkSizeFor(quillan::fuzz::SelectorOf(data, size)));
    // A parse that fails stops at a chunk boundary, so only whole documents are compared.
    if (inChunks.parsed) {
        const Answer whole = Read(document, document.size() + 1);
        if (!whole.parsed || !(whole == inChunks)) {
            std::abort();
        }
    }
    return 0;
}
