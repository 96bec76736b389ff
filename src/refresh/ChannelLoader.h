#pragma once

#include "platform/WorkerThread.h"
#include "text/Timestamp.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quillan {

class HeadlineTree;
class MessageTarget;
class RssChannelObject;

// Reads one channel's stored feed.xml into its stories on a thread of its own when the channel is
// opened, posting progress as it goes, so that a large feed never holds up the window. The window
// learns of the load through kLoadStatus and kLoadProgress messages and, for a finished load of a
// feed (not of a weather channel), a kFeedParsed message with the feed's timestamp and count.
class ChannelLoader {
public:
    using LinkTest = std::function<bool(std::u16string_view link)>;

    static constexpr int kThreadPriority = 4;
    static constexpr size_t kBlockSize = 4096;

    ChannelLoader();
    // Stops and joins the thread.
    ~ChannelLoader();
    ChannelLoader(const ChannelLoader&) = delete;
    ChannelLoader& operator=(const ChannelLoader&) = delete;

    // Starts the thread; false when it runs already.
    bool Start(std::string contentPath, MessageTarget& window);
    // Cancels a running load and joins the thread; `serveWindow` is called meanwhile, as for the
    // request system, in case the thread waits for the window to handle a message.
    void Stop(const std::function<void()>& serveWindow = {});
    void SetContentPath(std::string path);
    // Which channel links are the weather service's: those channels are read as forecasts, dated
    // from the channel's timestamp, and their load sends no kFeedParsed. By default no link is.
    void SetWeatherTest(LinkTest test);

    // 0 when the loader is not running; 1 when the channel's load was started (or goes on); 2 when
    // that channel is loaded already. Loading another channel cancels the current load first.
    int Load(RssChannelObject& channel);
    // Cancels the running load and forgets the current channel.
    void Abort();
    bool IsBusy() const;
    // True, with the channel, once the current channel's load is done.
    bool GetLoaded(RssChannelObject*& channel) const;
    // The stories of the finished load. Window thread only, between a true GetLoaded and the next
    // Load or Abort.
    HeadlineTree& GetHeadlines() { return *headlines_; }
    const HeadlineTree& GetHeadlines() const { return *headlines_; }

private:
    // What a load needs of its channel, copied on the window's thread.
    struct LoadTarget {
        RssChannelObject* channel = nullptr;
        unsigned number = 0;
        std::string contentPath;
        bool weather = false;
        Timestamp timestamp;
    };

    void Run(WorkerThread& thread);
    void LoadChannel(WorkerThread& thread, const LoadTarget& target);
    // Raises the cancel flag and waits while the thread is busy, `attempts` times 100 ms at most.
    void CancelAndWait(std::unique_lock<std::mutex>& guard, int attempts);
    void Post(uint32_t number, uintptr_t value, const RssChannelObject* channel);

    MessageTarget* window_ = nullptr;
    WorkerThread thread_;
    mutable std::mutex lock_;
    std::condition_variable idle_;
    LoadTarget current_;
    std::string contentPath_;
    bool done_ = false;
    bool busy_ = false;
    std::atomic<bool> cancel_{false};
    std::unique_ptr<HeadlineTree> headlines_;
    LinkTest isWeatherLink_;
};

} // namespace quillan
