#pragma once

#include "platform/WorkerThread.h"
#include "ui/ChannelRowBuilder.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace quillan {

class RssTreeNode;

// The Channel view's background builder: one worker thread that orders and filters the channel
// entries it is handed, one build at a time. A new job cancels the build under way; the window
// thread never waits for the worker except when the builder goes, which stops and joins it.
class ChannelListBuilder {
public:
    // Called on the worker thread as each build begins (tests watch the thread and hold builds).
    using BuildObserver = std::function<void()>;

    ChannelListBuilder() = default;
    // Cancels the build under way and joins the worker.
    ~ChannelListBuilder();
    ChannelListBuilder(const ChannelListBuilder&) = delete;
    ChannelListBuilder& operator=(const ChannelListBuilder&) = delete;

    // Hands a job to the worker (started on first use), cancelling the job it runs or holds and
    // discarding rows not yet taken. False when the worker cannot be started.
    bool Submit(std::vector<ChannelEntry> entries, ChannelQuery query);
    // Cancels the job under way or waiting, without waiting for the worker; no rows will come of it.
    void Cancel();
    // The rows of the latest job once it is done, handed over once; nothing while it runs.
    std::optional<std::vector<RssTreeNode*>> TakeRows();
    // A job is waiting or running, or its rows have not been taken.
    bool HasWork() const;
    // Cancels and joins the worker. Safe to call more than once.
    void Stop();

    void SetBuildObserver(BuildObserver observer);

private:
    struct Job {
        std::vector<ChannelEntry> entries;
        ChannelQuery query;
    };

    void Run(WorkerThread& thread);

    mutable std::mutex lock_;
    std::optional<Job> pending_;
    bool running_ = false;
    std::optional<std::vector<RssTreeNode*>> done_;
    // Counts the jobs handed in; a build whose number is no longer the latest is stale.
    uint64_t generation_ = 0;
    BuildObserver observer_;
    std::atomic<bool> cancel_{false};
    WorkerThread worker_;
};

} // namespace quillan
