/*
 * Checks the main menu's items against the program's state: which Go To item is checked, which
 * items each view carries, how sort, search, text size and display mode show, and which
 * tree-changing items are disabled during a refresh. GetItem opens every popup before looking an
 * item up, since the items take their state when shown. The fixture serves one small feed and one
 * that never answers, writes a two-channel tree pointing at them, and starts the program on it.
 */
#include "app/ProgramDriver.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Utf.h"
#include "shell/MenuCommands.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan::test {
namespace {

// Opens every popup of the menu the way a user does, so that the items take their state.
void OpenEveryPopup(QMenu& menu) {
    // Emitting aboutToShow runs whatever sets the items' state, as opening the menu would;
    // submenus are handled the same way, parent first.
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu()) {
            OpenEveryPopup(*popup);
        }
    }
}

struct ItemState {
    bool present = false;
    bool enabled = false;
    bool checked = false;
};

ItemState GetItem(ProgramWindow& window, uint32_t command) {
    MainMenu& menu = window.GetMenu();
    OpenEveryPopup(menu.GetMenu());
    const QAction* action = menu.FindAction(command);
    if (!action) {
        // An item that is not found reads as absent, disabled and unchecked.
        return {};
    }
    return {true, action->isEnabled(), action->isChecked()};
}

// A tree of two switched-on channels in the news folder whose feeds are at `server`; the second
// channel's server never answers, so that a refresh of it stays busy.
void WriteTwoChannelTree(const std::string& home, const LoopbackServer& server) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
    for (const char* path : {"/one.xml", "/slow.xml"}) {
        // Each channel is named by its path, so the titles are "/one.xml" and "/slow.xml".
        auto channel = std::make_unique<RssChannelObject>(ToUtf16(path), ToUtf16(server.Url(path)));
        channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        store.AddChannel(news, std::move(channel));
    }
    ASSERT_TRUE(store.SaveToFile(home + "MyChannels.xml"));
}

class ProgramMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One item, so a refresh gives the first channel one story.
        server_.ServeBytes("/one.xml",
                           "<rss version=\"2.0\"><channel><title>One</title><item><title>a</title>"
                           "</item></channel></rss>",
                           "application/rss+xml");
        server_.NeverAnswer("/slow.xml");
        WriteTwoChannelTree(home_.Path(), server_);
        window_ = StartProgram(home_.Path());
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // SetUp may have stopped before a window was made.
        if (window_) {
            window_->close();
        }
    }

    TemporaryHome home_;
    LoopbackServer server_;
    std::unique_ptr<ProgramWindow> window_;
};

TEST_F(ProgramMenuTest, TheGoToItemsFollowTheViewAndBackIsEnabledOnlyWithHistory) {
    // Each step runs a command, then names the one Go To item that must be checked and whether
    // Back is enabled.
    struct Step {
        uint32_t command;
        uint32_t checkedGoTo;
        bool canGoBack;
    };
    // Home has no history; the Guide and Channel views build it, and Back from the Channel view
    // returns to the Guide, which still has Home behind it.
    const Step steps[] = {
        {kCommandGoHome, kCommandGoHome, false},
        {kCommandHomeGuide, kCommandGoGuide, true},
        {kCommandGoChannel, kCommandGoChannel, true},
        {kCommandBack, kCommandGoGuide, true},
    };
    const uint32_t goToItems[] = {kCommandGoHome, kCommandGoGuide, kCommandGoChannel, kCommandGoHeadline,
                                  kCommandGoStory};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        GoTo(*window_, step.command);
        for (const uint32_t item : goToItems) {
            // Only the expected item is checked; every other Go To item must be unchecked.
            EXPECT_EQ(GetItem(*window_, item).checked, item == step.checkedGoTo) << item;
        }
        EXPECT_EQ(GetItem(*window_, kCommandBack).enabled, step.canGoBack);
    }
}

TEST_F(ProgramMenuTest, EachViewCarriesItsOwnItems) {
    struct Case {
        uint32_t goTo;
        std::vector<uint32_t> present;
        std::vector<uint32_t> absent;
    };
    // Home carries none of the tree or channel items; the Guide has the tree-building items but
    // not Unsubscribe; the Channel view has Unsubscribe but not Add Folder.
    const Case cases[] = {
        {kCommandGoHome, {}, {kCommandAddChannel, kCommandUnsubscribe, kCommandDisplayTitles}},
        {kCommandHomeGuide,
         {kCommandAddChannel, kCommandAddFolder, kCommandSearchFeeds, kCommandImport, kCommandDelete},
         {kCommandUnsubscribe}},
        {kCommandGoChannel,
         {kCommandUnsubscribe, kCommandMarkAllRead, kCommandDisplayTitles},
         {kCommandAddFolder}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.goTo);
        GoTo(*window_, item.goTo);
        for (const uint32_t command : item.present) {
            EXPECT_TRUE(GetItem(*window_, command).present) << command;
        }
        for (const uint32_t command : item.absent) {
            EXPECT_FALSE(GetItem(*window_, command).present) << command;
        }
    }
}

TEST_F(ProgramMenuTest, SortSearchAndDisplayModeAreCheckedAsTheyStand) {
    // Ascending is the starting sort, and Reverse Order flips it to Descending.
    EXPECT_TRUE(GetItem(*window_, kCommandSortAscending).checked);
    window_->RunCommand(kCommandReverseOrder);
    EXPECT_TRUE(GetItem(*window_, kCommandSortDescending).checked);
    EXPECT_FALSE(GetItem(*window_, kCommandSortAscending).checked);

    // Home row 0 is made current so the Channel view has a category to list.
    window_->GetHomeList().SetCurrent(0);
    GoTo(*window_, kCommandGoChannel);
    // While the search box is open the view's items give way to Clear Search, which closes it.
    EXPECT_FALSE(GetItem(*window_, kCommandSearch).checked);
    window_->RunCommand(kCommandSearch);
    EXPECT_FALSE(GetItem(*window_, kCommandSearch).present);
    EXPECT_TRUE(GetItem(*window_, kCommandClearSearch).present);
    window_->RunCommand(kCommandClearSearch);
    EXPECT_FALSE(window_->GetFrame().IsSearchOpen());
    EXPECT_TRUE(GetItem(*window_, kCommandSearch).present);
    EXPECT_FALSE(GetItem(*window_, kCommandClearSearch).present);

    // The text size items show the current view's size.
    window_->RunCommand(kCommandTextLarge);
    EXPECT_TRUE(GetItem(*window_, kCommandTextLarge).checked);
    EXPECT_FALSE(GetItem(*window_, kCommandTextMedium).checked);

    ChannelList& channels = window_->GetChannelList();
    // The display mode is switched only after the list's background work has ended, and read only
    // after it has ended again.
    ASSERT_TRUE(ServeUntil([&channels] { return !channels.HasBackgroundWork(); }));
    window_->RunCommand(kCommandDisplayUnreadCounts);
    ASSERT_TRUE(ServeUntil([&channels] { return !channels.HasBackgroundWork(); }));
    EXPECT_TRUE(GetItem(*window_, kCommandDisplayUnreadCounts).checked);
    EXPECT_FALSE(GetItem(*window_, kCommandDisplayTitles).checked);
}

TEST_F(ProgramMenuTest, WhileARefreshRunsTheTreeChangingItemsAreDisabled) {
    GoTo(*window_, kCommandHomeGuide);
    const uint32_t treeItems[] = {kCommandAddChannel, kCommandAddFolder, kCommandSearchFeeds, kCommandImport};
    for (const uint32_t command : treeItems) {
        EXPECT_TRUE(GetItem(*window_, command).enabled) << command;
    }
    window_->RunCommand(kCommandRefreshAll);
    // The workers ask the window for each channel's directory, so its events are served meanwhile.
    ASSERT_TRUE(ServeUntil([this] {
        for (const auto& request : server_.GetRequests()) {
            if (request.path == "/slow.xml") {
                return true;
            }
        }
        return false;
    }));
    // Every item that was enabled before the refresh must now be disabled.
    for (const uint32_t command : treeItems) {
        EXPECT_FALSE(GetItem(*window_, command).enabled) << command;
    }
}

} // namespace
} // namespace quillan::test
