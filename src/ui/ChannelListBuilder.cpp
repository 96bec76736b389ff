/*
 * Runs channel-list builds on one worker thread and hands their rows back to the window thread.
 * Submit and Cancel replace the job under a lock, bump a generation counter and raise the atomic
 * cancel flag, so a build under way stops at its next check and any result it still produces is
 * dropped as stale. The worker loop takes the pending job, clears the flag and builds outside the
 * lock, then keeps the rows only if no newer Submit or Cancel came meanwhile. TakeRows hands those
 * rows over once; Stop raises the flag and stops the worker.
 */
#include "ui/ChannelListBuilder.h"

#include <chrono>
#include <utility>

namespace quillan {

namespace {

// The longest the idle worker sleeps before it looks at its stop flag again.
constexpr std::chrono::milliseconds kIdleWait{250};

} // namespace

ChannelListBuilder::~ChannelListBuilder() {
    Stop();
}

bool ChannelListBuilder::Submit(std::vector<ChannelEntry> entries, ChannelQuery query) {
    {
        std::lock_guard guard(lock_);
        pending_ = Job{std::move(entries), std::move(query)};
        // Rows of an earlier job not yet taken are dropped, so TakeRows never returns rows built
        // for an older query.
        done_.reset();
        // Even if the running build finishes before it sees the cancel flag, its generation no
        // longer matches and Run discards it.
        ++generation_;
        // Run clears this only when it takes the next job, so the raised flag cannot cancel the
        // job just handed in.
        cancel_ = true;
    }
    // The worker starts only on the first Submit; if it cannot start, the job is withdrawn so
    // HasWork does not report work that will never run.
    if (!worker_.IsRunning() && !worker_.Start([this](WorkerThread& thread) { Run(thread); })) {
        std::lock_guard guard(lock_);
        pending_.reset();
        return false;
    }
    // Without the wake an idle worker would take the job only after its wait of up to kIdleWait
    // runs out.
    worker_.Wake();
    return true;
}

void ChannelListBuilder::Cancel() {
    std::lock_guard guard(lock_);
    pending_.reset();
    done_.reset();
    ++generation_;
    cancel_ = true;
}

std::optional<std::vector<RssTreeNode*>> ChannelListBuilder::TakeRows() {
    std::lock_guard guard(lock_);
    return std::exchange(done_, std::nullopt);
}

bool ChannelListBuilder::HasWork() const {
    std::lock_guard guard(lock_);
    return pending_.has_value() || running_ || done_.has_value();
}

void ChannelListBuilder::Stop() {
    // Raised before stopping the worker so a build in progress returns at its next check instead
    // of running to its end.
    cancel_ = true;
    worker_.Stop();
    // After the worker has stopped, nothing waits or runs; rows already finished in done_ stay for
    // TakeRows.
    std::lock_guard guard(lock_);
    pending_.reset();
    running_ = false;
}

void ChannelListBuilder::SetBuildObserver(BuildObserver observer) {
    std::lock_guard guard(lock_);
    observer_ = std::move(observer);
}

void ChannelListBuilder::Run(WorkerThread& thread) {
    while (!thread.ShouldStop()) {
        Job job;
        // Generations start at one, because Submit increments before storing a job, so zero here
        // means no job was taken this round.
        uint64_t generation = 0;
        BuildObserver observer;
        {
            std::lock_guard guard(lock_);
            if (pending_.has_value()) {
                job = std::move(*pending_);
                pending_.reset();
                generation = generation_;
                // Copied under the lock and called outside it, so SetBuildObserver may replace it
                // while a build runs.
                observer = observer_;
                running_ = true;
                cancel_ = false;
            }
        }
        if (generation == 0) {
            // Returns on Wake or after kIdleWait, and the loop then looks at ShouldStop again.
            thread.WaitForWork(kIdleWait);
            continue;
        }
        if (observer) {
            observer();
        }
        auto rows = BuildChannelRows(job.entries, job.query,
                                     [this, &thread] { return cancel_.load() || thread.ShouldStop(); });
        std::lock_guard guard(lock_);
        running_ = false;
        // Example: the job of generation 3 is taken, Submit raises it to 4 during the build, the
        // build completes anyway, 3 differs from 4, the rows are dropped and the next round takes
        // job 4.
        if (rows.has_value() && generation == generation_) {
            done_ = std::move(rows);
        }
    }
}

} // namespace quillan
