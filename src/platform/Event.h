#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quillan {

// A signal one thread raises and others wait for, with a time limit. An auto-reset event lets one
// waiter through per Set; a manual-reset event stays set until Reset.
class Event {
public:
    enum class Mode { AutoReset, ManualReset };

    explicit Event(Mode mode = Mode::AutoReset) : mode_(mode) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event fired within the time limit.
    bool Wait(std::chrono::milliseconds timeLimit);
    bool IsSet() const;

private:
    Mode mode_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool set_ = false;
};

} // namespace quillan
