/*
 * Reads stories through the running program: opens a channel's Headline list, shows a story, steps
 * to the next or first one, refreshes with more stories and unsubscribes. The fixture serves a
 * three-story feed, writes a tree with one switched-on channel for it, starts the program and
 * waits for a full refresh, so every test begins with three unread stories. OpenTheChannel walks
 * Home to the Channel view and activates the channel; the tests then drive the Headline list and
 * read the Story view and the counts on Home and in the window title.
 */
#include "app/ProgramDriver.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "model/RssNewsObject.h"
#include "platform/Utf.h"
#include "shell/MenuCommands.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

// A feed of `count` stories dated a day apart, the newest today.
std::string MakeFeed(int count) {
    std::string rss = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Harbour</title>";
    for (int index = 0; index < count; ++index) {
        // Story N links to example.com/N; each title is unique, so a story can be told by its
        // name.
        const std::string number = std::to_string(index);
        rss += "<item><title>Story " + number + "</title><link>http://example.com/" + number +
               "</link><description>The text of story " + number +
               ". It has two sentences.</description></item>";
    }
    return rss + "</channel></rss>";
}

class ProgramReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.ServeBytes("/feed.xml", MakeFeed(3), "application/rss+xml");
        RssChannelStore store;
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        auto channel = std::make_unique<RssChannelObject>(u"Harbour", ToUtf16(server_.Url("/feed.xml")));
        channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        store.AddChannel(*store.FindReservedFolder(ReservedFolders::kNews), std::move(channel));
        ASSERT_TRUE(store.SaveToFile(home_.Path() + "MyChannels.xml"));
        window_ = StartProgram(home_.Path());
        ASSERT_NE(window_, nullptr);
        window_->RunCommand(kCommandRefreshAll);
        // Every test starts after the refresh has ended, with all three stories unread.
        ASSERT_TRUE(ServeUntil([this] { return !window_->GetServices().GetController().IsRefreshing(); }));
    }
    void TearDown() override {
        if (window_) {
            window_->close();
        }
    }

    // Walks Home → Channel and opens the first channel; true once its stories are listed.
    bool OpenTheChannel() {
        window_->GetHomeList().SetCurrent(0);
        GoTo(*window_, kCommandGoChannel);
        ChannelList& channels = window_->GetChannelList();
        if (!ServeUntil(
                [&channels] { return !channels.HasBackgroundWork() && channels.GetItemCount() > 0; })) {
            return false;
        }
        channels.SetCurrent(0);
        // Activating the current channel opens its Headline list with a slide.
        channels.ActivateCurrent();
        FinishSlides(window_->GetFrame());
        HeadlineList& headlines = window_->GetHeadlineList();
        // The list is ticked on each pass as well as served; the wait ends when it has a
        // container, no background work and rows.
        return ServeUntil([&headlines] {
            headlines.Tick();
            return headlines.GetContainer() != nullptr && !headlines.HasBackgroundWork() &&
                   headlines.GetItemCount() > 0;
        });
    }

    uint32_t HomeUnread() { return window_->GetHomeList().GetRow(0).GetUnreadCount(); }

    TemporaryHome home_;
    LoopbackServer server_;
    std::unique_ptr<ProgramWindow> window_;
};

TEST_F(ProgramReadingTest, OpeningAStoryShowsItAndLowersTheCountsEverywhere) {
    ASSERT_EQ(HomeUnread(), 3u);
    ASSERT_TRUE(OpenTheChannel());
    EXPECT_EQ(window_->GetFrame().GetCurrentView(), MainFrame::kHeadlineView);
    HeadlineList& headlines = window_->GetHeadlineList();
    // The group row first, then the stories.
    ASSERT_EQ(headlines.GetStory(0), nullptr);
    // Selecting a headline already puts its story in the Story view, before activation.
    headlines.SetCurrent(1);
    ASSERT_NE(headlines.GetSelectedStory(), nullptr);
    EXPECT_EQ(window_->GetStoryView().GetStory(), headlines.GetSelectedStory());
    ASSERT_TRUE(headlines.ActivateCurrent());
    FinishSlides(window_->GetFrame());
    EXPECT_EQ(window_->GetFrame().GetCurrentView(), MainFrame::kStoryView);

    // Activation read one of the three, so Home's row, the store's channel and the window title
    // all show 2.
    EXPECT_EQ(HomeUnread(), 2u);
    EXPECT_EQ(window_->GetServices().GetStore().GetChannels().front()->GetUnread(), 2u);
    EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("(2)")))
        << window_->windowTitle().toStdString();

    // Next story without going back: the Story view follows the Headline list's selection.
    RssNewsObject* first = window_->GetStoryView().GetStory();
    window_->RunCommand(kCommandNextStory);
    EXPECT_NE(window_->GetStoryView().GetStory(), first);
    EXPECT_EQ(window_->GetStoryView().GetStory(), headlines.GetSelectedStory());
}

TEST_F(ProgramReadingTest, FirstStoryShowsTheFirstStoryAndMarksOnlyItRead) {
    ASSERT_TRUE(OpenTheChannel());
    HeadlineList& headlines = window_->GetHeadlineList();
    // Three stories plus the group row make 4 rows.
    ASSERT_EQ(headlines.GetItemCount(), 4);
    // Row 3 is the last story; First Story must move back to row 1.
    headlines.SetCurrent(3);
    window_->RunCommand(kCommandFirstStory);
    EXPECT_EQ(headlines.GetCurrent(), 1);
    EXPECT_EQ(window_->GetStoryView().GetStory(), headlines.GetStory(1));
    // The story between was passed over, not read.
    EXPECT_EQ(HomeUnread(), 2u);
}

TEST_F(ProgramReadingTest, ARefreshOfTheShownChannelKeepsTheSelectedStory) {
    ASSERT_TRUE(OpenTheChannel());
    HeadlineList& headlines = window_->GetHeadlineList();
    headlines.SetCurrent(2);
    ASSERT_NE(headlines.GetSelectedStory(), nullptr);
    const std::u16string title = headlines.GetSelectedStory()->GetName();

    // Five stories now; Story 0 to Story 2 keep their titles, so the selected one is still in the
    // feed.
    server_.ServeBytes("/feed.xml", MakeFeed(5), "application/rss+xml");
    window_->RunCommand(kCommandRefreshAll);
    ASSERT_TRUE(ServeUntil([this] { return !window_->GetServices().GetController().IsRefreshing(); }));
    ASSERT_TRUE(ServeUntil([&headlines] {
        headlines.Tick();
        return headlines.GetContainer() != nullptr && !headlines.HasBackgroundWork() &&
               headlines.GetItemCount() == 6;
    }));
    ASSERT_NE(headlines.GetSelectedStory(), nullptr);
    EXPECT_EQ(headlines.GetSelectedStory()->GetName(), title);
}

TEST_F(ProgramReadingTest, UnsubscribingTheShownChannelEmptiesTheReadingViews) {
    ASSERT_TRUE(OpenTheChannel());
    window_->GetHeadlineList().SetCurrent(1);
    ASSERT_NE(window_->GetStoryView().GetStory(), nullptr);
    // Back in the Channel view the shown channel is unsubscribed; the Story view and Headline list
    // must both be emptied.
    GoTo(*window_, kCommandGoChannel);
    window_->GetChannelList().SetCurrent(0);
    window_->RunCommand(kCommandUnsubscribe);
    EXPECT_EQ(window_->GetStoryView().GetStory(), nullptr);
    EXPECT_EQ(window_->GetHeadlineList().GetContainer(), nullptr);
    EXPECT_EQ(window_->GetHeadlineList().GetItemCount(), 0);
}

} // namespace
} // namespace quillan::test
