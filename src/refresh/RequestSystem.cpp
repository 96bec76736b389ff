/*
 * Keeps one queue of refresh jobs under a single mutex and hands the jobs to up to four
 * RequestWorker threads. Enqueue copies each channel's link and directory number when it queues a
 * job, drops a job equal to one already queued, and wakes every worker. Each worker then calls
 * TakeJob, which pops the front job and marks the worker busy, or marks it idle and posts a
 * worker-idle status. Stop asks every worker to stop, waits without the lock until each has ended,
 * then joins them. Workers read the content path and media choice through locked getters, so a
 * change made by a setter applies to the next job that reads it.
 */
#include "refresh/RequestSystem.h"

#include "model/RssChannelObject.h"
#include "platform/Message.h"
#include "refresh/FeedMessages.h"
#include "refresh/RequestWorker.h"

#include <thread>

namespace quillan {

RequestSystem::RequestSystem(Settings& settings, RequestServices& services, RequestTimeLimits limits)
    : settings_(settings), services_(services), limits_(limits) {}

RequestSystem::~RequestSystem() {
    Stop();
}

bool RequestSystem::Start(std::string contentPath, uint32_t audioLimit, bool images, MessageTarget& window) {
    std::lock_guard guard(lock_);
    // A non-null slot means a run that was never stopped. Stop resets every slot, so Start after
    // Stop succeeds.
    for (const auto& worker : workers_) {
        if (worker) {
            return false;
        }
    }
    queue_.clear();
    contentPath_ = std::move(contentPath);
    mediaChoice_ = {audioLimit, images};
    window_ = &window;
    // The first connection failure of this new run is reported again (see TakeErrorReport).
    reportErrors_ = true;
    bool anyStarted = false;
    // A worker whose thread fails to start is dropped and its slot left null. Every loop below
    // skips null slots, so three started out of four still returns true.
    for (auto& worker : workers_) {
        worker = std::make_unique<RequestWorker>(*this);
        if (worker->Start()) {
            anyStarted = true;
        } else {
            worker.reset();
        }
    }
    return anyStarted;
}

void RequestSystem::Stop(const std::function<void()>& serveWindow) {
    std::array<std::unique_ptr<RequestWorker>, kWorkerCount> workers;
    {
        std::lock_guard guard(lock_);
        // Cleared under the lock, so a worker that has not yet seen its stop request finds no
        // further job in TakeJob.
        queue_.clear();
        for (auto& worker : workers_) {
            if (worker) {
                worker->RequestStop();
            }
        }
    }
    // The workers stay reachable (TakeJob, ClearBusy) until they have ended.
    auto allEnded = [this] {
        for (const auto& worker : workers_) {
            if (worker && !worker->HasEnded()) {
                return false;
            }
        }
        return true;
    };
    // The wait runs without lock_, because a winding-down worker still calls TakeJob and
    // ClearBusy, which take it. It looks every 5 ms and serves the window between looks.
    while (!allEnded()) {
        if (serveWindow) {
            serveWindow();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Every worker has ended by now. Joining and resetting the slots lets a later Start create
    // fresh workers.
    std::lock_guard guard(lock_);
    for (auto& worker : workers_) {
        if (worker) {
            worker->Stop();
            worker.reset();
        }
    }
}

int RequestSystem::Enqueue(RssChannelObject& channel, MessageTarget& window, intptr_t tag, bool postRank,
                           uint32_t feedIdLow, uint32_t feedIdHigh, uint32_t level, uint32_t maxStories,
                           uint32_t units) {
    // The two halves form one 64-bit id, the high half on top: high 1 and low 2 give 4294967298.
    const RequestJob job{
        &channel, &window,    tag,  postRank, (static_cast<uint64_t>(feedIdHigh) << 32) | feedIdLow,
        level,    maxStories, units};
    std::lock_guard guard(lock_);
    // Only waiting jobs are compared. A job a worker has already taken is no longer in the queue,
    // so an equal one can be queued again while it runs.
    for (const QueuedJob& queued : queue_) {
        if (queued.job == job) {
            return 2;
        }
    }
    queue_.push_back({job, channel.GetLink(), channel.GetId()});
    // Every worker is woken. A worker that finds the queue already emptied by the others simply
    // goes idle again.
    for (const auto& worker : workers_) {
        if (worker) {
            worker->Wake();
        }
    }
    return 1;
}

uint32_t RequestSystem::PendingCount() const {
    std::lock_guard guard(lock_);
    // Counts waiting and running jobs: 3 queued with 2 busy workers gives 5.
    uint32_t count = static_cast<uint32_t>(queue_.size());
    for (const auto& worker : workers_) {
        count += worker && worker->busy ? 1 : 0;
    }
    return count;
}

bool RequestSystem::IsBusy() const {
    std::lock_guard guard(lock_);
    for (const auto& worker : workers_) {
        if (worker && worker->busy) {
            return true;
        }
    }
    return false;
}

void RequestSystem::SetContentPath(std::string path) {
    std::lock_guard guard(lock_);
    contentPath_ = std::move(path);
}

void RequestSystem::SetAudioLimit(uint32_t limit) {
    std::lock_guard guard(lock_);
    mediaChoice_.audioLimit = limit;
}

void RequestSystem::SetImages(bool images) {
    std::lock_guard guard(lock_);
    mediaChoice_.images = images;
}

bool RequestSystem::TakeJob(RequestWorker& worker, QueuedJob& job) {
    std::unique_lock guard(lock_);
    if (queue_.empty()) {
        worker.busy = false;
        MessageTarget* window = window_;
        // The window pointer is read under the lock, but the post is made after the lock is
        // released.
        guard.unlock();
        window->Post(FeedMessage::kFeedStatus, FeedStatus::kWorkerIdle, 0);
        return false;
    }
    // The job leaves the queue and the worker becomes busy in one locked step, so PendingCount
    // never counts the job twice or misses it.
    job = std::move(queue_.front());
    queue_.pop_front();
    worker.busy = true;
    return true;
}

void RequestSystem::ClearBusy(RequestWorker& worker) {
    std::lock_guard guard(lock_);
    worker.busy = false;
}

std::string RequestSystem::GetContentPath() const {
    std::lock_guard guard(lock_);
    return contentPath_;
}

MediaChoice RequestSystem::GetMediaChoice() const {
    std::lock_guard guard(lock_);
    return mediaChoice_;
}

bool RequestSystem::TakeErrorReport() {
    std::lock_guard guard(lock_);
    // The first caller of a run gets true and every later caller gets false, until Start sets the
    // flag again.
    const bool report = reportErrors_;
    reportErrors_ = false;
    return report;
}

} // namespace quillan
