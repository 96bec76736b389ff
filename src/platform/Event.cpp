/*
 * Keeps the event's state in a flag guarded by a mutex; waiters sleep on a condition variable
 * until the flag is set or the time limit runs out.
 */
#include "platform/Event.h"

namespace quillan {

void Event::Set() {
    std::lock_guard guard(lock_);
    set_ = true;
    // Auto-reset wakes one waiter, since that waiter's Wait clears the flag again; manual-reset
    // wakes all.
    if (mode_ == Mode::AutoReset) {
        changed_.notify_one();
    } else {
        changed_.notify_all();
    }
}

void Event::Reset() {
    std::lock_guard guard(lock_);
    set_ = false;
}

bool Event::Wait(std::chrono::milliseconds timeLimit) {
    std::unique_lock guard(lock_);
    // The predicate is checked again after each wakeup, so a spurious wakeup does not count as a
    // Set.
    if (!changed_.wait_for(guard, timeLimit, [this] { return set_; })) {
        return false;
    }
    if (mode_ == Mode::AutoReset) {
        set_ = false;
    }
    return true;
}

bool Event::IsSet() const {
    std::lock_guard guard(lock_);
    return set_;
}

} // namespace quillan
