// The headline search over many long titles with a pattern of many stars that never matches: the
// time per title must stay flat as the number of titles grows.
#include "model/HeadlineRows.h"
#include "model/SearchPattern.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace quillan {

namespace {

constexpr size_t kTitleLength = 200;
constexpr char16_t kPathologicalPattern[] = u"*a*a*a*a*a*a*a*a*b";

// Titles of 200 characters, mostly "a" with a few spaces and other letters, none with a "b": each
// star of the pattern finds many places to try.
std::vector<std::u16string> MakeTitles(size_t count) {
    std::vector<std::u16string> titles;
    titles.reserve(count);
    uint32_t state = 12345;
    for (size_t title = 0; title < count; ++title) {
        std::u16string text;
        text.reserve(kTitleLength);
        while (text.size() < kTitleLength) {
            state = state * 1103515245u + 12345u;
            const uint32_t pick = (state >> 16) % 16;
            text.push_back(pick == 0 ? u' ' : pick == 1 ? char16_t(u'c' + (state >> 8) % 20) : u'a');
        }
        titles.push_back(std::move(text));
    }
    return titles;
}

void SearchPatternOverTitles(benchmark::State& state) {
    const std::vector<std::u16string> titles = MakeTitles(size_t(state.range(0)));
    const SearchPattern pattern(kPathologicalPattern);
    for (auto _ : state) {
        size_t matches = 0;
        for (const std::u16string& title : titles) {
            matches += pattern.Matches(title) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(SearchPatternOverTitles)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void HeadlineRowsWithTheSearch(benchmark::State& state) {
    HeadlineTree tree;
    HeadlineTree::Group& group = tree.InsertGroup(0, HeadlineTree::kToday);
    int32_t index = 0;
    for (std::u16string& title : MakeTitles(size_t(state.range(0)))) {
        auto story = std::make_unique<RssNewsObject>(std::move(title));
        story->SetItemIndex(index++);
        group.InsertItem(group.GetItemCount(), std::move(story));
    }
    BitArray readMarks;
    readMarks.Resize(uint32_t(index));
    HeadlineQuery query;
    query.searchText = kPathologicalPattern;
    std::atomic<bool> cancel{false};
    for (auto _ : state) {
        auto rows = HeadlineRowBuilder(cancel).Build(tree, readMarks, query, Timestamp(1700000000));
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(HeadlineRowsWithTheSearch)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace quillan
