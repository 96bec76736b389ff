/*
 * Runs ProgramServices against a temporary home, a message loop whose handler returns zero, and an
 * observer that ignores every callback. Each test builds services, calls Start, changes the store
 * or the content path, then calls Shutdown with a callback that pumps the loop, and finally checks
 * the files on disk. The version check is replaced: MakeServices makes it return 1, under which
 * Start goes on, while a check returning -1 makes Start end with kUpdateInstalling.
 */
#include "shell/ProgramServices.h"

#include "config/Paths.h"
#include "model/ReservedFolders.h"
#include "platform/Files.h"
#include "platform/MessageLoop.h"
#include "shell/FeedControllerObserver.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan::test {
namespace {

// A front end that shows nothing.
class SilentObserver : public FeedControllerObserver {
public:
    void RedrawChannelList() override {}
    void RedrawHomeList() override {}
    void RedrawFrame() override {}
    void ChannelRefreshEnded(RssChannelObject&, bool) override {}
    void SetViewBusy(FeedView, bool) override {}
    void ShowRefreshProgress(uint32_t, uint32_t) override {}
    void ShowLoadingProgress(uint32_t) override {}
    void ShowConnectionError(uint32_t) override {}
    void EmptyHeadlineList() override {}
    void ClearStoryView() override {}
    void ShowChannelView() override {}
    void TakeLoadedChannel() override {}
    void StartUpdateCheck() override {}
    FeedView GetCurrentView() const override { return FeedView::Home; }
    bool IsGuideAvailable() const override { return false; }
    bool HasListWorkPending() const override { return false; }
};

class ProgramServicesTest : public ::testing::Test {
protected:
    std::unique_ptr<ProgramServices> MakeServices() {
        auto services = std::make_unique<ProgramServices>(home_.Path(), loop_, observer_);
        // Replaces the real version check so Start goes on without it.
        services->SetVersionCheck([](Settings&) { return 1; });
        return services;
    }
    // Passed to Shutdown, which can call it to process queued loop messages.
    void Serve() { loop_.Pump(); }

    // Services built in the tests hold these members and are destroyed first, since they live in
    // the test body.
    TemporaryHome home_;
    SilentObserver observer_;
    MessageLoop loop_{[](const Message&) { return intptr_t{0}; }};
};

TEST_F(ProgramServicesTest, AStartWithoutAStoreFileGivesTheDefaultTreeAndTheExitSavesIt) {
    auto services = MakeServices();
    ASSERT_EQ(services->Start(), ProgramServices::StartResult::kStarted);
    // The default tree has the reserved News folder, at least one channel, and a content directory
    // that exists.
    EXPECT_NE(services->GetStore().FindReservedFolder(ReservedFolders::kNews), nullptr);
    EXPECT_FALSE(services->GetStore().GetChannels().empty());
    EXPECT_TRUE(IsDirectory(services->GetContentPath()));
    ASSERT_TRUE(services->Shutdown([this] { Serve(); }));
    // Shutdown writes the store file into the home.
    EXPECT_TRUE(PathExists(home_.Path() + "MyChannels.xml"));
}

TEST_F(ProgramServicesTest, ASwitchedOffChannelLosesItsContentAtExit) {
    auto services = MakeServices();
    ASSERT_EQ(services->Start(), ProgramServices::StartResult::kStarted);
    RssChannelObject& channel = *services->GetStore().GetChannels().front();
    // Id 7 names the channel's content directory; clearing kSwitchedOn marks the channel off.
    channel.SetId(7);
    channel.SetFlags(channel.GetFlags() & ~ObjectFlags::kSwitchedOn);
    const std::string directory = GetChannelDirectory(services->GetContentPath(), 7);
    ASSERT_TRUE(CreatePath(directory) && WriteFileAtomically(directory + "feed.xml", "<rss/>"));
    ASSERT_TRUE(services->Shutdown([this] { Serve(); }));
    // At exit the switched-off channel's file is deleted and its id reset to zero.
    EXPECT_FALSE(PathExists(directory + "feed.xml"));
    EXPECT_EQ(channel.GetId(), 0u);
}

TEST_F(ProgramServicesTest, AfterTheContentMovedTheExitCleansTheNewPlace) {
    auto services = MakeServices();
    ASSERT_EQ(services->Start(), ProgramServices::StartResult::kStarted);
    const std::string moved = home_.Path() + "Card/Quillan/Content/";
    // Cleanup at exit follows the new content path, not the one Start created.
    services->SetContentPath(moved);
    EXPECT_EQ(services->GetContentPath(), moved);
    RssChannelObject& channel = *services->GetStore().GetChannels().front();
    channel.SetId(7);
    channel.SetFlags(channel.GetFlags() & ~ObjectFlags::kSwitchedOn);
    const std::string directory = GetChannelDirectory(moved, 7);
    ASSERT_TRUE(CreatePath(directory) && WriteFileAtomically(directory + "feed.xml", "<rss/>"));
    ASSERT_TRUE(services->Shutdown([this] { Serve(); }));
    EXPECT_FALSE(PathExists(directory + "feed.xml"));
}

TEST_F(ProgramServicesTest, FailuresEndTheStartWithTheirText) {
    // A file where the content directory should be.
    ASSERT_TRUE(WriteFileAtomically(home_.Path() + "Content", "not a directory"));
    auto blocked = MakeServices();
    EXPECT_EQ(blocked->Start(), ProgramServices::StartResult::kContentPathFailed);
    // Each failure maps to a text number; kUpdateInstalling maps to 0.
    EXPECT_EQ(ProgramServices::GetFailureText(ProgramServices::StartResult::kContentPathFailed), 4u);
    EXPECT_EQ(ProgramServices::GetFailureText(ProgramServices::StartResult::kServicesFailed), 5u);
    EXPECT_EQ(ProgramServices::GetFailureText(ProgramServices::StartResult::kUpdateInstalling), 0u);

    // The blocking file is removed so the second instance fails only through its version check.
    std::remove((home_.Path() + "Content").c_str());
    auto installing = std::make_unique<ProgramServices>(home_.Path(), loop_, observer_);
    // A check returning -1 makes Start stop with kUpdateInstalling.
    installing->SetVersionCheck([](Settings&) { return -1; });
    EXPECT_EQ(installing->Start(), ProgramServices::StartResult::kUpdateInstalling);
    // Nothing was loaded, so nothing is saved over the store file.
    EXPECT_TRUE(installing->Shutdown([this] { Serve(); }));
    EXPECT_FALSE(PathExists(home_.Path() + "MyChannels.xml"));
}

} // namespace
} // namespace quillan::test
