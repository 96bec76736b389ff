/*
 * Loads one channel's stored stories through ChannelLoader on its thread while this thread pumps
 * the loader's messages. OnMessage records the load status in outcome_ and passes parsed-feed
 * results to ApplyFeedResult, which may reset the channel's read marks. Load blocks until the
 * outcome is known. GetHeadlines, FindStory and OpenStory then read the loader's headline tree.
 */
#include "cli/ChannelStories.h"

#include "cli/ChannelArgument.h"
#include "config/DeploymentSettings.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "refresh/FeedMessages.h"
#include "shell/ChannelCounts.h"
#include "weather/WeatherService.h"

#include <algorithm>
#include <chrono>
#include <ostream>

namespace quillan::cli {

namespace {

// How long one wait for the loader's messages lasts before the outcome is looked at again.
constexpr std::chrono::seconds kPumpSlice{1};

} // namespace

// Every message the loader posts to loop_ is handled by OnMessage on this thread.
ChannelStories::ChannelStories(CliContext& context, RssChannelStore& store)
    : context_(context), store_(store), loop_([this](const Message& message) { return OnMessage(message); }) {
}

bool ChannelStories::Load(RssChannelObject& channel) {
    const std::string contentPath = GetContentPath(Settings(context_.home));
    std::string feedPath;
    // Both a channel without a feed path and a feed file that does not exist give the same
    // "refresh it first" message.
    if (!GetChannelFeedPath(contentPath, channel, feedPath) || !PathExists(feedPath)) {
        context_.err << "quillan-cli: " << DescribeChannel(channel)
                     << " has no stored stories yet; refresh it first\n";
        return false;
    }
    // Cleared on each call so a previous load's outcome cannot end this wait early.
    outcome_ = Outcome::Pending;
    resetReadMarks_ = false;
    const DeploymentSettings deployment = DeploymentSettings::Current();
    // The deployment settings are copied into the test, since it may run on the loader's thread
    // after this call returns.
    loader_.SetWeatherTest([deployment](std::u16string_view link) { return IsWeatherUrl(deployment, link); });
    if (!loader_.Start(contentPath, loop_) || loader_.Load(channel) == 0) {
        context_.err << "quillan-cli: the story loader could not be started\n";
        return false;
    }
    // Pumps in one-second slices until OnMessage records Done or Failed; there is no overall time
    // limit.
    while (outcome_ == Outcome::Pending) {
        loop_.PumpUntil([this] { return outcome_ != Outcome::Pending; }, kPumpSlice);
    }
    RssChannelObject* loaded = nullptr;
    // A finished load still fails if the loader reports no channel or a different one.
    if (outcome_ == Outcome::Failed || !loader_.GetLoaded(loaded) || loaded != &channel) {
        context_.err << "quillan-cli: the stored feed of " << DescribeChannel(channel) << ", " << feedPath
                     << ", cannot be read\n";
        return false;
    }
    return true;
}

HeadlineTree& ChannelStories::GetHeadlines() {
    return loader_.GetHeadlines();
}

const RssNewsObject* ChannelStories::FindStory(uint32_t index) {
    HeadlineTree& headlines = GetHeadlines();
    for (size_t group = 0; group < headlines.GetGroupCount(); ++group) {
        const HeadlineTree::Group& stories = headlines.GetGroup(group);
        for (size_t item = 0; item < stories.GetItemCount(); ++item) {
            const RssNewsObject& story = stories.GetItem(item);
            // Matches the story's item index in the feed, not its position in the tree, and skips
            // negative indexes.
            if (story.GetItemIndex() >= 0 && static_cast<uint32_t>(story.GetItemIndex()) == index) {
                return &story;
            }
        }
    }
    return nullptr;
}

intptr_t ChannelStories::OnMessage(const Message& message) {
    switch (message.number) {
    case FeedMessage::kLoadStatus:
        if (message.wParam == LoadStatus::kDone) {
            outcome_ = Outcome::Done;
        } else if (message.wParam == LoadStatus::kFailed) {
            outcome_ = Outcome::Failed;
        }
        break;
    case FeedMessage::kFeedParsed:
        // wParam carries a pointer to the parse result and lParam the channel's tag.
        OnFeedParsed(*ChannelFromTag(message.lParam), *reinterpret_cast<FeedResult*>(message.wParam));
        break;
    default:
        break;
    }
    return 0;
}

void ChannelStories::OnFeedParsed(RssChannelObject& channel, FeedResult& result) {
    // Once any parsed result resets the read marks, the flag stays true.
    resetReadMarks_ = ApplyFeedResult(store_, channel, result) || resetReadMarks_;
}

const RssNewsObject* ChannelStories::OpenStory(RssChannelObject& channel, uint32_t index, int& status) {
    if (!Load(channel)) {
        status = kExitFailure;
        return nullptr;
    }
    const RssNewsObject* story = FindStory(index);
    // The index must also fall within the channel's read-state bits.
    if (!story || index >= channel.GetItemStates().GetBitCount()) {
        context_.err << "quillan-cli: " << DescribeChannel(channel) << " has no story " << index
                     << " (it has " << GetHeadlines().GetItemCount() << ", numbered from 0)\n";
        // A missing story is the caller's mistake, so it gets the usage status rather than
        // failure.
        status = kExitUsage;
        return nullptr;
    }
    return story;
}

} // namespace quillan::cli
