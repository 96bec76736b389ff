// Throughput of the two feed parsers against a bare Expat pass over the same bytes, all fed in the
// 4096-byte chunks the channel loader and the download use. The feed is the 20,000-item RSS file
// that bench/make_feed_corpus.py writes, which the build tree generates into <build>/bench-corpus;
// QUILLAN_FEED_CORPUS names another corpus directory.
#include "feeds/FeedParser.h"
#include "feeds/FeedScanParser.h"
#include "model/HeadlineTree.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <expat.h>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr size_t kChunkSize = 4096;

const std::string& CorpusFeed() {
    static const std::string bytes = [] {
        const char* directory = std::getenv("QUILLAN_FEED_CORPUS");
        const std::string path =
            std::string(directory != nullptr ? directory : QUILLAN_BENCH_CORPUS) + "/rss_20000.xml";
        return quillan::ReadWholeFile(path).value_or(std::string());
    }();
    return bytes;
}

template <typename Parse> bool FeedInChunks(const std::string& bytes, Parse parse) {
    for (size_t offset = 0; offset < bytes.size(); offset += kChunkSize) {
        const size_t count = std::min(kChunkSize, bytes.size() - offset);
        if (!parse(bytes.data() + offset, count, offset + count == bytes.size())) {
            return false;
        }
    }
    return true;
}

bool HaveCorpus(benchmark::State& state) {
    if (CorpusFeed().empty()) {
        state.SkipWithError("no corpus: build the bench_corpus target, or run bench/make_feed_corpus.py into "
                            "$QUILLAN_FEED_CORPUS (default " QUILLAN_BENCH_CORPUS ")");
        return false;
    }
    return true;
}

struct EventCounts {
    size_t elements = 0;
    size_t characters = 0;
};

void XMLCALL CountStart(void* userData, const XML_Char*, const XML_Char**) {
    ++static_cast<EventCounts*>(userData)->elements;
}

void XMLCALL CountEnd(void*, const XML_Char*) {}

void XMLCALL CountCharacters(void* userData, const XML_Char*, int length) {
    static_cast<EventCounts*>(userData)->characters += size_t(length);
}

// A bare Expat pass: with `countEvents` it delivers the events a parser consumes (elements and
// text) to handlers that only count them, the baseline the parsers are measured against; without
// handlers Expat only tokenizes, shown for reference.
void RawExpat(benchmark::State& state, bool countEvents) {
    if (!HaveCorpus(state)) {
        return;
    }
    const std::string& bytes = CorpusFeed();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        EventCounts counts;
        if (countEvents) {
            XML_SetUserData(parser, &counts);
            XML_SetElementHandler(parser, CountStart, CountEnd);
            XML_SetCharacterDataHandler(parser, CountCharacters);
        }
        const bool parsed = FeedInChunks(bytes, [&](const char* data, size_t count, bool isFinal) {
            return XML_Parse(parser, data, int(count), isFinal) == XML_STATUS_OK;
        });
        XML_ParserFree(parser);
        if (!parsed) {
            state.SkipWithError("Expat refused the corpus feed");
            return;
        }
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The stories stay with the tree's owner: freeing them is not part of the parse and is not timed.
void FeedParserPass(benchmark::State& state) {
    if (!HaveCorpus(state)) {
        return;
    }
    const std::string& bytes = CorpusFeed();
    for (auto _ : state) {
        auto headlines = std::make_unique<quillan::HeadlineTree>();
        {
            quillan::FeedParser parser(*headlines, "");
            parser.Create();
            if (!FeedInChunks(bytes, [&](const char* data, size_t count,
                                         bool isFinal) { return parser.Parse(data, count, isFinal); }) ||
                parser.GetCount() != 20000) {
                state.SkipWithError("FeedParser refused the corpus feed");
                return;
            }
        }
        benchmark::DoNotOptimize(headlines->GetItemCount());
        state.PauseTiming();
        headlines.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void FeedScanParserPass(benchmark::State& state) {
    if (!HaveCorpus(state)) {
        return;
    }
    const std::string& bytes = CorpusFeed();
    for (auto _ : state) {
        quillan::FeedScanParser parser;
        parser.Create();
        if (!FeedInChunks(bytes, [&](const char* data, size_t count,
                                     bool isFinal) { return parser.Parse(data, count, isFinal); }) ||
            parser.GetCount() != 20000) {
            state.SkipWithError("FeedScanParser refused the corpus feed");
            return;
        }
        benchmark::DoNotOptimize(parser.GetMediaList().size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

} // namespace

BENCHMARK_CAPTURE(RawExpat, CountingHandlers, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(RawExpat, NoHandlers, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FeedParserPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(FeedScanParserPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);
