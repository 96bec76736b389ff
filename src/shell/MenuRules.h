#pragma once

#include "shell/MenuResource.h"

#include <cstdint>
#include <optional>

// Which menu items are enabled and checked when a popup opens, from a snapshot of the program's
// state.
namespace quillan {

// What the menu rules look at, taken just before a popup opens.
struct MenuState {
    int view = kMenuViewHome; // the view showing, 0 to 4
    bool canGoBack = false;
    bool canGoForward = false;
    bool sortDescending = false;
    bool searchOpen = false;
    int textSize = 1; // the current view's: 0 small, 1 medium, 2 large
    // Busy: the request system has work pending or the story loader is loading.
    bool busy = false;
    bool guideHasSelection = false;
    bool channelSelected = false;    // the Channel list's selected entry is a channel
    int channelDisplayMode = 0;      // 0 to 4
    bool channelListWorking = false; // the Channel list builds its rows in the background
    bool storySelected = false;
    bool storyRead = false;
    int headlineOrder = 0;       // 1 by rank
    bool canOrderByRank = false; // the shown channel's stories carry ranks
    bool hasNextStory = false;
    bool hasPreviousStory = false;
    bool weatherChannel = false; // the selected story's channel is the weather channel
    bool bookmarkBusy = false;
    bool speedReading = false; // the Story view's reading mode
    int readingSpeed = 0;      // 0 to 3
    bool mediaLoaded = false;
    bool storyHasAudio = false;
    bool muted = false;
    int volume = 2; // 1 low, 2 medium, 3 high
};

// The mark an item can carry: none, a check mark, or a radio mark (one of a group of which the
// state checks exactly one).
enum class MenuMark { kNone, kCheck, kRadio };

// How one item shows.
struct MenuItemState {
    bool enabled = true;
    bool checked = false;
    MenuMark mark = MenuMark::kNone;
    std::optional<MenuText> text; // a title that replaces the item's own for now

    bool operator==(const MenuItemState&) const = default;
};

// The item's state in `state`; an item without a rule is enabled and not checked.
MenuItemState GetMenuItemState(uint32_t command, const MenuState& state);

// The mark the item can carry, whatever the state.
MenuMark GetMenuItemMark(uint32_t command);

} // namespace quillan
