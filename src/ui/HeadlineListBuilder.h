#pragma once

#include "model/BitArray.h"
#include "model/HeadlineRows.h"
#include "text/Timestamp.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillan {

class HeadlineTree;

// What one build of the headline rows works from. The read marks are a copy, so that the window
// thread may mark stories read while the build runs; the tree is only pointed to.
struct HeadlineBuildJob {
    HeadlineTree* tree = nullptr;
    BitArray readMarks;
    HeadlineQuery query;
    Timestamp now;
};

// A finished build: the rows and, by row, the unread count a group row shows (0 on story rows).
// The counts are copied out of the groups on the worker, so that the window thread never reads a
// group's count while a later build writes it.
struct HeadlineBuildResult {
    std::vector<HeadlineRow> rows;
    std::vector<uint32_t> unreadCounts;
};

// The Headline view's background builder: one worker thread, started on first use, that builds
// the rows of one job at a time. A new job cancels the build under way; CancelAndWait also waits
// until the worker has left the tree, so that the tree may change or go.
class HeadlineListBuilder {
public:
    // Called on the worker thread as each build begins (tests watch the thread with it).
    using BuildObserver = std::function<void()>;

    HeadlineListBuilder() = default;
    // Stops and joins the worker.
    ~HeadlineListBuilder();
    HeadlineListBuilder(const HeadlineListBuilder&) = delete;
    HeadlineListBuilder& operator=(const HeadlineListBuilder&) = delete;

    // Hands a job to the worker, cancelling the build under way without waiting for it and
    // discarding a result not yet taken. False when the worker cannot be started.
    bool Submit(HeadlineBuildJob job);
    // Cancels the job waiting or running and returns once the worker reads no tree; nothing comes
    // of the cancelled job. The worker looks at its cancel flag every third story, so the wait is
    // short.
    void CancelAndWait();
    // The result of the latest job once it is done, handed over once.
    std::optional<HeadlineBuildResult> TakeResult();
    // A job is waiting or running, or its result has not been taken.
    bool HasWork() const;
    // Cancels the build and joins the worker. Safe to call more than once.
    void Stop();

    void SetBuildObserver(BuildObserver observer);

private:
    void Run();

    mutable std::mutex lock_;
    // The worker waits on it for a job or the stop; the owner for the worker to leave a build.
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<HeadlineBuildJob> pending_;
    std::optional<HeadlineBuildResult> done_;
    bool running_ = false;
    bool stopping_ = false;
    // Counts the jobs handed in; a build whose number is no longer the latest is stale.
    uint64_t generation_ = 0;
    std::atomic<bool> cancel_{false};
    BuildObserver observer_;
    std::thread worker_;
};

} // namespace quillan
