/*
 * Turns a command number into action. RunCommand pauses the animation timer and lets the podcast
 * player try the command first. Anything the player declines goes to RouteCommand, which switches
 * on the command to the frame, the views, the controller, the reading handlers and finally the
 * dialog handlers. After every command the refresh watch and the window title are brought up to
 * date and the timer restarts. GetMenuState gathers the flags the menu reads from the frame, the
 * current view, the services, the guide and channel lists and the reading state.
 */
#include "app/ProgramWindow.h"
#include "shell/MenuCommands.h"

namespace quillan {

namespace {

// The view a Go To command shows.
int ViewOfCommand(uint32_t command) {
    // Only the five Go To commands reach this switch; any other value, kCommandGoStory included,
    // falls to the Story view.
    switch (command) {
    case kCommandGoHome:
        return MainFrame::kHomeView;
    case kCommandGoGuide:
        return MainFrame::kGuideView;
    case kCommandGoChannel:
        return MainFrame::kChannelView;
    case kCommandGoHeadline:
        return MainFrame::kHeadlineView;
    default:
        return MainFrame::kStoryView;
    }
}

// The text size 0 to 2 a text size command sets.
int TextSizeOfCommand(uint32_t command) {
    // Small gives 0 and Large 2; Medium and any other command fall to the middle size 1.
    switch (command) {
    case kCommandTextSmall:
        return 0;
    case kCommandTextLarge:
        return 2;
    default:
        return 1;
    }
}

} // namespace

void ProgramWindow::RunCommand(uint32_t command) {
    // The surface exists only once Start has made it, so a command run before that changes no
    // timer.
    AnimationTimer* timer = surface_ ? &surface_->GetAnimationTimer() : nullptr;
    if (timer) {
        // The timer stays stopped while the command runs and is restarted afterwards at
        // kFastInterval, whatever interval it ran at before.
        timer->Stop();
    }
    // The player gets the command first; a false return means it did not take it.
    if (!podcast_.Run(command, MakePlayerContext())) {
        RouteCommand(command);
    }
    // Runs after every command, so a refresh the command started or ended is noticed and the title
    // shows the new unread total.
    FollowRefresh();
    UpdateTitle();
    if (timer) {
        timer->Start(AnimationTimer::kFastInterval);
    }
}

void ProgramWindow::RouteCommand(uint32_t command) {
    switch (command) {
    case kCommandExit:
    case kCommandAcceleratorQ:
        close();
        break;
    case kCommandGoHome:
    case kCommandGoGuide:
    case kCommandGoChannel:
    case kCommandGoHeadline:
    case kCommandGoStory:
        frame_.ShowView(ViewOfCommand(command), true);
        break;
    case kCommandBack:
        frame_.GoBack(true);
        break;
    case kCommandForward:
        frame_.GoForward(true);
        break;
    case kCommandSortAscending:
    case kCommandSortDescending:
        // Ascending and Descending set the order outright; Reverse Order below flips whatever
        // order is current.
        frame_.SetSortDescending(command == kCommandSortDescending);
        break;
    case kCommandReverseOrder:
        frame_.SetSortDescending(!frame_.IsSortDescending());
        break;
    case kCommandSearch:
        frame_.ToggleSearch();
        break;
    case kCommandClearSearch:
        // The box's text change reaches the frame, which shows every row again.
        searchBox_->GetEdit().clear();
        // Clearing the text does not close the box; it is toggled only when open, since
        // ToggleSearch on a closed box would open it.
        if (frame_.IsSearchOpen()) {
            frame_.ToggleSearch();
        }
        break;
    case kCommandTextSmall:
    case kCommandTextMedium:
    case kCommandTextLarge:
        // Only the shown view's text size changes; when GetView gives null the command does
        // nothing.
        if (Widget* view = frame_.GetView(frame_.GetCurrentView())) {
            view->SetTextSize(TextSizeOfCommand(command), true);
        }
        break;
    case kCommandLeftSoftKey:
        // The frame's soft-key command runs as a fresh command; zero means none, and the left soft
        // key itself is skipped so the call cannot recurse without end.
        if (const uint32_t softKey = frame_.GetSoftKeyCommand();
            softKey != 0 && softKey != kCommandLeftSoftKey) {
            RunCommand(softKey);
        }
        break;
    case kCommandHomeGuide:
        // Made available before it is shown, so the switch to the Guide view does not meet an
        // unavailable view.
        frame_.SetViewAvailable(MainFrame::kGuideView, true);
        frame_.ShowView(MainFrame::kGuideView, true);
        break;
    case kCommandRefreshAll:
        services_.GetController().RefreshAll();
        break;
    case kCommandRefresh:
    case kCommandRefreshList:
    case kCommandUnsubscribe:
    case kCommandMarkAllRead:
    case kCommandDisplayTitles:
    case kCommandDisplayUnreadCounts:
    case kCommandDisplayDescriptions:
    case kCommandDisplayLastUpdate:
    case kCommandDisplayMostRead:
        // These act on the Channel list's own selection and display mode, so the list handles
        // them.
        channels_.HandleCommand(command);
        break;
    case kCommandDelete:
        // The lists are rebuilt only when something was actually deleted.
        if (guide_.DeleteSelected()) {
            RebuildLists();
        }
        break;
    default:
        // Everything else goes to the reading commands, then to the dialogs; a command that
        // neither takes is dropped.
        if (!RunReadingCommand(command)) {
            RunDialogCommand(command);
        }
        break;
    }
}

// Each field reflects the moment of the call; textSize keeps MenuState's default when the frame
// has no view at the current index.
MenuState ProgramWindow::GetMenuState() {
    MenuState state;
    state.view = frame_.GetCurrentView();
    state.canGoBack = frame_.IsBackShown();
    state.canGoForward = frame_.IsForwardShown();
    state.sortDescending = frame_.IsSortDescending();
    state.searchOpen = frame_.IsSearchOpen();
    if (const Widget* view = frame_.GetView(frame_.GetCurrentView())) {
        state.textSize = view->GetTextSize();
    }
    state.busy = services_.IsBusy();
    state.guideHasSelection = guide_.GetSelectedNode() != nullptr;
    state.channelSelected = channels_.CanUnsubscribe();
    state.channelDisplayMode = static_cast<int>(channels_.GetDisplayMode());
    state.channelListWorking = !channels_.CanChangeDisplayMode();
    FillReadingState(state);
    return state;
}

} // namespace quillan
