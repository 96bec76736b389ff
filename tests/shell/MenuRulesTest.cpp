/*
 * Table tests for GetMenuItemState, which maps a command and a MenuState to enabled, checked and
 * an optional title, plus GetMenuItemMark, which gives an item its radio, check or no mark. Each
 * row starts from a default MenuState, applies one change, and compares the two flags. The RULE
 * macro wraps the change in a captureless lambda so it converts to the plain function pointer a
 * row stores. Many rows pair a positive case with one that sets an unrelated field, which shows
 * that the default state alone leaves the item disabled or unchecked.
 */
#include "shell/MenuRules.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

struct RuleCase {
    const char* name;
    uint32_t command;
    // A plain function pointer; only captureless lambdas convert to it, which is what RULE
    // produces.
    void (*change)(MenuState&);
    bool enabled;
    bool checked;
};

void PrintTo(const RuleCase& row, std::ostream* out) {
    *out << row.name;
}

class MenuRulesTest : public ::testing::TestWithParam<RuleCase> {};

// Checked is tested apart from enabled: several rows expect an item disabled yet still checked.
TEST_P(MenuRulesTest, TheItemIsEnabledAndCheckedByTheState) {
    const RuleCase& row = GetParam();
    // Default state; rows such as AscendingChecked depend on the defaults of fields they do not
    // set.
    MenuState state;
    row.change(state);
    const MenuItemState item = GetMenuItemState(row.command, state);
    EXPECT_EQ(item.enabled, row.enabled);
    EXPECT_EQ(item.checked, row.checked);
}

// A state that shows the Headline view with a selected story of an ordinary channel.
void HeadlineStory(MenuState& s) {
    // Starting point for the browse, email and bookmark rows, which then change one field to see
    // the item switch off.
    s.view = kMenuViewHeadline;
    s.storySelected = true;
}

// The change is pasted in as a statement; rows that set several fields wrap a comma expression in
// parentheses, since a bare comma would split the macro argument.
#define RULE(name, command, change, enabled, checked)                                                        \
    RuleCase {                                                                                               \
        name, command, [](MenuState& s) { change; }, enabled, checked                                        \
    }

// Rules the rows fix: sorting is disabled in view 4 but keeps its check; display modes are
// disabled while the list works or the program is busy; browse needs a story in view 3 or 4 and no
// weather channel, while email allows weather; bookmark is also blocked while the bookmark service
// is busy; seek and stop need loaded media, while story audio enables only play/pause; exit and
// about ignore the state.
INSTANTIATE_TEST_SUITE_P(
    Rows, MenuRulesTest,
    ::testing::Values(
        RULE("GoToChecksTheCurrentView", kCommandGoHeadline, s.view = 3, true, true),
        RULE("GoToLeavesOtherViewsUnchecked", kCommandGoHome, s.view = 3, true, false),
        RULE("GoToHomeInHome", kCommandGoHome, s.view = 0, true, true),
        RULE("BackWithHistory", kCommandBack, s.canGoBack = true, true, false),
        RULE("BackWithoutHistory", kCommandBack, s.canGoForward = true, false, false),
        RULE("ForwardWithHistory", kCommandForward, s.canGoForward = true, true, false),
        RULE("ForwardWithoutHistory", kCommandForward, s.canGoBack = true, false, false),
        RULE("DescendingChecked", kCommandSortDescending, s.sortDescending = true, true, true),
        RULE("AscendingUncheckedWhenDescending", kCommandSortAscending, s.sortDescending = true, true, false),
        RULE("AscendingChecked", kCommandSortAscending, s.view = 2, true, true),
        RULE("SortDisabledInStory", kCommandSortAscending, s.view = 4, false, true),
        RULE("SearchCheckedWhileOpen", kCommandSearch, s.searchOpen = true, true, true),
        RULE("SearchUncheckedWhileClosed", kCommandSearch, s.view = 2, true, false),
        RULE("TextSizeLarge", kCommandTextLarge, s.textSize = 2, true, true),
        RULE("TextSizeSmallNotLarge", kCommandTextSmall, s.textSize = 2, true, false),
        RULE("TextSizeSmall", kCommandTextSmall, s.textSize = 0, true, true),
        RULE("DeleteWithGuideSelection", kCommandDelete, s.guideHasSelection = true, true, false),
        RULE("DeleteWithoutGuideSelection", kCommandDelete, s.busy = false, false, false),
        RULE("DeleteWhileBusy", kCommandDelete, (s.guideHasSelection = true, s.busy = true), false, false),
        RULE("ImportIdle", kCommandImport, s.busy = false, true, false),
        RULE("ImportBusy", kCommandImport, s.busy = true, false, false),
        RULE("AddFolderBusy", kCommandAddFolder, s.busy = true, false, false),
        RULE("AddChannelBusy", kCommandAddChannel, s.busy = true, false, false),
        RULE("SearchFeedsBusy", kCommandSearchFeeds, s.busy = true, false, false),
        RULE("SearchFeedsIdle", kCommandSearchFeeds, s.busy = false, true, false),
        RULE("UnsubscribeAChannel", kCommandUnsubscribe, s.channelSelected = true, true, false),
        RULE("UnsubscribeAFolder", kCommandUnsubscribe, s.channelSelected = false, false, false),
        RULE("DisplayMode0Titles", kCommandDisplayTitles, s.channelDisplayMode = 0, true, true),
        RULE("DisplayMode1Descriptions", kCommandDisplayDescriptions, s.channelDisplayMode = 1, true, true),
        RULE("DisplayMode2UnreadCounts", kCommandDisplayUnreadCounts, s.channelDisplayMode = 2, true, true),
        RULE("DisplayMode3LastUpdate", kCommandDisplayLastUpdate, s.channelDisplayMode = 3, true, true),
        RULE("DisplayMode4MostRead", kCommandDisplayMostRead, s.channelDisplayMode = 4, true, true),
        RULE("DisplayMode1NotUnreadCounts", kCommandDisplayUnreadCounts, s.channelDisplayMode = 1, true,
             false),
        RULE("DisplayModeWhileListWorks", kCommandDisplayTitles, s.channelListWorking = true, false, true),
        RULE("DisplayModeWhileBusy", kCommandDisplayMostRead, s.busy = true, false, false),
        RULE("ToggleReadWithStory", kCommandToggleRead, s.storySelected = true, true, false),
        RULE("ToggleReadWithoutStory", kCommandToggleRead, s.storySelected = false, false, false),
        RULE("OrderByRank", kCommandOrderByRank, (s.headlineOrder = 1, s.canOrderByRank = true), true, true),
        RULE("OrderByRankWithoutRanks", kCommandOrderByRank, s.canOrderByRank = false, false, false),
        RULE("OrderByDateNotWhenByRank", kCommandOrderByDate, s.headlineOrder = 1, true, false),
        RULE("OrderByDate", kCommandOrderByDate, s.headlineOrder = 0, true, true),
        RULE("BrowseInHeadline", kCommandBrowse, HeadlineStory(s), true, false),
        RULE("BrowseInStory", kCommandBrowse, (HeadlineStory(s), s.view = 4), true, false),
        RULE("BrowseInChannel", kCommandBrowse, (HeadlineStory(s), s.view = 2), false, false),
        RULE("BrowseWithoutStory", kCommandBrowse, (HeadlineStory(s), s.storySelected = false), false, false),
        RULE("BrowseWeather", kCommandBrowse, (HeadlineStory(s), s.weatherChannel = true), false, false),
        RULE("EmailInStory", kCommandEmailStory, (HeadlineStory(s), s.view = 4), true, false),
        RULE("EmailWeather", kCommandEmailStory, (HeadlineStory(s), s.weatherChannel = true), true, false),
        RULE("EmailInGuide", kCommandEmailStory, (HeadlineStory(s), s.view = 1), false, false),
        RULE("EmailWithoutStory", kCommandEmailStory, (HeadlineStory(s), s.storySelected = false), false,
             false),
        RULE("BookmarkInHeadline", kCommandBookmark, HeadlineStory(s), true, false),
        RULE("BookmarkInHome", kCommandBookmark, (HeadlineStory(s), s.view = 0), false, false),
        RULE("BookmarkWeather", kCommandBookmark, (HeadlineStory(s), s.weatherChannel = true), false, false),
        RULE("BookmarkServiceBusy", kCommandBookmark, (HeadlineStory(s), s.bookmarkBusy = true), false,
             false),
        RULE("NextStory", kCommandNextStory, s.hasNextStory = true, true, false),
        RULE("NoNextStory", kCommandNextStory, s.hasPreviousStory = true, false, false),
        RULE("PreviousStory", kCommandPreviousStory, s.hasPreviousStory = true, true, false),
        RULE("NoPreviousStory", kCommandPreviousStory, s.hasNextStory = true, false, false),
        RULE("FirstStory", kCommandFirstStory, s.hasPreviousStory = true, true, false),
        RULE("NoFirstStory", kCommandFirstStory, s.hasNextStory = true, false, false),
        RULE("SpeedReadingChecked", kCommandSpeedReading, s.speedReading = true, true, true),
        RULE("PageViewUncheckedWhenSpeedReading", kCommandPageView, s.speedReading = true, true, false),
        RULE("PageViewChecked", kCommandPageView, s.speedReading = false, true, true),
        RULE("ReadingModeWeather", kCommandPageView, s.weatherChannel = true, false, true),
        RULE("Speed0Slow", kCommandSpeedSlow, s.readingSpeed = 0, true, true),
        RULE("Speed1Normal", kCommandSpeedNormal, s.readingSpeed = 1, true, true),
        RULE("Speed2Fast", kCommandSpeedFast, s.readingSpeed = 2, true, true),
        RULE("Speed3VeryFast", kCommandSpeedVeryFast, s.readingSpeed = 3, true, true),
        RULE("Speed2NotVeryFast", kCommandSpeedVeryFast, s.readingSpeed = 2, true, false),
        RULE("SpeedWeather", kCommandSpeedSlow, s.weatherChannel = true, false, true),
        RULE("PlayPauseLoaded", kCommandPlayPause, s.mediaLoaded = true, true, false),
        RULE("PlayPauseStoryAudio", kCommandPlayPause, s.storyHasAudio = true, true, false),
        RULE("PlayPauseNothing", kCommandPlayPause, s.muted = true, false, false),
        RULE("Seek25Loaded", kCommandSeek25, s.mediaLoaded = true, true, false),
        RULE("Seek50Nothing", kCommandSeek50, s.storyHasAudio = true, false, false),
        RULE("Seek75Nothing", kCommandSeek75, s.storyHasAudio = true, false, false),
        RULE("RestartNothing", kCommandSeekStart, s.storyHasAudio = true, false, false),
        RULE("StopLoaded", kCommandStop, s.mediaLoaded = true, true, false),
        RULE("StopNothing", kCommandStop, s.storyHasAudio = true, false, false),
        RULE("Muted", kCommandMute, s.muted = true, true, true),
        RULE("NotMuted", kCommandMute, s.muted = false, true, false),
        RULE("VolumeLow", kCommandVolumeLow, s.volume = 1, true, true),
        RULE("VolumeMedium", kCommandVolumeMedium, s.volume = 2, true, true),
        RULE("VolumeHigh", kCommandVolumeHigh, s.volume = 3, true, true),
        RULE("VolumeHighNotMedium", kCommandVolumeMedium, s.volume = 3, true, false),
        RULE("ExitHasNoRule", kCommandExit, (s.busy = true, s.view = 4), true, false),
        RULE("AboutHasNoRule", kCommandAbout, s.mediaLoaded = false, true, false)),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

#undef RULE

TEST(MenuRulesMarkTest, ToggleReadIsTitledByTheSelectedStorysReadState) {
    // Start from a selected, unread story in the Headline view.
    MenuState state;
    HeadlineStory(state);
    // The toggle item takes the text of the mark-read or mark-unread command, chosen by storyRead.
    EXPECT_EQ(GetMenuItemState(kCommandToggleRead, state).text, CommandText(kCommandMarkRead));
    state.storyRead = true;
    EXPECT_EQ(GetMenuItemState(kCommandToggleRead, state).text, CommandText(kCommandMarkUnread));
    // Items without a title rule return no text, so the menu keeps their default title.
    EXPECT_EQ(GetMenuItemState(kCommandBrowse, state).text, std::nullopt);
}

// The mark depends only on the command, so no state is built.
TEST(MenuRulesMarkTest, ItemsCarryTheMarkOfTheirRule) {
    struct Row {
        uint32_t command;
        MenuMark mark;
    };
    for (const Row row :
         {Row{kCommandGoStory, MenuMark::kRadio}, Row{kCommandSortDescending, MenuMark::kRadio},
          Row{kCommandTextMedium, MenuMark::kRadio}, Row{kCommandDisplayMostRead, MenuMark::kRadio},
          Row{kCommandOrderByRank, MenuMark::kRadio}, Row{kCommandSpeedReading, MenuMark::kRadio},
          Row{kCommandSpeedFast, MenuMark::kRadio}, Row{kCommandVolumeHigh, MenuMark::kRadio},
          Row{kCommandSearch, MenuMark::kCheck}, Row{kCommandMute, MenuMark::kCheck},
          Row{kCommandBack, MenuMark::kNone}, Row{kCommandToggleRead, MenuMark::kNone},
          Row{kCommandExit, MenuMark::kNone}}) {
        // A failure prints the command number of the row.
        EXPECT_EQ(GetMenuItemMark(row.command), row.mark) << row.command;
    }
}

} // namespace
} // namespace quillan
