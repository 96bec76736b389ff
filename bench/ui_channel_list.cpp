// The Channel view with 2,000 channels at 480 x 640: the builder's step (filtering and ordering
// the channels, as the worker does it, in each display mode and with a search text), the window
// thread's share of a build (copying what the builder needs out of the tree), and one animation
// frame of scrolling the finished list.

#include "UiBenchmarkSupport.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "ui/ChannelList.h"
#include "ui/HostWindow.h"
#include "ui/SystemFonts.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int kChannels = 2000;
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr double kTickSeconds = 0.025;

using quillan::bench::BenchmarkHost;

std::u16string ToText(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// A news folder of 2,000 channels in 20 folders, with titles in a shuffled order and varied counts.
class ChannelTree {
public:
    ChannelTree() {
        store.BuildDefaultSkeleton();
        news = store.FindReservedFolder(quillan::ReservedFolders::kNews);
        quillan::RssTreeNode* folder = nullptr;
        for (int number = 0; number < kChannels; ++number) {
            if (number % 100 == 0) {
                folder = &news->AddChild(std::make_unique<quillan::RssTreeNode>(
                    std::make_unique<quillan::RssObject>(u"Folder " + ToText(number / 100))));
            }
            const int key = number * 7919 % kChannels;
            auto channel = std::make_unique<quillan::RssChannelObject>(
                u"Channel " + ToText(key) + u" of the harbour town", u"http://example.com/" + ToText(number),
                u"News and notes from place " + ToText(key));
            channel->SetFlags(quillan::ObjectFlags::kSwitchedOn);
            channel->SetUnread(uint32_t(key % 37));
            channel->SetFetchTime(quillan::Timestamp(uint32_t(1'700'000'000 + key * 60)));
            channel->SetFavCount(uint64_t(key % 101));
            store.AddChannel(*folder, std::move(channel));
        }
    }

    quillan::RssChannelStore store;
    quillan::RssTreeNode* news = nullptr;
};

ChannelTree& GetTree() {
    static ChannelTree tree;
    return tree;
}

// The worker's step: the entries of 2,000 channels filtered and ordered; the argument is the display
// mode, 5 standing for the titles mode with a search text.
void BM_BuildRowsOf2000Channels(benchmark::State& state) {
    const std::vector<quillan::ChannelEntry> entries = quillan::GatherChannelEntries(*GetTree().news);
    quillan::ChannelQuery query;
    if (state.range(0) == quillan::kChannelDisplayModeCount) {
        query.text = u"harbour town";
    } else {
        query.mode = quillan::ChannelDisplayMode(state.range(0));
    }
    for (auto _ : state) {
        auto rows = quillan::BuildChannelRows(entries, query, [] { return false; });
        benchmark::DoNotOptimize(rows);
    }
    state.counters["channels"] = double(entries.size());
}

// The window thread's share of a build: copying the channels' texts and counts out of the tree.
void BM_GatherEntriesOf2000Channels(benchmark::State& state) {
    for (auto _ : state) {
        auto entries = quillan::GatherChannelEntries(*GetTree().news);
        benchmark::DoNotOptimize(entries);
    }
}

// A whole build as the list runs it: handed to the worker, waited for, and applied.
void BM_ShowCategoryOf2000Channels(benchmark::State& state) {
    quillan::bench::EnsureApplication("bench_ui_channel_list");
    BenchmarkHost host;
    quillan::ChannelList list;
    if (!list.Create(&host, nullptr, kWidth, kHeight)) {
        state.SkipWithError("the list could not be created");
        return;
    }
    for (auto _ : state) {
        list.ShowCategory(GetTree().news);
        while (list.HasBackgroundWork()) {
            std::this_thread::yield();
        }
        benchmark::DoNotOptimize(list.GetItemCount());
    }
}

// One frame of steady scrolling through the 2,000 rows: when the last slide has ended the list
// moves on by a row, and the tick slides it and repaints.
void BM_ChannelListScrollFrame(benchmark::State& state) {
    quillan::bench::EnsureApplication("bench_ui_channel_list");
    BenchmarkHost host;
    quillan::ChannelList list;
    if (!list.Create(&host, nullptr, kWidth, kHeight)) {
        state.SkipWithError("the list could not be created");
        return;
    }
    list.SetActive(true);
    list.SetDisplayMode(quillan::ChannelDisplayMode(state.range(0)));
    list.ShowCategory(GetTree().news);
    while (list.HasBackgroundWork()) {
        std::this_thread::yield();
    }
    list.SetTop(0);
    int direction = 1;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!list.IsScrolling()) {
            if (list.GetTop() + direction < 0 ||
                list.GetTop() + direction >= list.GetItemCount() - list.GetVisibleRowCount()) {
                direction = -direction;
            }
            list.SetTop(list.GetTop() + direction);
        }
        benchmark::DoNotOptimize(list.Tick());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["share_of_25ms_tick_percent"] =
        100.0 * seconds / double(state.iterations()) / kTickSeconds;
    state.counters["rows"] = list.GetItemCount();
}

} // namespace

BENCHMARK(BM_BuildRowsOf2000Channels)
    ->DenseRange(0, quillan::kChannelDisplayModeCount)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GatherEntriesOf2000Channels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowCategoryOf2000Channels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelListScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
