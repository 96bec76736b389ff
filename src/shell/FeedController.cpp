/*
 * Drives refreshes of the channel tree. QueueChannels turns each eligible channel into a
 * RequestJob for the workers, marks it queued or not counted through SetChannelFlags, and extends
 * the progress range. RefreshAll, RefreshChannels, RefreshNode and the idle check in RunIdleStep
 * all feed into QueueChannels. The workers' later messages end the refresh state. The clock,
 * cradle test and weather-link test are replaceable functions, so timing and power decisions can
 * be supplied from outside.
 */
#include "shell/FeedController.h"

#include "config/Paths.h"
#include "config/Settings.h"
#include "config/SystemInfo.h"
#include "model/RssChannelStore.h"
#include "model/RssTree.h"
#include "net/DataConnection.h"
#include "refresh/FeedMessages.h"
#include "shell/ChannelCounts.h"
#include "shell/FeedControllerObserver.h"
#include "shell/FeedWorkers.h"
#include "shell/IdleRefresh.h"
#include "text/DateTime.h"

#include <algorithm>
#include <vector>

namespace quillan {

namespace {

// The PostRank and weather choices read once for a whole queueing.
struct RefreshSettings {
    bool postRank = false;
    uint32_t level = 0;
    uint32_t maxStories = 0;
    uint32_t units = 0;
};

// The level and story limit are read only when the PostRank state is 1; otherwise they stay 0 in
// every job.
RefreshSettings ReadRefreshSettings(const Settings& settings) {
    RefreshSettings values;
    values.postRank = settings.GetAideRssPostRankState() == 1;
    if (values.postRank) {
        values.level = settings.GetAideRssPostRankLevel();
        values.maxStories = settings.GetAideRssPostRankMaxStories();
    }
    values.units = settings.GetTemperatureScale();
    return values;
}

// These working bits are all cleared on each queueing, before the single new state bit is added.
constexpr uint32_t kWorkingFlags = ObjectFlags::kNotCounted | ObjectFlags::kFetching | ObjectFlags::kQueued;

} // namespace

FeedController::FeedController(RssChannelStore& store, Settings& settings, FeedWorkers& workers,
                               MessageTarget& window, FeedControllerObserver& observer)
    : store_(store), settings_(settings), workers_(workers), window_(window), observer_(observer),
      clock_(GetNow), isCradled_(IsCradled), isWeatherLink_([](std::u16string_view) { return false; }) {}

void FeedController::SetClock(Clock clock) {
    clock_ = std::move(clock);
}

void FeedController::SetCradleTest(CradleTest test) {
    isCradled_ = std::move(test);
}

void FeedController::SetWeatherLinkTest(LinkTest test) {
    isWeatherLink_ = std::move(test);
}

size_t FeedController::RefreshAll() {
    // An empty store returns at once: the Headline list, the loader and lastRefreshAll_ are left
    // as they are.
    if (store_.GetChannels().empty()) {
        return 0;
    }
    observer_.EmptyHeadlineList();
    workers_.AbortLoader();
    const size_t queued = QueueChannels(store_.GetChannels());
    // The time is recorded even when nothing was queued; RunIdleStep passes it to the idle
    // decision.
    lastRefreshAll_ = clock_();
    return queued;
}

size_t FeedController::RefreshChannels(std::span<RssChannelObject* const> channels) {
    // The loader's stories would not match the read marks of a feed fetched anew.
    const RssChannelObject* loaded = workers_.GetLoadedChannel();
    // The loader is stopped when it is busy at all, or when its loaded channel is among those
    // being refreshed.
    if (workers_.IsLoaderBusy() || (loaded && std::ranges::find(channels, loaded) != channels.end())) {
        observer_.EmptyHeadlineList();
        workers_.AbortLoader();
    }
    return QueueChannels(channels);
}

size_t FeedController::RefreshNode(RssTreeNode& node) {
    std::vector<RssChannelObject*> channels;
    // Every visited node that is a channel is collected; returning true on each visit lets the
    // walk go on.
    WalkTree<RssTreeNode>(node, [&](RssTreeNode& visited, size_t) {
        if (RssChannelObject* channel = visited.AsChannel()) {
            channels.push_back(channel);
        }
        return true;
    });
    return RefreshChannels(channels);
}

size_t FeedController::QueueChannels(std::span<RssChannelObject* const> channels) {
    // Each queueing allows the "not set up" error to be shown once more.
    mayShowConnectionError_ = true;
    DataConnection::ArmErrorReport();
    const RefreshSettings values = ReadRefreshSettings(settings_);
    // Pending work is checked before enqueueing; it decides whether the progress range is extended
    // or started anew.
    const bool hadWork = workers_.PendingCount() > 0;

    size_t queued = 0;
    for (RssChannelObject* channel : channels) {
        // Channels already fetching or queued, the root or news object, and switched-off channels
        // are skipped; their flags are left unchanged.
        if (channel->HasFlag(ObjectFlags::kFetching) || channel->HasFlag(ObjectFlags::kQueued) ||
            channel->HasFlag(ObjectFlags::kRootOrNews) || !channel->HasFlag(ObjectFlags::kSwitchedOn)) {
            continue;
        }
        RequestJob job;
        job.channel = channel;
        job.window = &window_;
        job.tag = TagFromChannel(channel);
        // PostRank applies per job only when the setting is on and no ancestor folder is a media
        // folder.
        job.postRank = values.postRank && IsPostRankAllowed(*channel);
        job.feedId = channel->GetAideRssFid();
        job.level = values.level;
        job.maxStories = values.maxStories;
        job.units = values.units;
        const int result = workers_.Enqueue(job);
        // A refused channel keeps its stories but no longer counts them.
        const bool accepted = result == 1 || result == 2;
        // Results 1 and 2 both get kQueued, and anything else gets kNotCounted. Only result 1 is
        // counted in `queued`, which drives the return value and the progress range.
        SetChannelFlags(store_, *channel,
                        (channel->GetFlags() & ~kWorkingFlags) |
                            (accepted ? ObjectFlags::kQueued : ObjectFlags::kNotCounted));
        channel->SetTotals(100, 0);
        if (result == 1) {
            ++queued;
        }
    }

    observer_.RedrawChannelList();
    if (queued > 0) {
        observer_.SetViewBusy(FeedView::Home, true);
        observer_.SetViewBusy(FeedView::Guide, true);
        observer_.SetViewBusy(FeedView::Channel, true);
        // Example: with work already pending and a maximum of 3, queueing 4 more gives a maximum
        // of 7 at the same position. With nothing pending, the position becomes 0 and the maximum
        // 4.
        if (hadWork) {
            progressMaximum_ += static_cast<uint32_t>(queued);
        } else {
            progressPosition_ = 0;
            progressMaximum_ = static_cast<uint32_t>(queued);
        }
        refreshing_ = true;
        observer_.ShowRefreshProgress(progressPosition_, progressMaximum_);
    }
    return queued;
}

// The podcast and weather folders are never filtered.
bool FeedController::IsPostRankAllowed(const RssChannelObject& channel) const {
    const RssTreeNode* node = channel.GetTreeNode();
    // The walk starts at the parent, so a channel object's own flags are never checked.
    for (node = node ? node->GetParent() : nullptr; node; node = node->GetParent()) {
        if (node->GetObject().HasFlag(ObjectFlags::kMediaFolder)) {
            return false;
        }
    }
    return true;
}

void FeedController::AdvanceProgress() {
    ++progressPosition_;
    observer_.ShowRefreshProgress(progressPosition_, progressMaximum_);
}

void FeedController::Unsubscribe(RssChannelObject& channel) {
    SetChannelFlags(store_, channel, channel.GetFlags() & ~ObjectFlags::kSwitchedOn);
}

void FeedController::SwitchOn(RssChannelObject& channel) {
    SetChannelFlags(store_, channel, channel.GetFlags() | ObjectFlags::kSwitchedOn);
}

bool FeedController::RunIdleStep() {
    // CountTick advances idleTicks_ and lets through only the ticks that run the check.
    if (!IdleRefresh::CountTick(idleTicks_)) {
        return false;
    }
    const FeedView view = observer_.GetCurrentView();
    IdleRefresh::Inputs inputs;
    inputs.now = clock_();
    inputs.lastRefreshAll = lastRefreshAll_;
    inputs.storyViewsShowing = view == FeedView::Headline || view == FeedView::Story;
    inputs.loaderBusy = workers_.IsLoaderBusy();
    inputs.listWorkPending = observer_.HasListWorkPending();
    inputs.refreshOption = settings_.GetRefreshOption();
    inputs.cradled = isCradled_();
    inputs.cradleFlag = cradleFlag_;
    inputs.requestSystemBusy = workers_.PendingCount() > 0;
    const IdleRefresh::Decision decision = IdleRefresh::Decide(inputs);
    // The cradle flag is stored even when no refresh follows, so it carries over to the next
    // check.
    cradleFlag_ = decision.cradleFlag;
    if (!decision.refresh) {
        return false;
    }
    // Leaving the story views switches to the channel view and clears the loader and story view
    // before RefreshAll runs.
    if (decision.leaveStoryViews) {
        observer_.ShowChannelView();
        observer_.EmptyHeadlineList();
        workers_.AbortLoader();
        observer_.ClearStoryView();
    }
    // True is returned even when RefreshAll queued nothing.
    RefreshAll();
    return true;
}

void FeedController::ExitCleanup(const std::string& contentPath) {
    for (RssChannelObject* channel : store_.GetChannels()) {
        // Switched-on channels are skipped, and so are channels with neither a fetch time nor a
        // number.
        if ((channel->GetFetchTime().IsNone() && channel->GetId() == 0) ||
            channel->HasFlag(ObjectFlags::kSwitchedOn)) {
            continue;
        }
        DeleteChannelDirectory(contentPath, *channel);
        // The number is set to 0 after its directory is deleted.
        channel->SetId(0);
    }
}

} // namespace quillan
