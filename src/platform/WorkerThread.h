#pragma once

#include "platform/Event.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace quillan {

// A thread with one owner: the owner starts it, wakes it through its work event, and stops and
// joins it (at the latest when the WorkerThread is destroyed). Nothing is ever detached.
class WorkerThread {
public:
    // Thread priorities on the 0 (highest) to 7 (idle) scale; mapped to nice values where allowed.
    static constexpr int kNormalPriority = 3;

    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs body on a new thread and returns once the thread is running. False if already started.
    bool Start(std::function<void(WorkerThread&)> body, int priority = kNormalPriority);
    // Raises the stop flag and wakes the thread, without waiting for it.
    void RequestStop();
    // Raises the stop flag, wakes the thread and joins it. Safe to call more than once.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

    // For the body: whether the owner asked it to stop.
    bool ShouldStop() const { return stopRequested_.load(); }
    // For the body: waits for work or a stop request; true when woken before the time limit.
    bool WaitForWork(std::chrono::milliseconds timeLimit);
    // For the owner: wakes the thread's WaitForWork.
    void Wake() { workEvent_.Set(); }

private:
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    Event workEvent_;
};

} // namespace quillan
