// Tiger throughput on a 64 MB buffer, to compare with `rhash --tiger` on the same bytes (the buffer
// is written to $QUILLAN_TIGER_DATA when that names a file).
#include "feeds/Tiger.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string& Buffer() {
    static const std::string bytes = [] {
        std::string data(64u << 20, '\0');
        uint32_t value = 2463534242u;
        for (char& byte : data) {
            value ^= value << 13;
            value ^= value >> 17;
            value ^= value << 5;
            byte = char(value);
        }
        if (const char* path = std::getenv("QUILLAN_TIGER_DATA")) {
            quillan::WriteFileAtomically(path, data);
        }
        return data;
    }();
    return bytes;
}

void TigerHash(benchmark::State& state) {
    const std::string& bytes = Buffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillan::Tiger::Hash(std::as_bytes(std::span(bytes.data(), bytes.size()))));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

} // namespace

BENCHMARK(TigerHash)->Unit(benchmark::kMillisecond)->MinTime(2.0);
