/*
 * Checks ChannelList against a real RssChannelStore, a FakeHost, and RecordingHost standing in for
 * the program. Rows are built off the window thread; the tests wait for each build with
 * WaitForRows, which then ticks the list once. The tests cover sorting and detail lines per
 * display mode, search filtering, cancelling a superseded build, and scrolling 2000 rows. They
 * also cover activation by pen and keys, the refresh, mark-read and unsubscribe commands, per-row
 * redraws when a channel's state changes, title shortening, and favicons from ImageCache.
 */
#include "ui/ChannelList.h"

#include "FakeHost.h"
#include "config/HeadlineText.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "support/TemporaryDirectory.h"
#include "ui/ChannelListHost.h"
#include "ui/ImageCache.h"

#include <QImage>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace quillan {
namespace {

using Mode = ChannelDisplayMode;

// Records what the list asked of the program; unsubscribing switches the channel off as the
// controller does.
class RecordingHost : public ChannelListHost {
public:
    void RefreshNode(RssTreeNode& node) override { refreshedNodes.push_back(&node); }
    void RefreshChannels(std::span<RssChannelObject* const> channels) override {
        refreshedChannels.assign(channels.begin(), channels.end());
    }
    void Unsubscribe(RssChannelObject& channel) override {
        // Clears kSwitchedOn so the channel drops out of later builds, as the unsubscribe test
        // relies on.
        channel.SetFlags(channel.GetFlags() & ~ObjectFlags::kSwitchedOn);
        unsubscribed.push_back(&channel);
    }
    void MarkAllRead(RssChannelObject& channel) override { channel.MarkAllRead(); }
    void PostCommand(uint32_t command) override { commands.push_back(command); }
    void ShowHeadlines() override { ++headlinesShown; }
    void LeaveChannelView() override { ++left; }
    // Drives GetEmptyText: the list says "No matches!" rather than "No items!" while this is true.
    bool IsSearchOpen() const override { return searchOpen; }

    std::vector<RssTreeNode*> refreshedNodes;
    std::vector<RssChannelObject*> refreshedChannels;
    std::vector<RssChannelObject*> unsubscribed;
    std::vector<uint32_t> commands;
    int headlinesShown = 0;
    int left = 0;
    bool searchOpen = false;
};

// Lets the builder finish; the limit only keeps a broken build from hanging the test run.
void WaitForRows(ChannelList& list) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (list.HasBackgroundWork() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(list.HasBackgroundWork());
    // One tick after the build ends; the tests read rows only after it.
    list.Tick();
}

// News holds a folder "Local" with Harbour (5 unread, fetched at 300, 2 stories read) and Council
// (2, 100, 9) and a channel Wire of its own (1, 200, 0), plus Old, which is switched off; the
// podcasts hold Talks.
class ChannelListTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        news = store.FindReservedFolder(ReservedFolders::kNews);
        RssTreeNode& local =
            news->AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(u"Local")));
        AddChannel(local, u"Harbour", 5, 300, 2);
        AddChannel(local, u"council", 2, 100, 9);
        AddChannel(*news, u"Wire", 1, 200, 0);
        AddChannel(*news, u"Old", 4, 400, 4).SetFlags(0);
        AddChannel(*store.FindReservedFolder(ReservedFolders::kPodcast), u"Talks", 0, 0, 0);
        ASSERT_TRUE(list.Create(&host, nullptr, 240, 300));
        list.SetActive(true);
    }

    RssChannelObject& AddChannel(RssTreeNode& folder, std::u16string title, uint32_t unread, uint32_t fetched,
                                 uint64_t read) {
        auto channel = std::make_unique<RssChannelObject>(title, u"http://example.com/f", title + u" news");
        channel->SetFlags(ObjectFlags::kSwitchedOn);
        channel->SetUnread(unread);
        channel->SetFetchTime(Timestamp(fetched));
        // The read count is stored through SetFavCount; it sets kMostRead's order and its "N read"
        // detail.
        channel->SetFavCount(read);
        return store.AddChannel(folder, std::move(channel));
    }

    std::vector<std::u16string> Titles() const {
        std::vector<std::u16string> titles;
        for (int index = 0; index < list.GetItemCount(); ++index) {
            titles.push_back(list.GetRow(index).GetChannel()->GetName());
        }
        return titles;
    }

    // Y at the middle of the given row; for example, row 1 is at 1.5 row heights.
    int RowMiddle(int row) const { return row * list.GetRowHeight() + list.GetRowHeight() / 2; }

    RssChannelStore store;
    RssTreeNode* news = nullptr;
    // list is declared last, so it is constructed after program and the store it reads, and
    // destroyed before them.
    test::FakeHost host;
    RecordingHost program;
    ChannelList list{&program};
};

TEST_F(ChannelListTest, EachDisplayModeListsTheSwitchedOnChannelsInItsOrder) {
    struct Case {
        uint32_t command;
        Mode mode;
        bool descending;
        std::vector<std::u16string> titles;
        std::u16string firstDetail;
    };
    const Case cases[] = {
        {32864, Mode::kTitles, false, {u"council", u"Harbour", u"Wire"}, u""},
        {32864, Mode::kTitles, true, {u"Wire", u"Harbour", u"council"}, u""},
        {32866, Mode::kTitlesAndDescriptions, false, {u"council", u"Harbour", u"Wire"}, u"council news"},
        {32865, Mode::kUnreadCounts, false, {u"Harbour", u"council", u"Wire"}, u""},
        {32867, Mode::kLastUpdate, false, {u"Harbour", u"Wire", u"council"}, FormatStoryDate(Timestamp(300))},
        {32868, Mode::kMostRead, false, {u"council", u"Harbour", u"Wire"}, u"9 read"},
        {32868, Mode::kMostRead, true, {u"Wire", u"Harbour", u"council"}, u"0 read"},
    };
    list.ShowCategory(news);
    WaitForRows(list);
    // Height of a row without a detail line, taken in the default title mode.
    const int oneLine = list.GetRowHeight();
    list.SetCurrent(2);
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.mode) * 2 + test.descending);
        ASSERT_TRUE(list.HandleCommand(test.command));
        // An empty search text with the case's direction; the command already picked the mode.
        list.SetQuery(u"", test.descending, 0);
        WaitForRows(list);
        EXPECT_EQ(list.GetDisplayMode(), test.mode);
        EXPECT_EQ(Titles(), test.titles);
        EXPECT_EQ(list.GetRow(0).GetDetailText(), test.firstDetail);
        EXPECT_EQ(list.GetRowHeight() > oneLine, list.HasDetailLine());
        // The selected channel stays selected through every rebuild.
        EXPECT_EQ(list.GetSelectedChannel()->GetName(), u"Wire");
    }
    // An id the list does not take returns false.
    EXPECT_FALSE(list.HandleCommand(32774));
}

TEST_F(ChannelListTest, TheSearchTextFiltersTitlesAndDescriptions) {
    list.ShowCategory(news);
    list.SetQuery(u"HAR", false, 0);
    WaitForRows(list);
    // "HAR" matches Harbour ignoring case; no other title or description contains it.
    EXPECT_EQ(Titles(), std::vector<std::u16string>{u"Harbour"});
    list.SetQuery(u"nothing like it", false, 0);
    WaitForRows(list);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetEmptyText(), u"No items!");
    program.searchOpen = true;
    EXPECT_EQ(list.GetEmptyText(), u"No matches!");
}

TEST_F(ChannelListTest, TheBuilderWorksOffTheWindowThreadAndANewQueryCancelsTheBuildUnderWay) {
    std::promise<void> firstStarted;
    std::promise<void> releaseFirst;
    std::promise<void> releaseSecond;
    std::promise<void> secondStarted;
    std::shared_future<void> first = releaseFirst.get_future().share();
    std::shared_future<void> second = releaseSecond.get_future().share();
    std::vector<std::thread::id> builders;
    // Runs on the builder thread at the start of each build. The promises hold the first build
    // until a second query is made, and hold the second until the test has checked the cancelled
    // one.
    list.SetBuildObserver([&] {
        builders.push_back(std::this_thread::get_id());
        if (builders.size() == 1) {
            firstStarted.set_value();
            first.wait();
        } else {
            secondStarted.set_value();
            second.wait();
        }
    });
    list.ShowCategory(news);
    firstStarted.get_future().wait();
    // The window thread goes on while the worker holds the build: the list is busy, shows no rows,
    // and its tick does not ask for the fast timer.
    EXPECT_TRUE(list.IsBusy());
    EXPECT_FALSE(list.Tick());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_FALSE(list.CanChangeDisplayMode());

    // A new query while the first build is held; releasing the first then lets it end cancelled
    // and the second start.
    list.SetQuery(u"Wire", false, 0);
    releaseFirst.set_value();
    secondStarted.get_future().wait();
    // The first build ended cancelled: nothing of it reaches the list.
    EXPECT_FALSE(list.ApplyFinishedBuild());
    EXPECT_EQ(list.GetItemCount(), 0);
    releaseSecond.set_value();
    WaitForRows(list);

    EXPECT_EQ(Titles(), std::vector<std::u16string>{u"Wire"});
    EXPECT_FALSE(list.IsBusy());
    ASSERT_EQ(builders.size(), 2u);
    EXPECT_NE(builders[0], std::this_thread::get_id());
    // Both builds ran on the same worker thread, not the test's.
    EXPECT_EQ(builders[1], builders[0]);
}

TEST(ChannelRowBuilderTest, ACancelledBuildYieldsNoRows) {
    std::vector<ChannelEntry> entries(10);
    int asked = 0;
    // The cancel check returns true from its second call on, so the build stops and yields
    // nothing. Never cancelled, a default query keeps all 10 entries.
    EXPECT_FALSE(BuildChannelRows(entries, ChannelQuery{}, [&asked] { return ++asked > 1; }).has_value());
    EXPECT_EQ(BuildChannelRows(entries, ChannelQuery{}, [] { return false; })->size(), 10u);
}

TEST_F(ChannelListTest, TwoThousandChannelsBuildAndScroll) {
    RssTreeNode& many = news->AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(u"Many")));
    for (int number = 0; number < 2000; ++number) {
        // Numbers 10000 to 11999 all have five digits, so title order matches numeric order and
        // the last row is Channel 11999.
        std::string digits = std::to_string(10000 + number);
        AddChannel(many, u"Channel " + std::u16string(digits.begin(), digits.end()), uint32_t(number % 7), 0,
                   0);
    }
    list.ShowCategory(&many);
    WaitForRows(list);
    ASSERT_EQ(list.GetItemCount(), 2000);
    EXPECT_EQ(list.GetRow(1999).GetChannel()->GetName(), u"Channel 11999");
    EXPECT_TRUE(list.GetScrollBar().IsVisible());

    KeyEvent pageDown(WM_KEYDOWN, key_code::kPageDown);
    list.OnKeyDown(pageDown);
    const int visible = list.GetVisibleRowCount();
    // Page Down from row 0 lands on the last visible row, visible - 1.
    EXPECT_EQ(list.GetCurrent(), visible - 1);
    KeyEvent end(WM_KEYDOWN, key_code::kEnd);
    list.OnKeyDown(end);
    EXPECT_EQ(list.GetCurrent(), 1999);
    // End selects row 1999 and scrolls so it is the bottom visible row: top = 2000 - visible.
    EXPECT_EQ(list.GetTop(), 2000 - visible);
    // The long jump is not animated; a step back by a row slides and ends.
    list.SetTop(list.GetTop() - 1);
    EXPECT_TRUE(list.IsScrolling());
    for (int tick = 0; tick < 20 && list.IsScrolling(); ++tick) {
        // Each tick of a sliding scroll returns true, asking for the fast timer; 20 ticks bound
        // the wait.
        EXPECT_TRUE(list.Tick());
    }
    EXPECT_FALSE(list.IsScrolling());
    EXPECT_EQ(list.GetScrollBar().GetPosition(), 2000 - visible - 1);
}

TEST_F(ChannelListTest, APenDownSelectsAndTheActivationsFollowTheChannelsState) {
    struct Case {
        uint32_t flags;
        int headlines;
        std::vector<uint32_t> commands;
    };
    // Each case gives the result expected from each of three activations. A plain channel shows
    // its headlines, and a kNotCounted one posts 32776, the id the refresh test passes to
    // HandleCommand. A queued or fetching channel does nothing.
    const Case cases[] = {
        {0, 1, {}},
        {ObjectFlags::kNotCounted, 0, {32776}},
        {ObjectFlags::kQueued, 0, {}},
        {ObjectFlags::kFetching, 0, {}},
    };
    list.ShowCategory(news);
    WaitForRows(list);
    // Row 1 in title order is Harbour.
    PointerEvent tap(WM_LBUTTONDOWN, Point{60, RowMiddle(1)});
    list.OnPenDown(tap);
    EXPECT_TRUE(tap.IsHandled());
    ASSERT_EQ(list.GetCurrent(), 1);
    EXPECT_TRUE(list.IsSelected(1));
    RssChannelObject& harbour = *list.GetSelectedChannel();
    EXPECT_TRUE(harbour.HasFlag(ObjectFlags::kChannelListSelection));

    for (const Case& test : cases) {
        SCOPED_TRACE(test.flags);
        // Keeps kSwitchedOn and the selection flag while adding the case's state flag.
        harbour.SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kChannelListSelection | test.flags);
        KeyEvent enter(WM_KEYUP, key_code::kEnter);
        KeyEvent letter(WM_CHAR, u'd');
        PointerEvent doubleTap(WM_LBUTTONDBLCLK, Point{60, RowMiddle(1)});
        // Fresh records for each case.
        program = RecordingHost{};
        // Enter on key up, the character 'd' and a double tap each activate the selected row once.
        list.OnKeyUp(enter);
        list.OnChar(letter);
        list.OnDoubleTap(doubleTap);
        EXPECT_EQ(program.headlinesShown, 3 * test.headlines);
        std::vector<uint32_t> expected;
        for (int activation = 0; activation < 3; ++activation) {
            expected.insert(expected.end(), test.commands.begin(), test.commands.end());
        }
        EXPECT_EQ(program.commands, expected);
        // Activation does not move the selection.
        EXPECT_EQ(list.GetCurrent(), 1);
    }
}

TEST_F(ChannelListTest, TheRefreshCommandsHandTheSelectionOrTheWholeListToTheHost) {
    list.ShowCategory(news);
    WaitForRows(list);
    list.SetCurrent(2);
    // 32776 hands the selected node, Wire, to RefreshNode; 32889 hands all three listed channels
    // to RefreshChannels.
    ASSERT_TRUE(list.HandleCommand(32776));
    ASSERT_EQ(program.refreshedNodes.size(), 1u);
    EXPECT_EQ(program.refreshedNodes[0]->AsChannel()->GetName(), u"Wire");
    ASSERT_TRUE(list.HandleCommand(32889));
    EXPECT_EQ(program.refreshedChannels.size(), 3u);
}

TEST_F(ChannelListTest, MarkingTheSelectedChannelReadDrawsItsCountAnew) {
    list.ShowCategory(news);
    WaitForRows(list);
    list.SetCurrent(1);
    const uint32_t identity = list.GetRow(1).GetIdentity();
    // The unread badge's fill (red 0xE3) is in the row before and gone after.
    auto hasUnreadBadge = [&] {
        for (int x = list.GetWidth() / 2; x < list.GetWidth(); ++x) {
            const Color pixel = list.GetCanvas().GetPixel(x, RowMiddle(1));
            if (pixel.GetRed() == 0xE3 && pixel.GetGreen() == 0x25) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasUnreadBadge());
    ASSERT_TRUE(list.HandleCommand(32812));
    EXPECT_EQ(list.GetSelectedChannel()->GetUnread(), 0u);
    // The row's identity changes with its unread count, and the redrawn row has no badge.
    EXPECT_NE(list.GetRow(1).GetIdentity(), identity);
    EXPECT_FALSE(hasUnreadBadge());
}

TEST_F(ChannelListTest, UnsubscribingDropsTheRowAndAnEmptiedListLeavesTheView) {
    list.ShowCategory(news);
    WaitForRows(list);
    list.SetCurrent(1);
    ASSERT_TRUE(list.CanUnsubscribe());
    RssChannelObject* harbour = list.GetSelectedChannel();
    ASSERT_TRUE(list.HandleCommand(32811));
    // 32811 unsubscribes the selected Harbour through the host, which clears its kSwitchedOn.
    ASSERT_EQ(program.unsubscribed, std::vector<RssChannelObject*>{harbour});
    EXPECT_FALSE(harbour->HasFlag(ObjectFlags::kChannelListSelection));
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"council", u"Wire"}));
    // The row drops out at once, and current stays at index 1, which is now Wire.
    EXPECT_EQ(list.GetCurrent(), 1);
    EXPECT_EQ(program.left, 0);
    // A rebuild does not bring it back.
    list.Rebuild();
    WaitForRows(list);
    EXPECT_EQ(Titles(), (std::vector<std::u16string>{u"council", u"Wire"}));
    EXPECT_EQ(list.GetSelectedChannel()->GetName(), u"Wire");

    // Two more unsubscribes empty the list, and only then does the list call LeaveChannelView,
    // once.
    list.HandleCommand(32811);
    list.HandleCommand(32811);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(program.left, 1);
    EXPECT_FALSE(list.CanUnsubscribe());
}

TEST_F(ChannelListTest, AFetchingChannelsRowDrawsAnewWithItsMark) {
    list.ShowCategory(news);
    WaitForRows(list);
    list.SetCurrent(2);
    // The const_cast lets the test change the channel behind row 0, which is council in title
    // order.
    RssChannelObject& council = *const_cast<RssChannelObject*>(list.GetRow(0).GetChannel());
    const uint32_t identity = list.GetRow(0).GetIdentity();
    const int y = RowMiddle(0);
    // The fetching mark's colour as the test identifies it; no row shows it before the flag is
    // set.
    auto isOrange = [](Color color) { return color.GetRed() == 0x3C && color.GetBlue() == 0xD8; };
    auto countMarked = [&] {
        int marked = 0;
        for (int x = 0; x < list.GetWidth(); ++x) {
            marked += isOrange(list.GetCanvas().GetPixel(x, y)) ? 1 : 0;
        }
        return marked;
    };
    EXPECT_EQ(countMarked(), 0);
    council.SetFlags(council.GetFlags() | ObjectFlags::kFetching);
    // Setting kFetching on the channel shows in the row's state and identity at once, before any
    // refresh.
    EXPECT_EQ(list.GetRow(0).GetState(), ChannelRow::State::kFetching);
    EXPECT_NE(list.GetRow(0).GetIdentity(), identity);
    // Redrawing the changed row paints more than four pixels of the fetching mark's colour on its
    // middle line.
    list.RefreshStates(true);
    EXPECT_GT(countMarked(), 4);
}

// Renders one channel titled `title` with one unread story as the only row of a list.
class SingleRow {
public:
    // Builds the same kind of store as the fixture but with one channel in a 240 x 120 list, so
    // two instances can be compared pixel by pixel.
    explicit SingleRow(std::u16string title) {
        store.BuildDefaultSkeleton();
        folder = store.FindReservedFolder(ReservedFolders::kNews);
        auto channel = std::make_unique<RssChannelObject>(std::move(title), u"http://example.com/f");
        channel->SetFlags(ObjectFlags::kSwitchedOn);
        channel->SetUnread(1);
        store.AddChannel(*folder, std::move(channel));
        list.Create(&host, nullptr, 240, 120);
        list.ShowCategory(folder);
        WaitForRows(list);
    }

    RssChannelStore store;
    RssTreeNode* folder = nullptr;
    test::FakeHost host;
    ChannelList list;
};

TEST(ChannelRowTest, AFiveThousandCharacterTitleIsShortenedAndLeavesTheCountInPlace) {
    SingleRow longTitle(std::u16string(5000, u'W'));
    SingleRow shortTitle(u"W");
    ASSERT_EQ(longTitle.list.GetItemCount(), 1);
    const Canvas& longCanvas = longTitle.list.GetCanvas();
    const Canvas& shortCanvas = shortTitle.list.GetCanvas();
    const int rowHeight = longTitle.list.GetRowHeight();
    // The unread count's badge (red 0xE3 in its fill) is found in the short row at its left edge.
    const int y = rowHeight / 2;
    int badgeLeft = -1;
    for (int x = 0; x < 240 && badgeLeft < 0; ++x) {
        const Color pixel = shortCanvas.GetPixel(x, y);
        if (pixel.GetRed() == 0xE3 && pixel.GetGreen() == 0x25) {
            badgeLeft = x;
        }
    }
    // The badge starts in the right half of the 240-pixel row.
    ASSERT_GT(badgeLeft, 120);
    // The long title differs from the short one only left of the badge, and it does draw there.
    int rightmostDifference = -1;
    for (int row = 0; row < rowHeight; ++row) {
        for (int x = 0; x < 240; ++x) {
            if (longCanvas.GetPixel(x, row) != shortCanvas.GetPixel(x, row)) {
                rightmostDifference = std::max(rightmostDifference, x);
            }
        }
    }
    // The long title draws past half the badge's left edge yet stops short of it, so shortening
    // kept the badge where the short row has it.
    EXPECT_GT(rightmostDifference, badgeLeft / 2);
    EXPECT_LT(rightmostDifference, badgeLeft);
    // Below the row the list shows its background: the title did not run into a second line.
    EXPECT_EQ(longCanvas.GetPixel(60, rowHeight + 4), shortCanvas.GetPixel(60, rowHeight + 4));
}

TEST_F(ChannelListTest, TheFaviconComesFromTheImageCacheAndTheRowDrawsAgainWhenItArrives) {
    std::vector<std::string> paths;
    // The loader records each path and answers icon requests with a 16 x 16 red picture; other
    // requests get nullptr.
    ImageCache images([&paths](const std::string& path, bool icon) {
        paths.push_back(path);
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(QColor(255, 0, 0));
        auto image = std::make_shared<CachedImage>();
        return icon && image->icon.AttachPicture("favicon", red, 0) ? image : nullptr;
    });
    test::TemporaryDirectory directory;
    ASSERT_TRUE(images.Start(directory.Path()));
    list.SetImageCache(&images);
    list.ShowCategory(store.FindReservedFolder(ReservedFolders::kPodcast));
    WaitForRows(list);
    RssChannelObject& talks = *const_cast<RssChannelObject*>(list.GetRow(0).GetChannel());
    talks.SetId(7);
    // With id 7 the row's favicon key becomes 00007/fav.ico, the key polled below.
    list.RefreshStates(true);
    const Point icon{ChannelRow::kMargin + ChannelRow::kIconSize / 2, RowMiddle(0)};
    auto isRed = [](Color color) {
        return color.GetRed() > 200 && color.GetGreen() < 60 && color.GetBlue() < 60;
    };
    // Until the loader has it, the row shows the cache's default icon.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits up to 30 seconds for the cache to hold something other than its default image under
    // that key.
    while (images.Lookup(u"00007/fav.ico") == images.GetDefaultImage() &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(images.IsChanged());
    // The tick draws the changed row with the red icon; RowMiddle(1) lies below the only row and
    // stays free of red.
    list.Tick();
    EXPECT_TRUE(isRed(list.GetCanvas().GetPixel(icon)));
    EXPECT_FALSE(isRed(list.GetCanvas().GetPixel(icon.x, RowMiddle(1))));
    // The loader ran once for the key.
    ASSERT_EQ(paths.size(), 1u);
    images.Stop();
}

TEST(ChannelRowTest, FaviconKeysNameTheChannelsDirectory) {
    // Ids are padded with zeros to five digits; 16384 already has five.
    EXPECT_EQ(ImageCache::GetFaviconKey(1), u"00001/fav.ico");
    EXPECT_EQ(ImageCache::GetFaviconKey(16384), u"16384/fav.ico");
}

} // namespace
} // namespace quillan
