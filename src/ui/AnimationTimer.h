#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

namespace quillan {

class Widget;

// The one window timer behind all animation: it ticks the top widget every 25 ms while something
// moves and every 500 ms otherwise, running the idle hook on each quiet expiry.
class AnimationTimer {
public:
    AnimationTimer();
    AnimationTimer(const AnimationTimer&) = delete;
    AnimationTimer& operator=(const AnimationTimer&) = delete;

    void SetTopWidget(Widget* widget) { topWidget_ = widget; }
    // Called with the number of quiet expiries in a row (1, 2, ...); the controller runs its
    // periodic work on every 16th.
    void SetIdleHook(std::function<void(uint32_t idleCount)> hook) { idleHook_ = std::move(hook); }

    void Start(int interval);
    void Stop();
    bool IsRunning() const { return timer_.isActive(); }
    int GetInterval() const { return interval_; }

    // One expiry: stops the timer, ticks the top widget and restarts at 25 ms when it still moves,
    // else runs the idle hook and restarts at 500 ms. Returns the new interval.
    int Expire();
    // Input: stopped before the event is dispatched, restarted at 25 ms afterwards so that an
    // animation the input starts runs at once.
    void Suspend() { Stop(); }
    void Resume() { Start(kFastInterval); }

    static constexpr int kFastInterval = 25;
    static constexpr int kIdleInterval = 500;
    // The timer's number in the window's timer table.
    static constexpr int kTimerId = 1005;

private:
    QTimer timer_;
    Widget* topWidget_ = nullptr;
    std::function<void(uint32_t)> idleHook_;
    uint32_t idleCount_ = 0;
    int interval_ = 0;
};

} // namespace quillan
