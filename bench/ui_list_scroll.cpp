// Smooth scrolling of the 1,000-row demonstration list at 480 x 640: the cost of one animation
// frame (a tick that slides the list and repaints it) with the row cache, against the same frame
// with every row rendered afresh, and the frame's share of the 25 ms animation tick.

#include "UiBenchmarkSupport.h"
#include "ui/DemoList.h"
#include "ui/HostWindow.h"
#include "ui/SystemFonts.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 1000;
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr double kTickSeconds = 0.025;

using quillan::bench::BenchmarkHost;

// One frame of steady scrolling: when the last slide has ended the list moves on by a row, as
// key auto-repeat does, and the tick slides it and repaints.
void ScrollFrames(benchmark::State& state, bool afresh) {
    quillan::bench::EnsureApplication("bench_ui_list_scroll");
    BenchmarkHost host;
    quillan::DemoList list(kRows);
    if (!list.Create(&host, nullptr, kWidth, kHeight)) {
        state.SkipWithError("the list could not be created");
        return;
    }
    list.SetActive(true);
    list.SetTop(0);
    int direction = 1;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!list.IsScrolling()) {
            if (list.GetTop() + direction < 0 ||
                list.GetTop() + direction >= kRows - list.GetVisibleRowCount()) {
                direction = -direction;
            }
            list.SetTop(list.GetTop() + direction);
        }
        if (afresh) {
            list.RestyleRows(false);
        }
        benchmark::DoNotOptimize(list.Tick());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["share_of_25ms_tick_percent"] =
        100.0 * seconds / double(state.iterations()) / kTickSeconds;
    state.counters["row_height"] = list.GetRowHeight();
}

void BM_ScrollFrameWithRowCache(benchmark::State& state) {
    ScrollFrames(state, false);
}

void BM_ScrollFrameRenderingEveryRow(benchmark::State& state) {
    ScrollFrames(state, true);
}

} // namespace

BENCHMARK(BM_ScrollFrameWithRowCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFrameRenderingEveryRow)->Unit(benchmark::kMicrosecond);
