#pragma once

#include <chrono>
#include <functional>

namespace quillan {

class HttpRequest;

// How a request worker waits for its connection and downloads: never longer than one poll interval
// at a time, so that it sees its owner's stop request, and no longer than the work takes: a wait
// for a request ends as soon as the request does.
class RequestWait {
public:
    RequestWait(std::function<bool()> stopRequested, std::chrono::milliseconds poll)
        : stopRequested_(std::move(stopRequested)), poll_(poll) {}

    bool StopRequested() const { return stopRequested_(); }
    std::chrono::milliseconds GetPoll() const { return poll_; }
    // Waits while the request runs, at most one poll interval and at most `remaining`; true while it
    // still runs.
    bool WaitWhileRunning(const HttpRequest& request, std::chrono::milliseconds remaining) const;
    // Waits until the request ends, it has run for `limit` or the owner asks to stop; cancels it in
    // the last two cases. True when it ended by itself.
    bool WaitForEnd(HttpRequest& request, std::chrono::milliseconds limit) const;

private:
    std::function<bool()> stopRequested_;
    std::chrono::milliseconds poll_;
};

} // namespace quillan
