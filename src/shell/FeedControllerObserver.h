#pragma once

#include <cstdint>

namespace quillan {

class RssChannelObject;

// The five views by their place in the chain.
enum class FeedView : uint32_t { Home = 0, Guide = 1, Channel = 2, Headline = 3, Story = 4 };

// What the feed controller needs of the front end that shows the tree: the GUI's views, or the
// command line's lines of output. Every call comes on the thread that drives the controller.
class FeedControllerObserver {
public:
    virtual ~FeedControllerObserver() = default;

    // The channels' states or the unread totals changed; `RedrawFrame` also takes in the progress.
    virtual void RedrawChannelList() = 0;
    virtual void RedrawHomeList() = 0;
    virtual void RedrawFrame() = 0;
    // A channel's fetch ended: `fetched` false when it failed.
    virtual void ChannelRefreshEnded(RssChannelObject& channel, bool fetched) = 0;

    virtual void SetViewBusy(FeedView view, bool busy) = 0;
    // The refresh of the queued channels: `position` of `maximum` done; 0 of 0 when none runs.
    virtual void ShowRefreshProgress(uint32_t position, uint32_t maximum) = 0;
    // The stories read so far by the story loader; 0 when no load runs.
    virtual void ShowLoadingProgress(uint32_t records) = 0;
    // A connection failure, told with the locale text of that number (6 or 7) under the program's
    // title.
    virtual void ShowConnectionError(uint32_t localeTextId) = 0;

    virtual void EmptyHeadlineList() = 0;
    virtual void ClearStoryView() = 0;
    // Shows the Channel view without animation.
    virtual void ShowChannelView() = 0;
    // The story loader finished: the Headline list takes the loaded channel's stories from it.
    virtual void TakeLoadedChannel() = 0;
    // Starts the automatic update check, which start-up found due.
    virtual void StartUpdateCheck() = 0;

    virtual FeedView GetCurrentView() const = 0;
    // Whether the Guide has been made available (its soft key was used once).
    virtual bool IsGuideAvailable() const = 0;
    // Whether the Guide, the Channel or the Headline list still builds rows in the background.
    virtual bool HasListWorkPending() const = 0;
};

} // namespace quillan
