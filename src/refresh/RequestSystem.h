#pragma once

#include "refresh/MediaStep.h"
#include "refresh/RequestTimeLimits.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace quillan {

class MessageTarget;
class RequestServices;
class RequestWorker;
class RssChannelObject;
class Settings;

// One channel to refresh, as the controller queues it. Two jobs are equal when all nine of their
// values are.
struct RequestJob {
    RssChannelObject* channel = nullptr;
    MessageTarget* window = nullptr;
    intptr_t tag = 0;
    bool postRank = false;
    uint64_t feedId = 0;
    uint32_t level = 0;
    uint32_t maxStories = 0;
    uint32_t units = 0;

    bool operator==(const RequestJob& other) const = default;
};

// The process's refresh machinery: a queue of channel jobs and four workers that each take a job,
// bring up the data connection, download the feed into the channel's feed.xml while parsing it,
// hand the result to the window, and then fetch the channel's icon and media. Everything the window
// must know arrives as messages (FeedMessages.h); a worker changes the channel tree only through
// messages it sends and waits for.
class RequestSystem {
public:
    static constexpr int kWorkerCount = 4;
    static constexpr int kWorkerPriority = 4;

    // `settings` hands out new channel directories; `services` answer the PostRank and weather
    // questions. Both must outlive the system.
    RequestSystem(Settings& settings, RequestServices& services, RequestTimeLimits limits = {});
    // Stops and joins the workers.
    ~RequestSystem();
    RequestSystem(const RequestSystem&) = delete;
    RequestSystem& operator=(const RequestSystem&) = delete;

    // Empties the queue and starts the four workers; `window` receives the workers' own messages
    // (a worker going idle). False when the workers run already or none could be started.
    bool Start(std::string contentPath, uint32_t audioLimit, bool images, MessageTarget& window);
    // Cancels the running downloads, forgets the queued jobs and joins every worker; the system can
    // be started again afterwards. A worker may be waiting for the window to handle a message it
    // sent: `serveWindow` is called while the workers wind down so that the window's thread, when
    // it is the caller, handles those messages (the CLI pumps its message loop there).
    void Stop(const std::function<void()>& serveWindow = {});

    // 1 when the job was queued, 2 when an equal job is queued already (nothing changes).
    int Enqueue(RssChannelObject& channel, MessageTarget& window, intptr_t tag, bool postRank,
                uint32_t feedIdLow, uint32_t feedIdHigh, uint32_t level, uint32_t maxStories, uint32_t units);
    // Busy workers plus queued jobs.
    uint32_t PendingCount() const;
    bool IsBusy() const;

    void SetContentPath(std::string path);
    void SetAudioLimit(uint32_t limit);
    void SetImages(bool images);

private:
    friend class RequestWorker;

    struct QueuedJob {
        RequestJob job;
        // Copied when queued, on the window's thread, so that the worker never reads what the window
        // may change: the channel's address and directory number.
        std::u16string url;
        uint32_t directory = 0;
    };

    // Takes the next job for a worker and marks it busy; false, with the worker idle and the window
    // told so, when the queue is empty.
    bool TakeJob(RequestWorker& worker, QueuedJob& job);
    void ClearBusy(RequestWorker& worker);
    std::string GetContentPath() const;
    MediaChoice GetMediaChoice() const;
    // True once per run of the system: the first connection failure is reported to the window.
    bool TakeErrorReport();

    Settings& settings_;
    RequestServices& services_;
    const RequestTimeLimits limits_;
    MessageTarget* window_ = nullptr;

    // The request lock guards the queue, the settings copies and every worker's busy mark.
    mutable std::mutex lock_;
    std::deque<QueuedJob> queue_;
    std::string contentPath_;
    MediaChoice mediaChoice_;
    bool reportErrors_ = true;
    std::array<std::unique_ptr<RequestWorker>, kWorkerCount> workers_;
    // Held by a worker while it brings up its data connection: connections come up one at a time.
    std::mutex connectionSetupLock_;
};

} // namespace quillan
