// The Headline view with a channel of 20,000 stories at 480 x 640: the worker's step (grouping,
// filtering and ordering the rows), the window thread's share of a build (handing the job over and
// swapping the finished rows in with the first paint), a whole build from SetChannel to the first
// rows on screen, a change of channel while a build runs, and one animation frame of scrolling.

#include "UiBenchmarkSupport.h"
#include "model/HeadlineRows.h"
#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"
#include "model/RssNewsObject.h"
#include "ui/HeadlineList.h"
#include "ui/HostWindow.h"
#include "ui/SystemFonts.h"

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int kStories = 20000;
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr double kTickSeconds = 0.025;
// 2008-02-06 15:00 UTC; the stories spread over the four weeks before it.
constexpr uint32_t kNow = 1202310000;
constexpr uint32_t kSpan = 28 * 86400;

using Clock = std::chrono::steady_clock;

using quillan::bench::BenchmarkHost;

std::u16string ToText(uint32_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// 20,000 stories made from a fixed seed: titles of five words, a text of about 200 characters,
// dates over four weeks placed in their age groups, every third story read, and ranks when asked.
class StoryChannel {
public:
    explicit StoryChannel(bool ranked) : channel(u"Harbour town", u"http://example.com/feed") {
        static constexpr std::array<std::u16string_view, 16> kWords = {
            u"harbour", u"council", u"market", u"ferry",  u"storm",  u"school", u"bridge", u"festival",
            u"vote",    u"budget",  u"road",   u"museum", u"police", u"river",  u"train",  u"library"};
        std::mt19937 random(20000);
        channel.SetItemCount(kStories);
        for (int index = 0; index < kStories; ++index) {
            std::u16string title;
            for (int word = 0; word < 5; ++word) {
                title += std::u16string(kWords[random() % kWords.size()]) + (word < 4 ? u" " : u"");
            }
            std::u16string text;
            while (text.size() < 200) {
                text += std::u16string(kWords[random() % kWords.size()]) + u" and ";
            }
            auto story = std::make_unique<quillan::RssNewsObject>(
                title, u"http://example.com/story/" + ToText(uint32_t(index)), text);
            const quillan::Timestamp date(kNow - uint32_t(random() % kSpan));
            story->SetDate(date);
            story->SetItemIndex(index);
            if (ranked) {
                story->SetPostRankText(ToText(random() % 10) + u"." + ToText(random() % 10));
            }
            PlaceInGroup(std::move(story),
                         quillan::HeadlineTree::GetAgeGroup(date, quillan::Timestamp(kNow)));
            if (index % 3 == 0) {
                channel.MarkItemRead(uint32_t(index));
            }
        }
    }

    quillan::RssChannelObject channel;
    quillan::HeadlineTree tree;

private:
    void PlaceInGroup(std::unique_ptr<quillan::RssNewsObject> story, uint32_t code) {
        size_t position = 0;
        while (position < tree.GetGroupCount() && tree.GetGroup(position).GetCode() < code) {
            ++position;
        }
        if (position == tree.GetGroupCount() || tree.GetGroup(position).GetCode() != code) {
            tree.InsertGroup(position, code);
        }
        tree.GetGroup(position).InsertByDate(std::move(story));
    }
};

StoryChannel& GetChannel(bool ranked = false) {
    static StoryChannel plain(false);
    static StoryChannel withRanks(true);
    return ranked ? withRanks : plain;
}

// Argument: 0 by date, 1 by rank, 2 by date with a search text, 3 by date with a wildcard pattern.
quillan::HeadlineQuery MakeQuery(int64_t variant) {
    quillan::HeadlineQuery query;
    query.orderMode = variant == 1 ? 1 : 0;
    if (variant == 2) {
        query.searchText = u"ferry storm";
    } else if (variant == 3) {
        query.searchText = u"fe?ry*st[o]rm";
    }
    return query;
}

// The worker's step: the rows of 20,000 stories grouped, filtered and ordered.
void BM_BuildRowsOf20000Stories(benchmark::State& state) {
    StoryChannel& source = GetChannel(state.range(0) == 1);
    const quillan::HeadlineQuery query = MakeQuery(state.range(0));
    const std::atomic<bool> cancel{false};
    size_t rows = 0;
    for (auto _ : state) {
        quillan::HeadlineRowBuilder builder(cancel);
        auto built =
            builder.Build(source.tree, source.channel.GetItemStates(), query, quillan::Timestamp(kNow));
        rows = built->size();
        benchmark::DoNotOptimize(built);
    }
    state.counters["rows"] = double(rows);
}

bool MakeList(benchmark::State& state, BenchmarkHost& host, quillan::HeadlineList& list) {
    setenv("TZ", "UTC", 1);
    quillan::bench::EnsureApplication("bench_ui_headline_list");
    list.SetClock([] { return quillan::Timestamp(kNow); });
    if (!list.Create(&host, nullptr, kWidth, kHeight)) {
        state.SkipWithError("the list could not be created");
        return false;
    }
    list.SetActive(true);
    return true;
}

double MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A whole build as the list runs it: SetChannel, the worker's build, and the tick that swaps the
// rows in and paints the first page. The counters give the window thread's two steps: handing the
// job over, and taking the rows in with the paint.
void BM_SetChannelToFirstRows(benchmark::State& state) {
    BenchmarkHost host;
    quillan::HeadlineList list;
    if (!MakeList(state, host, list)) {
        return;
    }
    StoryChannel& source = GetChannel();
    double longestSubmit = 0;
    double longestApply = 0;
    double totalSubmit = 0;
    double totalApply = 0;
    for (auto _ : state) {
        list.SetChannel(nullptr, nullptr);
        auto start = Clock::now();
        list.SetChannel(&source.channel, &source.tree);
        const double submit = MicrosecondsSince(start);
        longestSubmit = std::max(longestSubmit, submit);
        totalSubmit += submit;
        bool applied = false;
        while (!applied) {
            start = Clock::now();
            applied = list.ApplyFinishedBuild();
            if (applied) {
                const double apply = MicrosecondsSince(start);
                longestApply = std::max(longestApply, apply);
                totalApply += apply;
            } else {
                std::this_thread::yield();
            }
        }
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.counters["ui_submit_us_mean"] = totalSubmit / double(state.iterations());
    state.counters["ui_submit_us_max"] = longestSubmit;
    state.counters["ui_apply_and_paint_us_mean"] = totalApply / double(state.iterations());
    state.counters["ui_apply_and_paint_us_max"] = longestApply;
    state.counters["rows"] = list.GetItemCount();
}

// Changing the channel while a build of 20,000 rows runs: the window thread waits until the worker
// has left the old stories (it looks at its cancel flag every third story, but a group's sort runs
// to its end).
void BM_SwitchChannelDuringBuild(benchmark::State& state) {
    BenchmarkHost host;
    quillan::HeadlineList list;
    if (!MakeList(state, host, list)) {
        return;
    }
    StoryChannel& first = GetChannel();
    StoryChannel& second = GetChannel(true);
    std::atomic<int> started{0};
    list.SetBuildObserver([&started] { ++started; });
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int before = started.load();
        list.SetChannel(&first.channel, &first.tree);
        while (started.load() == before) {
            std::this_thread::yield();
        }
        // Let the build get well into its stories before the switch.
        std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
        state.ResumeTiming();
        const auto start = Clock::now();
        list.SetChannel(&second.channel, &second.tree);
        longest = std::max(longest, MicrosecondsSince(start));
    }
    state.counters["ui_switch_us_max"] = longest;
}

// One frame of steady scrolling through the 20,000 rows: when the last slide has ended the list
// moves on by a row, and the tick slides it and repaints. Argument: the "Details" form.
void BM_HeadlineScrollFrame(benchmark::State& state) {
    BenchmarkHost host;
    quillan::HeadlineList list;
    if (!MakeList(state, host, list)) {
        return;
    }
    list.SetDetails(state.range(0) != 0);
    StoryChannel& source = GetChannel();
    list.SetChannel(&source.channel, &source.tree);
    while (list.HasBackgroundWork()) {
        std::this_thread::yield();
    }
    list.SetTop(0);
    int direction = 1;
    double seconds = 0;
    double longest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!list.IsScrolling()) {
            if (list.GetTop() + direction < 0 ||
                list.GetTop() + direction >= list.GetItemCount() - list.GetVisibleRowCount()) {
                direction = -direction;
            }
            list.SetTop(list.GetTop() + direction);
        }
        benchmark::DoNotOptimize(list.Tick());
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        longest = std::max(longest, elapsed);
    }
    state.counters["share_of_25ms_tick_percent"] =
        100.0 * seconds / double(state.iterations()) / kTickSeconds;
    state.counters["longest_frame_us"] = longest * 1e6;
    state.counters["rows"] = list.GetItemCount();
}

} // namespace

BENCHMARK(BM_BuildRowsOf20000Stories)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetChannelToFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchChannelDuringBuild)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlineScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
