/*
 * Keeps the Headline and Story views tied to the channel being read. OpenChannel records
 * shownChannel_, clears the views when the channel changes and asks the story loader for its
 * stories. When they arrive, TakeLoadedChannel hands them to the headline list, reloading in place
 * when reloading_ is set. EmptyHeadlineList, ReloadShownChannel and DropVanishedChannel empty the
 * story view and release the list's stories before the loader lets go of them. The rest runs the
 * reading commands, marks stories read through the channel counts and fills the reading part of
 * the menu state.
 */
#include "app/ProgramWindow.h"
#include "config/HeadlineText.h"
#include "config/Paths.h"
#include "model/RssChannelObject.h"
#include "model/RssNewsObject.h"
#include "shell/ChannelCounts.h"
#include "shell/MenuCommands.h"
#include "ui/ShareDialog.h"

#include <algorithm>

namespace quillan {

namespace {

// The reading speed 0 to 3 a speed command sets.
int SpeedOfCommand(uint32_t command) {
    // Slow gives 0, Normal 1 and Fast 2; Very Fast and any other command give the top speed 3.
    switch (command) {
    case kCommandSpeedSlow:
        return 0;
    case kCommandSpeedNormal:
        return 1;
    case kCommandSpeedFast:
        return 2;
    default:
        return 3;
    }
}

} // namespace

void ProgramWindow::OpenChannel(RssChannelObject& channel) {
    // Reopening the shown channel keeps its views and the reload flag; a different channel starts
    // with both views empty.
    if (shownChannel_ != &channel) {
        story_.SetStory(nullptr, {});
        headlines_.SetChannel(nullptr, nullptr);
        shownChannel_ = &channel;
        reloading_ = false;
    }
    frame_.SetViewTitle(MainFrame::kHeadlineView, channel.GetName(), false);
    // When Load returns 2 and the list holds no container, the loader's headlines are given to the
    // list at once; otherwise the list waits for TakeLoadedChannel.
    if (services_.GetLoader().Load(channel) == 2 && headlines_.GetContainer() == nullptr) {
        headlines_.SetChannel(&channel, &services_.GetLoader().GetHeadlines());
    }
    frame_.ShowView(MainFrame::kHeadlineView, true);
}

void ProgramWindow::TakeLoadedChannel() {
    RssChannelObject* channel = nullptr;
    // Stories loaded for a channel that is no longer the shown one are ignored, as are a false
    // result and a null channel.
    if (!services_.GetLoader().GetLoaded(channel) || channel == nullptr || channel != shownChannel_) {
        return;
    }
    HeadlineTree* stories = &services_.GetLoader().GetHeadlines();
    // The selection is kept only on a reload of the channel the list still shows; otherwise the
    // list is set afresh.
    if (reloading_ && headlines_.GetChannel() == channel) {
        headlines_.ReloadKeepingSelection(stories);
    } else {
        headlines_.SetChannel(channel, stories);
    }
    // Cleared after either path, so only a later EmptyHeadlineList or ReloadShownChannel can ask
    // for a reload again.
    reloading_ = false;
}

void ProgramWindow::EmptyHeadlineList() {
    // The loader is about to let go of the stories: the views stop pointing into them, and the list
    // remembers its selection for a reload.
    story_.SetStory(nullptr, {});
    // The reload flag is set only when the list really held stories; an empty list has no
    // selection to keep.
    if (headlines_.GetContainer() != nullptr) {
        headlines_.ReleaseContainer();
        reloading_ = true;
    }
}

void ProgramWindow::ClearStoryView() {
    story_.SetStory(nullptr, {});
}

void ProgramWindow::ReloadShownChannel() {
    if (shownChannel_ == nullptr) {
        return;
    }
    story_.SetStory(nullptr, {});
    if (headlines_.GetContainer() != nullptr) {
        headlines_.ReleaseContainer();
    }
    // A reload keeps the selection only when the list was showing this same channel.
    reloading_ = headlines_.GetChannel() == shownChannel_;
    // Any load still under way is aborted before the shown channel is loaded again.
    services_.GetLoader().Abort();
    services_.GetLoader().Load(*shownChannel_);
}

void ProgramWindow::DropVanishedChannel() {
    if (shownChannel_ == nullptr) {
        return;
    }
    const auto& channels = services_.GetStore().GetChannels();
    const bool present =
        std::any_of(channels.begin(), channels.end(), [this](const RssChannelObject* channel) {
            return channel == shownChannel_ && (channel->GetFlags() & ObjectFlags::kSwitchedOn) != 0;
        });
    if (present) {
        return;
    }
    story_.SetStory(nullptr, {});
    headlines_.SetChannel(nullptr, nullptr);
    services_.GetLoader().Abort();
    shownChannel_ = nullptr;
    reloading_ = false;
    const int view = frame_.GetCurrentView();
    // Only the reading views are left for the Channel view; Home, Guide or Channel stays where it
    // is.
    if (view == MainFrame::kHeadlineView || view == MainFrame::kStoryView) {
        frame_.ShowView(MainFrame::kChannelView, false);
    }
}

void ProgramWindow::OnStorySelected(RssNewsObject* story) {
    std::string mediaDirectory;
    if (story != nullptr && shownChannel_ != nullptr) {
        // The media directory stays empty when there is no story or no shown channel.
        GetChannelMediaPath(services_.GetContentPath(), *shownChannel_, mediaDirectory);
    }
    story_.SetStory(story, mediaDirectory);
    UpdateStoryTitle();
}

void ProgramWindow::OnOpenStory(RssNewsObject& story) {
    OnStorySelected(&story);
}

void ProgramWindow::SetStoryRead(RssChannelObject& channel, uint32_t itemIndex, bool read) {
    // The read flag changes inside the callback handed to ChangeCountedChannel together with the
    // store and the channel.
    ChangeCountedChannel(services_.GetStore(), channel, [&channel, itemIndex, read] {
        if (read) {
            channel.MarkItemRead(itemIndex);
        } else {
            channel.MarkItemUnread(itemIndex);
        }
    });
    // The home rows, the channel list and the title all show read counts, so all three are
    // redrawn.
    RedrawHomeList();
    RedrawChannelList();
    UpdateTitle();
}

void ProgramWindow::UpdateStoryTitle() {
    const RssNewsObject* story = story_.GetStory();
    // Without a story the view's title is an empty string.
    frame_.SetViewTitle(MainFrame::kStoryView, story ? GetStoryTitle(*story) : std::u16string(), true);
}

bool ProgramWindow::RunReadingCommand(uint32_t command) {
    switch (command) {
    case kCommandBrowse:
        story_.Browse();
        return true;
    case kCommandEmailStory:
        if (RssNewsObject* story = headlines_.GetSelectedStory(); story && shownChannel_) {
            OpenShareDialog(this, *story, *shownChannel_, services_.GetSettings(), home_);
        }
        return true;
    case kCommandBookmark:
        if (const RssNewsObject* story = headlines_.GetSelectedStory()) {
            bookmark_.Post(story->GetLink());
        }
        return true;
    case kCommandSpeedReading:
    case kCommandPageView:
        // Speed reading sets mode 1 and page view mode 0; FillReadingState reads mode 1 as speed
        // reading.
        story_.SetReadingMode(command == kCommandSpeedReading ? 1 : 0);
        return true;
    case kCommandSpeedSlow:
    case kCommandSpeedNormal:
    case kCommandSpeedFast:
    case kCommandSpeedVeryFast:
        story_.SetReadingSpeed(SpeedOfCommand(command));
        return true;
    case kCommandNextSpeed:
        // Cycles through 0, 1, 2 and 3; from 3 the next speed is (3 + 1) % 4 = 0.
        story_.SetReadingSpeed((story_.GetReadingSpeed() + 1) % 4);
        return true;
    case kCommandFirstStory:
        // As Next and Previous do, the story shown is marked read; the ones passed over are not.
        for (int index = 0; index < headlines_.GetItemCount(); ++index) {
            if (headlines_.GetStory(index) != nullptr) {
                headlines_.SetCurrent(index);
                headlines_.SetRowRead(index, true);
                break;
            }
        }
        return true;
    case kCommandDetails:
    case kCommandToggleRead:
    case kCommandMarkRead:
    case kCommandMarkUnread:
    case kCommandNextStory:
    case kCommandPreviousStory:
    case kCommandOrderByRank:
    case kCommandOrderByDate:
        // These return what the headline list reports, so a command it declines still reaches the
        // dialogs.
        return headlines_.HandleCommand(command);
    default:
        return false;
    }
}

PodcastContext ProgramWindow::MakePlayerContext() const {
    // Built afresh on every call from the current selection, the shown channel and the content
    // path.
    return MakePodcastContext(headlines_.GetSelectedStory(), shownChannel_, services_.GetContentPath());
}

void ProgramWindow::FillReadingState(MenuState& state) const {
    const RssNewsObject* story = headlines_.GetSelectedStory();
    state.storySelected = story != nullptr;
    state.storyRead = story != nullptr && headlines_.IsStoryRead(*story);
    state.headlineOrder = static_cast<int>(headlines_.GetOrderMode());
    state.canOrderByRank = headlines_.CanOrderByRank();
    const int current = headlines_.GetCurrent();
    state.hasNextStory = false;
    state.hasPreviousStory = false;
    // A story row after the current one enables Next; one before it enables Previous only when a
    // row is current. With stories in rows 0 and 2 and current 1, both flags end true; with
    // current -1, only Next can.
    for (int index = 0; index < headlines_.GetItemCount(); ++index) {
        if (headlines_.GetStory(index) != nullptr) {
            state.hasNextStory = state.hasNextStory || index > current;
            state.hasPreviousStory = state.hasPreviousStory || (index < current && current >= 0);
        }
    }
    state.weatherChannel = headlines_.IsWeatherChannel();
    state.speedReading = story_.GetReadingMode() == 1;
    const PlayerBar& player = frame_.GetPlayerBar();
    state.mediaLoaded = podcast_.IsMediaLoaded();
    state.storyHasAudio =
        story != nullptr &&
        !PodcastCommands::GetAudioAddress(*story, MakePlayerContext().mediaDirectory).empty();
    state.muted = player.IsMuted();
    state.volume = player.GetVolumeLevel();
    state.readingSpeed = story_.GetReadingSpeed();
}

} // namespace quillan
