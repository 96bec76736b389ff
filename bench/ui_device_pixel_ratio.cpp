// The cost of drawing at a 200 % screen's device pixel ratio: one animation frame of the 1,000-row
// demonstration list at 480 x 640 logical pixels (a tick that slides the list and repaints it from
// its row cache), and the same frame with every row rendered afresh, at ratio 1 and at ratio 2.

#include "UiBenchmarkSupport.h"
#include "ui/DemoList.h"
#include "ui/HostWindow.h"
#include "ui/SystemFonts.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 1000;
constexpr int kWidth = 480;
constexpr int kHeight = 640;

// A window on a screen of the benchmark's ratio.
class ScaledHost : public quillan::HostWindow {
public:
    explicit ScaledHost(double ratio) : ratio_(ratio) {}
    void RequestRepaint() override {}
    uint32_t GetTickCount() const override { return 0; }
    double GetDevicePixelRatio() const override { return ratio_; }

private:
    double ratio_;
};

// Steady scrolling: when the last slide has ended the list moves on by a row, and the tick slides
// it and repaints. Arguments: the ratio in percent, and 1 to render every row afresh.
void BM_ScrollFrame(benchmark::State& state) {
    quillan::bench::EnsureApplication("bench_ui_device_pixel_ratio");
    ScaledHost host(double(state.range(0)) / 100.0);
    const bool afresh = state.range(1) != 0;
    quillan::DemoList list(kRows);
    if (!list.Create(&host, nullptr, kWidth, kHeight)) {
        state.SkipWithError("the list could not be created");
        return;
    }
    list.SetActive(true);
    list.SetTop(0);
    int direction = 1;
    for (auto _ : state) {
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
    }
    state.counters["device_pixels"] = double(list.GetCanvas().GetSize().width) *
                                      list.GetCanvas().GetSize().height * state.range(0) * state.range(0) /
                                      10000.0;
}

} // namespace

BENCHMARK(BM_ScrollFrame)
    ->ArgNames({"ratio_percent", "afresh"})
    ->ArgsProduct({{100, 200}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
