/*
 * Holds the process-wide HTTP state in one instance made on first use, which starts libcurl's
 * global set-up in its constructor and undoes it in its destructor. Start registers each thread
 * under threadsLock_. The thread's wrapper runs the body and then MarkFinished, which queues the
 * thread in finished_ and wakes waiters. JoinFinished moves the queued threads out of threads_ and
 * joins them once the lock is released. WaitUntilAllJoined repeats that until threads_ is empty or
 * the deadline passes.
 */
#include "net/HttpThreads.h"

#include <algorithm>
#include <curl/curl.h>
#include <system_error>

namespace quillan {

HttpThreads& HttpThreads::Get() {
    static HttpThreads threads;
    return threads;
}

HttpThreads::HttpThreads() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpThreads::~HttpThreads() {
    std::list<std::unique_ptr<WorkerThread>> threads;
    {
        std::lock_guard guard(threadsLock_);
        // Both lists are emptied under the lock and the threads are joined only after it is
        // released. A thread still running its body takes this lock in MarkFinished, so joining
        // while holding the lock would block forever.
        threads.swap(threads_);
        finished_.clear();
    }
    // Each WorkerThread joins its thread as it goes.
    threads.clear();
    curl_global_cleanup();
}

bool HttpThreads::Start(std::function<void()> body, int priority) {
    // Held until the thread is registered, so that it cannot report itself finished before.
    std::lock_guard guard(threadsLock_);
    // When WorkerThread::Start throws, the thread object is dropped here without ever entering
    // threads_, and the caller gets false.
    auto thread = std::make_unique<WorkerThread>();
    try {
        thread->Start(
            [this, body = std::move(body)](WorkerThread& self) {
                body();
                // The pointer passed here is the same one threads_ owns, which is how JoinFinished
                // finds it again.
                MarkFinished(&self);
            },
            priority);
    } catch (const std::system_error&) {
        return false;
    }
    threads_.push_back(std::move(thread));
    return true;
}

void HttpThreads::MarkFinished(WorkerThread* thread) {
    std::lock_guard guard(threadsLock_);
    finished_.push_back(thread);
    threadFinished_.notify_all();
}

void HttpThreads::JoinFinished() {
    std::vector<std::unique_ptr<WorkerThread>> joinable;
    {
        std::lock_guard guard(threadsLock_);
        for (WorkerThread* thread : finished_) {
            // The pointer is always found: Start keeps threadsLock_ until push_back, and
            // MarkFinished needs that lock, so a thread reaches finished_ only after it is in
            // threads_.
            auto owned = std::find_if(threads_.begin(), threads_.end(),
                                      [thread](const auto& candidate) { return candidate.get() == thread; });
            joinable.push_back(std::move(*owned));
            threads_.erase(owned);
        }
        finished_.clear();
    }
    // A finished thread has only to return from its body, so these joins are short.
    joinable.clear();
}

bool HttpThreads::WaitUntilAllJoined(std::chrono::milliseconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (true) {
        JoinFinished();
        std::unique_lock guard(threadsLock_);
        if (threads_.empty()) {
            return true;
        }
        // Waiting is skipped when threads finished meanwhile, so the loop joins them at once. The
        // predicate catches a report made between JoinFinished and taking the lock. With a time
        // limit of 0 and one thread still running, wait_until returns false and so does the call.
        if (finished_.empty() &&
            !threadFinished_.wait_until(guard, deadline, [this] { return !finished_.empty(); })) {
            return false;
        }
    }
}

size_t HttpThreads::CountThreads() const {
    std::lock_guard guard(threadsLock_);
    return threads_.size();
}

} // namespace quillan
