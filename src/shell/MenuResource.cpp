/*
 * Defines the menu tree as constexpr arrays of MenuEntry, joined through spans, so a sub-popup can
 * only name an array defined above it. GetMainMenuEntries hands out the fixed "Menu" popup.
 * GetViewMenuItems hands out the three groups of items each view inserts. GetMenuText turns an
 * entry's MenuText into its locale string. Every array is a namespace-scope constant, so the
 * returned spans stay valid for the whole run.
 */
#include "shell/MenuResource.h"

#include <array>

namespace quillan {
namespace {

// The text is the menu-item locale text numbered as the command itself, so each command needs a
// menu-item string at its own number.
constexpr MenuEntry Item(uint32_t command) {
    return {MenuEntryKind::kCommand, command, CommandText(command), {}};
}

// Lets a command show another text: Refresh List shows Refresh All's menu-item text, and Browse
// shows a label.
constexpr MenuEntry TitledItem(uint32_t command, MenuText text) {
    return {MenuEntryKind::kCommand, command, text, {}};
}

// A value-initialized MenuEntry is a separator: its kind defaults to kSeparator, with command 0,
// empty text and no entries.
constexpr MenuEntry Separator() {
    return {};
}

// Popups carry command 0; their entries span points at an array defined earlier in this namespace.
constexpr MenuEntry Popup(unsigned label, std::span<const MenuEntry> entries) {
    return {MenuEntryKind::kPopup, 0, LabelText(label), entries};
}

constexpr std::array kGoTo{
    Item(kCommandGoHome),  Item(kCommandGoGuide), Item(kCommandGoChannel), Item(kCommandGoHeadline),
    Item(kCommandGoStory), Separator(),           Item(kCommandBack),      Item(kCommandForward),
};

constexpr std::array kSortOrder{Item(kCommandSortAscending), Item(kCommandSortDescending)};

constexpr std::array kTextSize{Item(kCommandTextSmall), Item(kCommandTextMedium), Item(kCommandTextLarge)};

// Holds only sort order and text size; the Channel, Headline and Story views insert their display
// options at its top through atViewTop.
constexpr std::array kView{Popup(kLabelSortOrder, kSortOrder), Popup(kLabelTextSize, kTextSize)};

constexpr std::array kVolume{Item(kCommandVolumeLow), Item(kCommandVolumeMedium), Item(kCommandVolumeHigh)};

constexpr std::array kSeek{Item(kCommandSeekStart), Item(kCommandSeek25), Item(kCommandSeek50),
                           Item(kCommandSeek75)};

constexpr std::array kPlayer{
    Item(kCommandPlayPause), Item(kCommandStop),           Separator(),
    Item(kCommandMute),      Popup(kLabelVolume, kVolume), Popup(kLabelSeek, kSeek),
};

constexpr std::array kSettings{
    Item(kCommandGeneralSettings),  Item(kCommandPodcastSettings), Item(kCommandStorageSettings),
    Item(kCommandFilterSettings),   Item(kCommandWeatherSettings), Item(kCommandEmailSettings),
    Item(kCommandLanguageSettings),
};

// The placeholder first; "View" is the third entry after it, where the views add their options.
constexpr std::array kMainMenu{
    Item(kCommandDummy),
    Separator(),
    Popup(kLabelGoTo, kGoTo),
    Popup(kLabelView, kView),
    Popup(kLabelPlayer, kPlayer),
    Popup(kLabelSettings, kSettings),
    Separator(),
    Item(kCommandAbout),
    Item(kCommandExit),
};

// Used twice: as a popup at the top of the menu in the Headline view, and among the placeholder
// items in the Story view.
constexpr std::array kShare{Item(kCommandEmailStory), Item(kCommandBookmark)};

constexpr std::array kSpeed{Item(kCommandSpeedSlow), Item(kCommandSpeedNormal), Item(kCommandSpeedFast),
                            Item(kCommandSpeedVeryFast)};

constexpr std::array kHomeAtDummy{Item(kCommandRefreshAll)};

constexpr std::array kGuideAtDummy{Item(kCommandAddChannel), Item(kCommandAddFolder),
                                   Item(kCommandSearchFeeds), Item(kCommandImport), Item(kCommandDelete)};

// Refresh List is shown under Refresh All's text, so both views offer the same title for their
// refresh.
constexpr std::array kChannelAtDummy{
    Item(kCommandMarkAllRead),
    Item(kCommandUnsubscribe),
    Item(kCommandSearch),
    TitledItem(kCommandRefreshList, CommandText(kCommandRefreshAll)),
};

constexpr std::array kChannelAtView{
    Item(kCommandDisplayTitles),     Item(kCommandDisplayUnreadCounts), Item(kCommandDisplayDescriptions),
    Item(kCommandDisplayLastUpdate), Item(kCommandDisplayMostRead),     Separator(),
};

// Browse is retitled with a label here and in kStoryAtDummy, since its text comes from the labels
// category, not the menu items.
constexpr std::array kHeadlineAtDummy{
    Item(kCommandToggleRead),
    TitledItem(kCommandBrowse, LabelText(kLabelBrowse)),
    Item(kCommandSearch),
};

constexpr std::array kHeadlineAtTop{Popup(kLabelShare, kShare)};

constexpr std::array kHeadlineAtView{Item(kCommandOrderByRank), Item(kCommandOrderByDate), Separator()};

constexpr std::array kStoryAtDummy{
    Item(kCommandNextStory),    Item(kCommandPreviousStory),
    Item(kCommandFirstStory),   TitledItem(kCommandBrowse, LabelText(kLabelBrowse)),
    Popup(kLabelShare, kShare),
};

constexpr std::array kStoryAtView{Item(kCommandPageView), Item(kCommandSpeedReading),
                                  Popup(kLabelSpeed, kSpeed), Separator()};

constexpr std::array kSearchAtDummy{Item(kCommandClearSearch)};

} // namespace

std::span<const MenuEntry> GetMainMenuEntries() {
    return kMainMenu;
}

// Places a view does not fill get empty spans of size 0. For example, Home yields only Refresh All
// at the placeholder, and nothing at the menu top or in View. An unknown view number yields three
// empty spans.
ViewMenuItems GetViewMenuItems(int view) {
    switch (view) {
    case kMenuViewHome:
        return {kHomeAtDummy, {}, {}};
    case kMenuViewGuide:
        return {kGuideAtDummy, {}, {}};
    case kMenuViewChannel:
        return {kChannelAtDummy, {}, kChannelAtView};
    case kMenuViewHeadline:
        return {kHeadlineAtDummy, kHeadlineAtTop, kHeadlineAtView};
    case kMenuViewStory:
        return {kStoryAtDummy, {}, kStoryAtView};
    case kMenuViewSearch:
        return {kSearchAtDummy, {}, {}};
    default:
        return {};
    }
}

// Reads the text in the general display and normal state; the category chosen by CommandText or
// LabelText selects menu items or labels.
std::u16string GetMenuText(const MenuText& text) {
    return GetLocaleText(text.number, kGeneralDisplay, text.category, kLocaleNormal);
}

} // namespace quillan
