#pragma once

#include "platform/WorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace quillan {

// What the HTTP client keeps once for the whole process: the HTTP lock, under which every request
// callback runs and every request flag is read, libcurl's global set-up, and the ownership of
// every request thread. A request never waits for its own thread (a cancelled one may still be
// winding down), so the threads belong here: each reports itself finished as its last act, is
// joined when the next one starts, and every one is joined when the process ends. None is
// detached.
class HttpThreads {
public:
    static HttpThreads& Get();

    HttpThreads(const HttpThreads&) = delete;
    HttpThreads& operator=(const HttpThreads&) = delete;

    std::mutex& GetLock() { return lock_; }
    // Signalled, under the HTTP lock, whenever an exchange stops running (it ended or was
    // cancelled), so that its owner can wait for the end instead of polling.
    std::condition_variable& GetExchangeEnded() { return exchangeEnded_; }

    // Runs body on a new thread at the priority (0 highest to 7 idle) and returns once it runs.
    // False when no thread could be made.
    bool Start(std::function<void()> body, int priority);
    // Joins the threads whose bodies have returned.
    void JoinFinished();
    // Waits until every thread has finished and is joined; false when some still ran at the time
    // limit. For tests and benchmarks that check that nothing was left behind.
    bool WaitUntilAllJoined(std::chrono::milliseconds timeLimit);
    // Threads started and not yet joined.
    size_t CountThreads() const;

private:
    HttpThreads();
    // Joins every thread, then undoes libcurl's global set-up.
    ~HttpThreads();

    void MarkFinished(WorkerThread* thread);

    // The HTTP lock.
    std::mutex lock_;
    std::condition_variable exchangeEnded_;
    // Guards the two lists below; never held while a thread is joined.
    mutable std::mutex threadsLock_;
    std::condition_variable threadFinished_;
    std::list<std::unique_ptr<WorkerThread>> threads_;
    // Those of threads_ whose bodies have returned.
    std::vector<WorkerThread*> finished_;
};

} // namespace quillan
