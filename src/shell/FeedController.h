#pragma once

#include "platform/Message.h"
#include "text/Timestamp.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quillan {

class FeedControllerObserver;
class FeedWorkers;
struct FeedResult;
class RssChannelObject;
class RssChannelStore;
class RssTreeNode;
class Settings;

// The model side of the main controller, shared by the GUI and the command line: queues channels
// for refresh, applies the request workers' and the story loader's messages to the channel tree,
// runs the automatic refresh check on idle ticks, and removes switched-off channels' content at
// exit. What the views must do it tells its observer. Window thread only: the thread that runs the
// message target the workers report to.
class FeedController {
public:
    using Clock = std::function<Timestamp()>;
    using CradleTest = std::function<bool()>;
    using LinkTest = std::function<bool(std::u16string_view link)>;

    // Everything must outlive the controller. `window` is the target that receives the jobs'
    // messages and hands them to HandleMessage.
    FeedController(RssChannelStore& store, Settings& settings, FeedWorkers& workers, MessageTarget& window,
                   FeedControllerObserver& observer);
    FeedController(const FeedController&) = delete;
    FeedController& operator=(const FeedController&) = delete;

    // The time now; the system clock unless replaced.
    void SetClock(Clock clock);
    // Whether the machine counts as cradled (runs on mains power); IsCradled unless replaced.
    void SetCradleTest(CradleTest test);
    // Whether a channel link is the weather service's (begins with its host address); by default
    // no link is.
    void SetWeatherLinkTest(LinkTest test);

    // "Refresh All": when the store has a channel, empties the Headline list, stops the story
    // loader, queues every channel and remembers the time. Returns how many were queued.
    size_t RefreshAll();
    // Queues the listed channels, first emptying the Headline list and stopping the story loader
    // when it is busy or holds one of them. Returns how many were queued.
    size_t RefreshChannels(std::span<RssChannelObject* const> channels);
    // The channel of the node, or every channel beneath it when it is a folder, as RefreshChannels.
    size_t RefreshNode(RssTreeNode& node);

    // Switches the channel off: it leaves its folders' channel totals, and its unread count their
    // unread totals. Nothing happens to a channel that is off.
    void Unsubscribe(RssChannelObject& channel);
    // Switches the channel on again and counts it in its folders as Unsubscribe took it out.
    void SwitchOn(RssChannelObject& channel);

    // Whether HandleMessage acts on messages of that number.
    static bool HandlesMessage(uint32_t number);
    // Applies a worker's or the loader's message; 0 for a message it does not handle. The folder
    // path question answers 1, the other messages 0.
    intptr_t HandleMessage(const Message& message);

    // One idle tick of the main timer (nothing animates); every 16th runs the automatic refresh
    // check. True when it started a "Refresh All".
    bool RunIdleStep();
    // An animation runs: the idle ticks are counted from the start again.
    void ResetIdleTicks() { idleTicks_ = 0; }

    // Before the final save: every switched-off channel that has a fetch time or a number loses its
    // content directory below `contentPath` and its number.
    void ExitCleanup(const std::string& contentPath);

    // Start-up found the automatic update check due: it starts when the next refresh has ended.
    void SetUpdateCheckDue(bool due) { updateCheckDue_ = due; }
    bool IsUpdateCheckDue() const { return updateCheckDue_; }
    Timestamp GetLastRefreshAll() const { return lastRefreshAll_; }
    void SetLastRefreshAll(Timestamp time) { lastRefreshAll_ = time; }
    // From the queueing of channels until the workers have nothing left.
    bool IsRefreshing() const { return refreshing_; }
    uint32_t GetProgressPosition() const { return progressPosition_; }
    uint32_t GetProgressMaximum() const { return progressMaximum_; }
    bool GetCradleFlag() const { return cradleFlag_; }

private:
    size_t QueueChannels(std::span<RssChannelObject* const> channels);
    bool IsPostRankAllowed(const RssChannelObject& channel) const;
    void AdvanceProgress();

    void OnFeedStatus(uint32_t code, RssChannelObject* channel);
    void OnFeedParsed(FeedResult& result, RssChannelObject& channel);
    void OnLoadStatus(uint32_t code, RssChannelObject* channel);
    void OnWorkersIdle();

    RssChannelStore& store_;
    Settings& settings_;
    FeedWorkers& workers_;
    MessageTarget& window_;
    FeedControllerObserver& observer_;
    Clock clock_;
    CradleTest isCradled_;
    LinkTest isWeatherLink_;

    Timestamp lastRefreshAll_;
    uint32_t idleTicks_ = 0;
    bool cradleFlag_ = false;
    // A connection that could not be set up is told once between two queueings.
    bool mayShowConnectionError_ = true;
    bool updateCheckDue_ = false;
    bool refreshing_ = false;
    uint32_t progressPosition_ = 0;
    uint32_t progressMaximum_ = 0;
};

} // namespace quillan
