/*
 * Drives animation with one single-shot timer that Expire restarts every time. It ticks the top
 * widget and uses the fast interval while that widget reports motion. Otherwise it counts a quiet
 * expiry, runs the idle hook and uses the idle interval.
 */
#include "ui/AnimationTimer.h"

#include "ui/Widget.h"

namespace quillan {

AnimationTimer::AnimationTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Expire(); });
}

void AnimationTimer::Start(int interval) {
    interval_ = interval;
    timer_.start(interval);
}

void AnimationTimer::Stop() {
    timer_.stop();
}

int AnimationTimer::Expire() {
    Stop();
    if (topWidget_ != nullptr && topWidget_->Tick()) {
        // Any motion resets the quiet count, so the hook sees 1 again after the next quiet expiry.
        idleCount_ = 0;
        Start(kFastInterval);
        return kFastInterval;
    }
    ++idleCount_;
    if (idleHook_) {
        idleHook_(idleCount_);
    }
    Start(kIdleInterval);
    return kIdleInterval;
}

} // namespace quillan
