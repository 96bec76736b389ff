/*
 * Drives AnimationTimer by calling Expire directly, with a widget whose Tick reports movement for
 * a set number of calls. It checks the fast interval while the widget moves, and the idle interval
 * and idle-hook counts otherwise. It also checks that Resume after Suspend restarts the timer at
 * the fast interval.
 */
#include "ui/AnimationTimer.h"

#include "FakeHost.h"
#include "ui/Widget.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillan {
namespace {

// A widget that moves for a set number of ticks.
class MovingWidget : public Widget {
public:
    void Paint(Canvas&, const Rect&) override {}
    // True for calls 1 through movingTicks; with 2, the third call is the first quiet one.
    bool Tick() override {
        ++ticks;
        return ticks <= movingTicks;
    }
    int ticks = 0;
    int movingTicks = 0;
};

TEST(AnimationTimerTest, FastWhileMovingSlowAndIdleOtherwise) {
    MovingWidget widget;
    widget.movingTicks = 2;
    AnimationTimer timer;
    std::vector<uint32_t> idleCounts;
    timer.SetIdleHook([&idleCounts](uint32_t count) { idleCounts.push_back(count); });
    EXPECT_EQ(timer.Expire(), AnimationTimer::kIdleInterval); // no top widget yet
    timer.SetTopWidget(&widget);
    EXPECT_EQ(timer.Expire(), AnimationTimer::kFastInterval);
    EXPECT_EQ(timer.GetInterval(), 25);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.Expire(), AnimationTimer::kFastInterval);
    EXPECT_EQ(timer.Expire(), AnimationTimer::kIdleInterval);
    EXPECT_EQ(timer.Expire(), AnimationTimer::kIdleInterval);
    // The movement reset the count of quiet expiries.
    EXPECT_EQ(idleCounts, (std::vector<uint32_t>{1, 1, 2}));
    EXPECT_EQ(timer.GetInterval(), 500);
    timer.Suspend();
    EXPECT_FALSE(timer.IsRunning());
    timer.Resume();
    EXPECT_EQ(timer.GetInterval(), 25);
    timer.Stop();
}

} // namespace
} // namespace quillan
