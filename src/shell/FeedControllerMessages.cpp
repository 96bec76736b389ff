// The feed controller's handling of the request workers' and the story loader's messages.
#include "model/RssChannelStore.h"
#include "refresh/FeedMessages.h"
#include "shell/ChannelCounts.h"
#include "shell/FeedController.h"
#include "shell/FeedControllerObserver.h"
#include "shell/FeedWorkers.h"

#include <algorithm>
#include <vector>

namespace quillan {

namespace {

// Locale texts of the connection errors.
constexpr uint32_t kConnectionNotSetUpText = 6;
constexpr uint32_t kNetworkErrorText = 7;

// kGetFolderPath carries an object pointer in lParam, not a channel tag; this turns it back into a
// pointer.
RssObject* ObjectFromMessage(intptr_t value) {
    return reinterpret_cast<RssObject*>(value);
}

// Names are appended from the parent upwards, so the nearest folder comes first and the root last;
// the object's own name is not added.
void AppendFolderPath(const RssObject& object, std::vector<std::u16string>& path) {
    const RssTreeNode* node = object.GetTreeNode();
    for (node = node ? node->GetParent() : nullptr; node; node = node->GetParent()) {
        path.push_back(node->GetObject().GetName());
    }
}

} // namespace

// This list must name the same messages as the cases in HandleMessage, or messages it acts on
// would not reach it.
bool FeedController::HandlesMessage(uint32_t number) {
    switch (number) {
    case FeedMessage::kFeedStatus:
    case FeedMessage::kFeedParsed:
    case FeedMessage::kMediaProgress:
    case FeedMessage::kGetFolderPath:
    case FeedMessage::kPostRankFeedId:
    case FeedMessage::kChannelDirectory:
    case FeedMessage::kLoadStatus:
    case FeedMessage::kLoadProgress:
        return true;
    default:
        return false;
    }
}

intptr_t FeedController::HandleMessage(const Message& message) {
    // The tag is decoded for every message. kGetFolderPath and kChannelDirectory take their object
    // from elsewhere and do not use it.
    RssChannelObject* channel = ChannelFromTag(message.lParam);
    switch (message.number) {
    case FeedMessage::kFeedStatus:
        OnFeedStatus(static_cast<uint32_t>(message.wParam), channel);
        return 0;
    case FeedMessage::kFeedParsed:
        // A null result or an unknown channel is ignored. The result is passed on as a reference,
        // so the `unchanged` flag that ApplyFeedResult may set is written into the sender's
        // object.
        if (auto* result = reinterpret_cast<FeedResult*>(message.wParam); result && channel) {
            OnFeedParsed(*result, *channel);
        }
        return 0;
    case FeedMessage::kMediaProgress:
        if (channel) {
            channel->SetTotals(static_cast<uint32_t>(message.wParam), 0);
        }
        return 0;
    case FeedMessage::kGetFolderPath:
        if (auto* path = reinterpret_cast<std::vector<std::u16string>*>(message.wParam);
            path && message.lParam != 0) {
            AppendFolderPath(*ObjectFromMessage(message.lParam), *path);
        }
        // The answer is 1 even when the path or the object pointer was null and nothing was
        // appended.
        return 1;
    case FeedMessage::kPostRankFeedId:
        if (const auto* feedId = reinterpret_cast<const uint64_t*>(message.wParam); feedId && channel) {
            channel->SetAideRssFid(*feedId);
        }
        return 0;
    case FeedMessage::kChannelDirectory:
        if (const auto* notice = reinterpret_cast<const ChannelDirectoryNotice*>(message.wParam);
            notice && notice->channel) {
            notice->channel->SetId(notice->number);
        }
        return 0;
    case FeedMessage::kLoadStatus:
        OnLoadStatus(static_cast<uint32_t>(message.wParam), channel);
        return 0;
    case FeedMessage::kLoadProgress:
        observer_.ShowLoadingProgress(static_cast<uint32_t>(message.wParam));
        return 0;
    default:
        return 0;
    }
}

void FeedController::OnFeedStatus(uint32_t code, RssChannelObject* channel) {
    switch (code) {
    case FeedStatus::kWorkerIdle:
        OnWorkersIdle();
        return;
    case FeedStatus::kConnectionNotSetUp:
        // This error is shown once until QueueChannels arms it again; network errors below are
        // shown every time.
        if (mayShowConnectionError_) {
            mayShowConnectionError_ = false;
            observer_.ShowConnectionError(kConnectionNotSetUpText);
        }
        observer_.RedrawChannelList();
        return;
    case FeedStatus::kNetworkError:
        observer_.ShowConnectionError(kNetworkErrorText);
        observer_.RedrawChannelList();
        return;
    default:
        break;
    }
    if (!channel) {
        return;
    }
    // With both working bits cleared, each case below leaves at most one of them set.
    const uint32_t idle = channel->GetFlags() & ~(ObjectFlags::kFetching | ObjectFlags::kQueued);
    switch (code) {
    case FeedStatus::kFetching:
        SetChannelFlags(store_, *channel, idle | ObjectFlags::kFetching);
        break;
    case FeedStatus::kQueued:
        // Clearing kNotCounted here lets a channel that was refused earlier count again.
        SetChannelFlags(store_, *channel, (idle & ~ObjectFlags::kNotCounted) | ObjectFlags::kQueued);
        break;
    case FeedStatus::kFetched: {
        // A fetched channel counts only when it has read marks. SetChannelFlags moves the folder
        // totals when this changes kNotCounted.
        const bool hasStories = channel->GetItemStates().GetBitCount() > 0;
        SetChannelFlags(store_, *channel,
                        hasStories ? idle & ~ObjectFlags::kNotCounted : idle | ObjectFlags::kNotCounted);
        channel->SetFetchTime(clock_());
        // Only fetched and failed channels advance the progress; queued and fetching updates do
        // not.
        AdvanceProgress();
        observer_.ChannelRefreshEnded(*channel, true);
        break;
    }
    case FeedStatus::kFailed:
        // The flags are set first, and then the content is dropped; each step adjusts the folder
        // totals on its own.
        SetChannelFlags(store_, *channel, idle);
        DropChannelContent(store_, *channel);
        AdvanceProgress();
        observer_.ChannelRefreshEnded(*channel, false);
        break;
    default:
        return;
    }
    observer_.RedrawChannelList();
}

void FeedController::OnWorkersIdle() {
    // An idle report from one worker is ignored while any job is still pending.
    if (workers_.PendingCount() > 0) {
        return;
    }
    observer_.SetViewBusy(FeedView::Channel, false);
    observer_.SetViewBusy(FeedView::Guide, false);
    observer_.SetViewBusy(FeedView::Home, false);
    progressPosition_ = 0;
    progressMaximum_ = 0;
    refreshing_ = false;
    observer_.ShowRefreshProgress(0, 0);
    observer_.RedrawChannelList();
    if (updateCheckDue_) {
        // The flag is cleared before the check starts, so the check runs once per due request.
        updateCheckDue_ = false;
        observer_.StartUpdateCheck();
    }
}

void FeedController::OnFeedParsed(FeedResult& result, RssChannelObject& channel) {
    // An unchanged feed neither renames the channel nor redraws the Home list.
    if (!ApplyFeedResult(store_, channel, result)) {
        return;
    }

    if (result.title && !result.title->empty()) {
        if (isWeatherLink_(channel.GetLink())) {
            // A weather answer's title names the place; it becomes the description only until the
            // Guide has been opened.
            if (!observer_.IsGuideAvailable()) {
                channel.SetDesc(*result.title);
            }
        } else if (*result.title != channel.GetName()) {
            // A non-weather channel takes the feed title as its name only when the two differ.
            channel.SetName(*result.title);
        }
    }

    observer_.RedrawHomeList();
}

void FeedController::OnLoadStatus(uint32_t code, RssChannelObject* channel) {
    switch (code) {
    case LoadStatus::kStarted:
        observer_.SetViewBusy(FeedView::Headline, true);
        break;
    case LoadStatus::kDone:
        observer_.SetViewBusy(FeedView::Headline, false);
        // The loaded channel is taken only after the Headline view has stopped showing busy.
        observer_.TakeLoadedChannel();
        break;
    case LoadStatus::kFailed:
        if (channel) {
            // Dropping the content removes the channel's unread count from its folders. The
            // redraws then show the new totals.
            DropChannelContent(store_, *channel);
            observer_.RedrawHomeList();
            observer_.RedrawChannelList();
        }
        observer_.SetViewBusy(FeedView::Headline, false);
        observer_.EmptyHeadlineList();
        // The view changes only when the Headline view is the one showing; other views stay.
        if (observer_.GetCurrentView() == FeedView::Headline) {
            observer_.ShowChannelView();
        }
        break;
    default:
        break;
    }
    // Every load status, known or not, resets the loading progress to 0 and redraws the frame.
    observer_.ShowLoadingProgress(0);
    observer_.RedrawFrame();
}

} // namespace quillan
