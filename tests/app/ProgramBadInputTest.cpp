/*
 * Drives the whole program through oversized or lost inputs: a tree of ten thousand channels, a
 * search box filled past its limit, window sizes from tiny to huge, and a home folder that
 * vanishes before exit. Each test writes its channel tree with RssChannelStore, starts the window
 * through the driver helpers, and checks both what the window shows and what is left on disk
 * afterwards.
 */
#include "app/ProgramDriver.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "shell/MenuCommands.h"
#include "support/TemporaryDirectory.h"

#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

// Large enough to weigh on loading, filtering and saving; the first test expects every one of them
// back from the saved file.
constexpr int kManyChannels = 10000;

// A tree whose news folder holds `count` switched-on channels, the first with a 5,000-character
// title.
void WriteLargeTree(const std::string& home, int count) {
    RssChannelStore store;
    ASSERT_TRUE(store.BuildDefaultSkeleton());
    RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
    // Index 0 gets the 5,000-character title and the others "Channel N", so the search pattern
    // below picks out a known range of numbers.
    for (int index = 0; index < count; ++index) {
        std::u16string title =
            index == 0 ? std::u16string(5000, u'W') : u"Channel " + ToUtf16(std::to_string(index));
        auto channel = std::make_unique<RssChannelObject>(
            title, u"http://127.0.0.1:9/" + ToUtf16(std::to_string(index)) + u".xml");
        // Switched on so that the Channel list shows them.
        channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        store.AddChannel(news, std::move(channel));
    }
    ASSERT_TRUE(store.SaveToFile(home + "MyChannels.xml"));
}

bool IsPictureDrawn(const QImage& picture) {
    // A null image, or a centre pixel of 0 (transparent black), counts as not drawn.
    return !picture.isNull() && picture.pixel(picture.width() / 2, picture.height() / 2) != 0;
}

TEST(ProgramBadInputTest, TenThousandChannelsAWildcardSearchAndExtremeWindowSizes) {
    TemporaryHome home;
    WriteLargeTree(home.Path(), kManyChannels);
    auto window = StartProgram(home.Path());
    ASSERT_NE(window, nullptr);
    window->GetHomeList().SetCurrent(0);
    GoTo(*window, kCommandGoChannel);
    ChannelList& channels = window->GetChannelList();
    // The Channel list fills in the background, so the count is read only once that work has
    // ended.
    ASSERT_TRUE(ServeUntil([&channels] { return !channels.HasBackgroundWork(); }));
    EXPECT_EQ(channels.GetItemCount(), kManyChannels);

    // A full search box of wildcards and brackets: the text is cut at 63 characters and the list
    // keeps only the channels it matches.
    window->RunCommand(kCommandSearch);
    // The pattern is 18 characters plus 60 stars, 78 in all; the cut to 63 keeps the whole
    // 18-character prefix and 45 stars, so the match is unchanged.
    const std::string pattern = "*Channel 99[0-9]?*" + std::string(60, '*');
    window->findChild<QLineEdit*>()->setText(QString::fromStdString(pattern));
    EXPECT_EQ(window->GetFrame().GetSearchText().size(), 63u);
    ASSERT_TRUE(ServeUntil([&channels] { return !channels.HasBackgroundWork(); }));
    // "Channel 99" followed by a digit and at least one more character: 9900 to 9999.
    EXPECT_EQ(channels.GetItemCount(), 100);
    window->RunCommand(kCommandClearSearch);
    ASSERT_TRUE(ServeUntil([&channels] { return !channels.HasBackgroundWork(); }));
    EXPECT_EQ(channels.GetItemCount(), kManyChannels);

    // Below the minimum width, far above any usual screen, and a common portrait size.
    for (const QSize size : {QSize(120, 160), QSize(4000, 3000), QSize(480, 640)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ServeUntil([] { return false; }, 0);
        const QImage picture = window->grab().toImage();
        // The soft-key bar's two buttons keep the window at least 160 pixels wide.
        EXPECT_EQ(window->size(), size.expandedTo(window->minimumSizeHint()));
        EXPECT_LE(window->minimumSizeHint().width(), 160);
        // The grab is in device pixels, so its size is the window's size times the device pixel
        // ratio.
        EXPECT_EQ(picture.size(), window->size() * picture.devicePixelRatio());
        EXPECT_TRUE(IsPictureDrawn(picture));
    }
    window->close();
    window.reset();

    // Read back after the window is gone to show that the exit save wrote every channel.
    RssChannelStore saved;
    ASSERT_TRUE(saved.LoadFromFile(home.Path() + "MyChannels.xml"));
    EXPECT_EQ(saved.GetChannels().size(), size_t(kManyChannels));
}

TEST(ProgramBadInputTest, AHomeThatCannotBeWrittenAtExitIsToldAndTheSavedTreeIsKept) {
    TemporaryHome home;
    WriteLargeTree(home.Path(), 3);
    // The file as written before start; the failed exit save must leave it byte for byte.
    const std::string before = ReadWholeFile(home.Path() + "MyChannels.xml").value_or("");
    ASSERT_FALSE(before.empty());
    auto window = StartProgram(home.Path());
    ASSERT_NE(window, nullptr);

    // The home goes away under the running program (a removed disk, a renamed folder).
    const std::string moved = home.Path().substr(0, home.Path().size() - 1) + ".moved/";
    std::filesystem::rename(home.Path(), moved);
    QString told;
    // The box shown at close is modal, so this queued timer runs inside its loop, takes its text
    // and accepts it.
    QTimer::singleShot(0, [&told] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                told = box->text();
                box->accept();
            }
        }
    });
    window->close();
    // Moved back so the file that was there before can be read and compared.
    std::filesystem::rename(moved, home.Path());

    EXPECT_TRUE(told.startsWith(QStringLiteral("The channel list could not be saved: ")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromStdString(home.Path() + "MyChannels.xml"))) << told.toStdString();
    EXPECT_EQ(ReadWholeFile(home.Path() + "MyChannels.xml").value_or(""), before);
}

} // namespace
} // namespace quillan::test
