#pragma once

#include "platform/WorkerThread.h"
#include "refresh/RequestSystem.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace quillan {

class DataConnection;
class FeedScanParser;
class RequestWait;

// One of the request system's four threads: takes jobs from the system's queue until it is empty,
// and runs each through connection, download, hand-over to the window, and the icon and media steps.
class RequestWorker {
public:
    explicit RequestWorker(RequestSystem& system);

    bool Start();
    // Asks the thread to end: its running download is cancelled at the next look.
    void RequestStop();
    // Asks the thread to end and joins it.
    void Stop();
    void Wake() { thread_.Wake(); }
    bool HasEnded() const { return ended_.load(); }

    // Guarded by the system's request lock.
    bool busy = false;

private:
    void Run();
    void RunJob(RequestSystem::QueuedJob& job, const RequestWait& wait);
    // Brings up the data connection for the job's URL under the connection-setup lock; false, with
    // the failure posted, when it did not come up in time.
    bool Connect(DataConnection& connection, const RequestSystem::QueuedJob& job, const RequestWait& wait,
                 std::chrono::steady_clock::time_point start);
    // The URL to ask for: the filtered feed, a weather request, or the channel's own address.
    std::u16string MakeRequestUrl(const RequestSystem::QueuedJob& job) const;
    // Downloads the feed into the channel directory and hands it to the window; false on failure.
    bool FetchFeed(RequestSystem::QueuedJob& job, const std::string& directory, const RequestWait& wait,
                   std::chrono::steady_clock::time_point start);
    void Post(const RequestJob& job, uint32_t status);
    // Posts a connection error message, the first time any worker meets one in this run.
    void ReportConnectionError(uint32_t status);

    RequestSystem& system_;
    WorkerThread thread_;
    std::atomic<bool> ended_{false};
};

} // namespace quillan
