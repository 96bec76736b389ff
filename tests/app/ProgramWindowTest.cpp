/*
 * Tests the program window from start to exit: the first start on an empty home, a refresh that
 * fills the unread counts, the remembered window size, Ctrl+Q, and the three ways a start can
 * fail. Each test uses a fresh temporary home, and the version check is replaced by a function
 * returning 1. On failure Start returns false after a modal box; the failure tests close that box
 * from a queued timer, compare its text, and check that no channel tree was written.
 */
#include "app/ProgramWindow.h"

#include "app/ProgramDriver.h"
#include "config/Paths.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "shell/MenuCommands.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace quillan::test {
namespace {

TEST(ProgramWindowTest, StartsOnHomeWalksToTheGuideAndSavesTheTreeAtExit) {
    TemporaryHome home;
    {
        // Made on the stack in its own scope, so the window is destroyed before the file check
        // after it.
        ProgramWindow window(home.Path());
        window.GetServices().SetVersionCheck([](Settings&) { return 1; });
        ASSERT_TRUE(window.Start());
        window.show();
        EXPECT_EQ(window.GetFrame().GetCurrentView(), MainFrame::kHomeView);
        // Even an empty home gets a tree with the news folder once started.
        EXPECT_NE(window.GetServices().GetStore().FindReservedFolder(ReservedFolders::kNews), nullptr);

        window.RunCommand(kCommandHomeGuide);
        FinishSlides(window.GetFrame());
        EXPECT_EQ(window.GetFrame().GetCurrentView(), MainFrame::kGuideView);
        window.RunCommand(kCommandBack);
        FinishSlides(window.GetFrame());
        EXPECT_EQ(window.GetFrame().GetCurrentView(), MainFrame::kHomeView);

        window.RunCommand(kCommandReverseOrder);
        EXPECT_TRUE(window.GetFrame().IsSortDescending());

        // The news category in the Guide and the Channel list. The default channels arrive switched
        // off, so one is switched on for the Channel list to show.
        RssChannelObject& first = *window.GetServices().GetStore().GetChannels().front();
        // Switched on through the controller so the window learns of it.
        window.GetServices().GetController().SwitchOn(first);
        window.GetHomeList().SetCurrent(0);
        window.RunCommand(kCommandGoChannel);
        FinishSlides(window.GetFrame());
        EXPECT_EQ(window.GetFrame().GetCurrentView(), MainFrame::kChannelView);
        ChannelList& channels = window.GetChannelList();
        // At most 2000 passes of up to 5 ms each for the Channel list's background work.
        for (int tick = 0; tick < 2000 && channels.HasBackgroundWork(); ++tick) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_EQ(channels.GetItemCount(), 1);
        EXPECT_GT(window.GetGuideList().GetItemCount(), 0);
        // When QUILLAN_APP_SCREENSHOT names a file, a picture of the window is saved there.
        if (const QByteArray path = qgetenv("QUILLAN_APP_SCREENSHOT"); !path.isEmpty()) {
            window.grab().save(QString::fromUtf8(path));
        }
        window.close();
    }
    // The exit save made the tree file in a home that started empty.
    EXPECT_TRUE(PathExists(home.Path() + "MyChannels.xml"));
}

TEST(ProgramWindowTest, RefreshAllFetchesTheChannelsAndTheHomeListCountsTheirStories) {
    TemporaryHome home;
    LoopbackServer server;
    std::string rss = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Feed</title>";
    // Three items, so the refreshed channel has three unread stories.
    for (const char* title : {"one", "two", "three"}) {
        rss += std::string("<item><title>") + title + "</title><link>http://example.com/" + title +
               "</link></item>";
    }
    rss += "</channel></rss>";
    server.ServeBytes("/feed.xml", rss, "application/rss+xml");
    {
        // A tree of one switched-on channel in the news folder.
        RssChannelStore store;
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        auto channel = std::make_unique<RssChannelObject>(u"Feed", ToUtf16(server.Url("/feed.xml")));
        channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        store.AddChannel(*store.FindReservedFolder(ReservedFolders::kNews), std::move(channel));
        ASSERT_TRUE(store.SaveToFile(home.Path() + "MyChannels.xml"));
    }
    ProgramWindow window(home.Path());
    window.GetServices().SetVersionCheck([](Settings&) { return 1; });
    ASSERT_TRUE(window.Start());
    window.show();
    window.RunCommand(kCommandRefreshAll);
    EXPECT_TRUE(ServeUntil([&window] { return !window.GetServices().GetController().IsRefreshing(); }));
    // All three unread: Home's first row counts 3 and the title ends in "(3)".
    EXPECT_EQ(window.GetHomeList().GetRow(0).GetUnreadCount(), 3u);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("(3)"))) << window.windowTitle().toStdString();
    window.close();
}

TEST(ProgramWindowTest, TheWindowOpensWhereAndAsLargeAsItClosed) {
    TemporaryHome home;
    // The same home twice: the first start has 480×640, the second the 700×500 set before the
    // first close.
    for (const QSize expected : {QSize(480, 640), QSize(700, 500)}) {
        ProgramWindow window(home.Path());
        window.GetServices().SetVersionCheck([](Settings&) { return 1; });
        ASSERT_TRUE(window.Start());
        EXPECT_EQ(window.size(), expected);
        window.resize(700, 500);
        window.close();
    }
}

TEST(ProgramWindowTest, CtrlQClosesTheWindowTheOrderlyWay) {
    TemporaryHome home;
    auto window = StartProgram(home.Path());
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q hides the window and the exit save still writes the tree.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(PathExists(home.Path() + "MyChannels.xml"));
}

// A message target that drops everything: the update service started ahead of the window needs one.
class NoMessages : public MessageTarget {
public:
    void Post(uint32_t, uintptr_t, intptr_t) override {}
    intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

// Starts the window and closes the failure box that must open, returning its text.
QString StartExpectingFailureBox(ProgramWindow& window) {
    // Start runs without the version check's network step, as in StartProgram.
    window.GetServices().SetVersionCheck([](Settings&) { return 1; });
    QString told;
    // The failure box is modal; it is closed as soon as it opens.
    QTimer::singleShot(0, [&told] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                told = box->text();
                box->accept();
            }
        }
    });
    // By the time Start returns, the queued timer has read and closed the box.
    EXPECT_FALSE(window.Start());
    return told;
}

TEST(ProgramWindowTest, AContentPathThatCannotBeMadeEndsTheStart) {
    TemporaryHome home;
    // A file named Content stands where the content directory must go, so it cannot be made.
    ASSERT_TRUE(WriteFileAtomically(home.Path() + "Content", "a file"));
    ProgramWindow window(home.Path());
    EXPECT_EQ(StartExpectingFailureBox(window), QStringLiteral("Unable to create content path."));
    // A failed start writes no tree.
    EXPECT_FALSE(PathExists(home.Path() + "MyChannels.xml"));
}

TEST(ProgramWindowTest, AServiceThatDoesNotStartEndsTheStart) {
    TemporaryHome home;
    ProgramWindow window(home.Path());
    // The update service is running already, so that its start at start-up fails.
    NoMessages elsewhere;
    // Started ahead of the window with the message target above, so the window's own start of it
    // fails.
    ASSERT_TRUE(
        window.GetServices().GetUpdateThread().Start(elsewhere, home.Path(), u"http://127.0.0.1:9/v.xml"));
    EXPECT_EQ(StartExpectingFailureBox(window), QStringLiteral("News request system failed to start."));
    // The thread the test started is stopped here, with an empty callback.
    window.GetServices().GetUpdateThread().Stop([] {});
    EXPECT_FALSE(PathExists(home.Path() + "MyChannels.xml"));
}

TEST(ProgramWindowTest, ADamagedTreeThatCannotBeKeptAsideEndsTheStartAndStaysAsItWas) {
    TemporaryHome home;
    // A tree cut off in the middle of a tag.
    const std::string damaged = "<channelData><folder";
    ASSERT_TRUE(WriteFileAtomically(home.Path() + "MyChannels.xml", damaged));
    // A directory with something in it stands where the damaged file would be kept.
    ASSERT_TRUE(CreatePath(home.Path() + "MyChannels.xml.damaged/inside/"));
    {
        ProgramWindow window(home.Path());
        const QString told = StartExpectingFailureBox(window);
        EXPECT_TRUE(told.contains(QStringLiteral("is damaged"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("MyChannels.xml.damaged"))) << told.toStdString();
    }
    // The damaged file stays where and as it was, neither moved aside nor overwritten.
    EXPECT_EQ(ReadWholeFile(home.Path() + "MyChannels.xml").value_or(""), damaged);
}

} // namespace
} // namespace quillan::test
