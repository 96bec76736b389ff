/*
 * Loads the channel named by the last Load on a single worker thread and hands the result to the
 * window thread. The window thread sets current_ and the done_ and cancel_ flags under lock_; the
 * worker copies current_, marks busy_, parses feed.xml without the lock, and publishes headlines_
 * and done_ only if that channel is still current. Start must come before Load, which returns 0
 * until then.
 */
#include "refresh/ChannelLoader.h"

#include "config/Paths.h"
#include "feeds/FeedParser.h"
#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"
#include "platform/Message.h"
#include "refresh/FeedFile.h"
#include "refresh/FeedMessages.h"
#include "weather/WeatherParser.h"

#include <thread>

namespace quillan {

namespace {

// One cancel attempt is 100 ms, so Load waits at most 16 × 100 = 1.6 s for a busy load and Abort
// at most 25.5 s.
constexpr std::chrono::milliseconds kCancelWait{100};
constexpr int kLoadCancelAttempts = 16;
constexpr int kAbortAttempts = 255;

} // namespace

ChannelLoader::ChannelLoader() = default;

ChannelLoader::~ChannelLoader() {
    Stop();
}

bool ChannelLoader::Start(std::string contentPath, MessageTarget& window) {
    if (thread_.IsRunning()) {
        return false;
    }
    {
        std::lock_guard guard(lock_);
        contentPath_ = std::move(contentPath);
        window_ = &window;
        current_ = {};
        done_ = false;
        cancel_ = false;
    }
    return thread_.Start([this](WorkerThread& thread) { Run(thread); }, kThreadPriority);
}

void ChannelLoader::Stop(const std::function<void()>& serveWindow) {
    if (!thread_.IsRunning()) {
        return;
    }
    cancel_ = true;
    thread_.RequestStop();
    // The worker may be blocked in a Send that the window thread must handle; serveWindow pumps it
    // while busy_ is polled every 5 ms, with lock_ released so the worker can clear busy_.
    std::unique_lock guard(lock_);
    while (busy_) {
        guard.unlock();
        if (serveWindow) {
            serveWindow();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        guard.lock();
    }
    guard.unlock();
    thread_.Stop();
}

void ChannelLoader::SetContentPath(std::string path) {
    std::lock_guard guard(lock_);
    contentPath_ = std::move(path);
}

void ChannelLoader::SetWeatherTest(LinkTest test) {
    std::lock_guard guard(lock_);
    isWeatherLink_ = std::move(test);
}

int ChannelLoader::Load(RssChannelObject& channel) {
    if (!thread_.IsRunning()) {
        return 0;
    }
    std::unique_lock guard(lock_);
    // Same channel, same content path, not cancelled: report it done (2) or wake the thread to go
    // on (1) without restarting.
    if (current_.channel == &channel && current_.contentPath == contentPath_ && !cancel_) {
        if (done_) {
            return 2;
        }
        thread_.Wake();
        return 1;
    }
    // If the wait runs out the old load keeps running; its headlines are dropped at the end of
    // LoadChannel once current_ names another channel.
    CancelAndWait(guard, kLoadCancelAttempts);
    current_ = {&channel, channel.GetId(), contentPath_, isWeatherLink_ && isWeatherLink_(channel.GetLink()),
                channel.GetTimestamp()};
    done_ = false;
    cancel_ = false;
    headlines_.reset();
    thread_.Wake();
    return 1;
}

void ChannelLoader::Abort() {
    std::unique_lock guard(lock_);
    CancelAndWait(guard, kAbortAttempts);
    current_ = {};
    done_ = false;
    headlines_.reset();
}

bool ChannelLoader::IsBusy() const {
    std::lock_guard guard(lock_);
    return busy_;
}

bool ChannelLoader::GetLoaded(RssChannelObject*& channel) const {
    std::lock_guard guard(lock_);
    if (!done_ || current_.channel == nullptr) {
        return false;
    }
    channel = current_.channel;
    return true;
}

void ChannelLoader::CancelAndWait(std::unique_lock<std::mutex>& guard, int attempts) {
    if (!busy_) {
        return;
    }
    cancel_ = true;
    thread_.Wake();
    // Ends when busy_ turns false or after attempts × 100 ms; waiting releases lock_ so Run can
    // clear busy_.
    idle_.wait_for(guard, kCancelWait * attempts, [this] { return !busy_; });
}

void ChannelLoader::Run(WorkerThread& thread) {
    while (!thread.ShouldStop()) {
        thread.WaitForWork(std::chrono::hours(24));
        LoadTarget target;
        {
            std::lock_guard guard(lock_);
            // No channel, a finished load or a pending cancel means back to waiting; continue
            // re-checks the stop flag first.
            if (thread.ShouldStop() || current_.channel == nullptr || done_ || cancel_) {
                continue;
            }
            target = current_;
            busy_ = true;
        }
        LoadChannel(thread, target);
        std::lock_guard guard(lock_);
        busy_ = false;
        // Wakes CancelAndWait, which waits on idle_.
        idle_.notify_all();
    }
}

void ChannelLoader::LoadChannel(WorkerThread& thread, const LoadTarget& target) {
    RssChannelObject* channel = target.channel;
    Post(FeedMessage::kLoadProgress, 0, channel);
    Post(FeedMessage::kLoadStatus, LoadStatus::kStarted, channel);
    auto headlines = std::make_unique<HeadlineTree>();
    // Channel number 0 means no content directory, so the read reports Failed without opening any
    // file.
    const std::string directory =
        target.number != 0 ? GetChannelDirectory(target.contentPath, target.number) : "";
    std::unique_ptr<XmlTextParser> parser;
    if (target.weather) {
        parser = std::make_unique<WeatherParser>(*headlines, target.timestamp);
    } else {
        parser = std::make_unique<FeedParser>(*headlines, directory.empty() ? "" : directory + "Media/");
    }
    uint32_t reported = 0;
    const FeedFileRead read = directory.empty()
                                  ? FeedFileRead::Failed
                                  : ReadFeedFile(
                                        directory + "feed.xml", *parser, kBlockSize,
                                        [this, &thread] { return !cancel_ && !thread.ShouldStop(); },
                                        [this, &parser, &reported, channel] {
                                            // Posts only when the record count changed since the
                                            // previous block.
                                            if (parser->GetCount() != reported) {
                                                reported = parser->GetCount();
                                                Post(FeedMessage::kLoadProgress, reported, channel);
                                            }
                                        });
    if (read == FeedFileRead::Cancelled) {
        return;
    }
    if (read == FeedFileRead::Failed) {
        Post(FeedMessage::kLoadStatus, LoadStatus::kFailed, channel);
        return;
    }
    if (!target.weather) {
        FeedResult result;
        result.timestamp = parser->GetTimestamp();
        result.count = parser->GetCount();
        // Sent, not posted, because result lives on this stack frame and must outlive the window's
        // handling.
        window_->Send(FeedMessage::kFeedParsed, reinterpret_cast<uintptr_t>(&result),
                      TagFromChannel(channel));
    }
    {
        std::lock_guard guard(lock_);
        // A cancel or a Load of another channel during the read discards these headlines.
        if (cancel_ || current_.channel != channel) {
            return;
        }
        headlines_ = std::move(headlines);
        done_ = true;
    }
    Post(FeedMessage::kLoadStatus, LoadStatus::kDone, channel);
}

void ChannelLoader::Post(uint32_t number, uintptr_t value, const RssChannelObject* channel) {
    window_->Post(number, value, TagFromChannel(channel));
}

} // namespace quillan
