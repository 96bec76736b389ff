/*
 * Decides how each menu item shows, from a MenuState snapshot. A command is first looked up in the
 * radio-group tables, each ordered by the state value it stands for. Commands outside those groups
 * go through a switch of single rules. Anything named nowhere gets a default-constructed state:
 * enabled, unchecked, no mark, no retitle. GetMenuItemMark reuses the same rules with a default
 * state, because each branch yields a fixed mark.
 */
#include "shell/MenuRules.h"

#include <array>

namespace quillan {
namespace {

// The commands of a radio group, by the state's value 0, 1, 2, ...
constexpr std::array kGoToItems{kCommandGoHome, kCommandGoGuide, kCommandGoChannel, kCommandGoHeadline,
                                kCommandGoStory};
constexpr std::array kTextSizeItems{kCommandTextSmall, kCommandTextMedium, kCommandTextLarge};
// Ordered by channelDisplayMode values, so Descriptions is 1 here; that differs from the order of
// these items in the Channel view's menu.
constexpr std::array kDisplayModeItems{kCommandDisplayTitles, kCommandDisplayDescriptions,
                                       kCommandDisplayUnreadCounts, kCommandDisplayLastUpdate,
                                       kCommandDisplayMostRead};
constexpr std::array kSpeedItems{kCommandSpeedSlow, kCommandSpeedNormal, kCommandSpeedFast,
                                 kCommandSpeedVeryFast};
constexpr std::array kVolumeItems{kCommandVolumeLow, kCommandVolumeMedium, kCommandVolumeHigh};

// The index of `command` in a radio group, or -1.
template <size_t N> int IndexIn(const std::array<MenuCommand, N>& group, uint32_t command) {
    for (size_t i = 0; i < N; ++i) {
        if (group[i] == command) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Radio items are enabled unless a rule passes false.
MenuItemState Radio(bool checked, bool enabled = true) {
    return {enabled, checked, MenuMark::kRadio, {}};
}

MenuItemState Check(bool checked) {
    return {true, checked, MenuMark::kCheck, {}};
}

MenuItemState Enabled(bool enabled) {
    return {enabled, false, MenuMark::kNone, {}};
}

bool InStoryViews(const MenuState& state) {
    return state.view == kMenuViewHeadline || state.view == kMenuViewStory;
}

} // namespace

MenuItemState GetMenuItemState(uint32_t command, const MenuState& state) {
    // Go To item i is checked when the view showing is i, so kGoToItems must list the views in
    // their numbering, 0 to 4.
    if (const int index = IndexIn(kGoToItems, command); index >= 0) {
        return Radio(state.view == index);
    }
    if (const int index = IndexIn(kTextSizeItems, command); index >= 0) {
        return Radio(state.textSize == index);
    }
    if (const int index = IndexIn(kDisplayModeItems, command); index >= 0) {
        // Display modes are disabled while the Channel list builds its rows or the workers are
        // busy.
        return Radio(state.channelDisplayMode == index, !state.channelListWorking && !state.busy);
    }
    if (const int index = IndexIn(kSpeedItems, command); index >= 0) {
        return Radio(state.readingSpeed == index, !state.weatherChannel);
    }
    if (const int index = IndexIn(kVolumeItems, command); index >= 0) {
        // Volume is 1-based while the table index is 0-based: volume 2 checks index 1, Medium.
        return Radio(state.volume == index + 1);
    }
    // True only in the Headline or Story view with a story selected; Browse, Email and Bookmark
    // require it.
    const bool storyViewWithStory = InStoryViews(state) && state.storySelected;
    switch (command) {
    case kCommandBack:
        return Enabled(state.canGoBack);
    case kCommandForward:
        return Enabled(state.canGoForward);
    case kCommandSortAscending:
    case kCommandSortDescending:
        // The item whose direction matches sortDescending is checked; with false, Ascending is
        // checked. Both are disabled in the Story view.
        return Radio(state.sortDescending == (command == kCommandSortDescending),
                     state.view != kMenuViewStory);
    case kCommandSearch:
        return Check(state.searchOpen);
    case kCommandDelete:
        return Enabled(state.guideHasSelection && !state.busy);
    case kCommandImport:
    case kCommandAddFolder:
    case kCommandAddChannel:
    case kCommandSearchFeeds:
        return Enabled(!state.busy);
    case kCommandUnsubscribe:
        return Enabled(state.channelSelected);
    case kCommandToggleRead:
        // Enabled only with a story selected, and retitled as Mark Unread when the story is read,
        // otherwise as Mark Read.
        return {state.storySelected, false, MenuMark::kNone,
                CommandText(state.storyRead ? kCommandMarkUnread : kCommandMarkRead)};
    case kCommandOrderByRank:
    case kCommandOrderByDate:
        // headlineOrder 1 checks By Rank; any other value checks By Date. By Date is always
        // enabled; By Rank only when the channel's stories carry ranks.
        return Radio((state.headlineOrder == 1) == (command == kCommandOrderByRank),
                     command == kCommandOrderByDate || state.canOrderByRank);
    case kCommandBrowse:
        return Enabled(storyViewWithStory && !state.weatherChannel);
    case kCommandEmailStory:
        return Enabled(storyViewWithStory);
    case kCommandBookmark:
        return Enabled(storyViewWithStory && !state.weatherChannel && !state.bookmarkBusy);
    case kCommandNextStory:
        return Enabled(state.hasNextStory);
    case kCommandPreviousStory:
    case kCommandFirstStory:
        return Enabled(state.hasPreviousStory);
    case kCommandSpeedReading:
    case kCommandPageView:
        return Radio(state.speedReading == (command == kCommandSpeedReading), !state.weatherChannel);
    case kCommandPlayPause:
        // Play/Pause also works before media is loaded, when the story has audio to start.
        return Enabled(state.mediaLoaded || state.storyHasAudio);
    case kCommandSeek25:
    case kCommandSeek50:
    case kCommandSeek75:
    case kCommandSeekStart:
    case kCommandStop:
        return Enabled(state.mediaLoaded);
    case kCommandMute:
        return Check(state.muted);
    default:
        return {};
    }
}

MenuMark GetMenuItemMark(uint32_t command) {
    // The state's values never change which branch a command takes, so the default MenuState gives
    // the command's mark.
    return GetMenuItemState(command, MenuState{}).mark;
}

} // namespace quillan
