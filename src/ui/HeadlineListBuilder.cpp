/*
 * Runs the headline builds on one worker thread that the first Submit starts and Stop joins.
 * Submit and CancelAndWait raise the generation counter and the cancel flag under the lock. Run
 * takes the pending job, notes the generation, builds with the lock released, and keeps the result
 * only if the generation has not moved since. CancelAndWait waits on idle_ until Run clears
 * running_ after a build.
 */
#include "ui/HeadlineListBuilder.h"

#include "model/HeadlineTree.h"

#include <exception>
#include <utility>

namespace quillan {

HeadlineListBuilder::~HeadlineListBuilder() {
    Stop();
}

bool HeadlineListBuilder::Submit(HeadlineBuildJob job) {
    std::lock_guard guard(lock_);
    if (stopping_) {
        return false;
    }
    // The thread is started under the lock, so two Submits cannot both start one; a failure to
    // start is caught and reported as false.
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (const std::exception&) {
            return false;
        }
    }
    pending_ = std::move(job);
    done_.reset();
    ++generation_;
    // The raised flag stops the build under way early, and the bumped generation makes its result
    // stale even if it finishes.
    cancel_ = true;
    wake_.notify_one();
    return true;
}

void HeadlineListBuilder::CancelAndWait() {
    std::unique_lock guard(lock_);
    pending_.reset();
    done_.reset();
    ++generation_;
    cancel_ = true;
    // Because pending_ was cleared under this lock, the worker cannot pick up a job after this; an
    // idle worker returns at once.
    idle_.wait(guard, [this] { return !running_; });
}

std::optional<HeadlineBuildResult> HeadlineListBuilder::TakeResult() {
    std::lock_guard guard(lock_);
    return std::exchange(done_, std::nullopt);
}

bool HeadlineListBuilder::HasWork() const {
    std::lock_guard guard(lock_);
    return pending_.has_value() || running_ || done_.has_value();
}

void HeadlineListBuilder::Stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        pending_.reset();
        cancel_ = true;
        wake_.notify_one();
    }
    // Joined outside the lock: the worker re-locks after a build before it can see stopping_, so
    // joining under the lock would never return.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void HeadlineListBuilder::SetBuildObserver(BuildObserver observer) {
    std::lock_guard guard(lock_);
    observer_ = std::move(observer);
}

void HeadlineListBuilder::Run() {
    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stopping_ || pending_.has_value(); });
        if (stopping_) {
            return;
        }
        HeadlineBuildJob job = std::move(*pending_);
        pending_.reset();
        const uint64_t generation = generation_;
        const BuildObserver observer = observer_;
        running_ = true;
        // Cleared only after the job is taken under the lock; a Submit after the unlock raises the
        // flag again and stops this build.
        cancel_ = false;
        guard.unlock();

        if (observer) {
            observer();
        }
        std::optional<HeadlineBuildResult> result;
        HeadlineRowBuilder builder(cancel_);
        if (std::optional<std::vector<HeadlineRow>> rows =
                builder.Build(*job.tree, job.readMarks, job.query, job.now)) {
            result.emplace();
            result->unreadCounts.reserve(rows->size());
            for (const HeadlineRow& row : *rows) {
                result->unreadCounts.push_back(row.IsGroup() ? row.group->GetUnreadCount() : 0);
            }
            result->rows = std::move(*rows);
        }

        guard.lock();
        running_ = false;
        // A result from generation 3 is dropped once a Submit has made it 4; the loop then takes
        // that newer job.
        if (result.has_value() && generation == generation_) {
            done_ = std::move(result);
        }
        idle_.notify_all();
    }
}

} // namespace quillan
