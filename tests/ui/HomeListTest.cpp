#include "ui/HomeList.h"

#include "FrameFixture.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "ui/MainFrame.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace quillan {
namespace {

// A frame whose Home view is a HomeList over a small tree: news holds a folder with two channels
// (5 and 2 unread) and a channel of its own (1 unread); podcasts hold one channel with nothing
// unread; weather holds one channel with 3 unread.
class HomeListTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        RssTreeNode& news = *store.FindReservedFolder(ReservedFolders::kNews);
        RssTreeNode& local =
            news.AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(u"Local")));
        AddChannel(local, u"Harbour", 5);
        AddChannel(local, u"Council", 2);
        AddChannel(news, u"Wire", 1);
        AddChannel(*store.FindReservedFolder(ReservedFolders::kPodcast), u"Talks", 0);
        AddChannel(*store.FindReservedFolder(ReservedFolders::kWeather), u"Forecast", 3);

        ASSERT_TRUE(frame.Create(&host, nullptr, 240, 320));
        frame.SetActive(true);
        const Size size = frame.GetViewSize();
        ASSERT_TRUE(home.Create(&host, &frame, size.width, size.height));
        for (auto& view : others) {
            ASSERT_TRUE(view.Create(&host, &frame, size.width, size.height));
        }
        home.SetStore(&store, false);
        home.SetCategoryViews(&others[0], &others[1]);
        frame.AddStandardViews(home, others[0], others[1], others[2], others[3]);
        frame.ShowView(MainFrame::kHomeView, false);
    }

    void AddChannel(RssTreeNode& folder, std::u16string title, int32_t unread) {
        RssChannelObject& channel = store.AddChannel(
            folder, std::make_unique<RssChannelObject>(std::move(title), u"http://example.com/f"));
        store.AdjustAncestorCounts(channel, 0, unread);
    }

    int RowMiddle(int row) const {
        return frame.GetHeaderHeight() + row * home.GetRowHeight() + home.GetRowHeight() / 2;
    }

    RssChannelStore store;
    test::FakeHost host;
    MainFrame frame;
    HomeList home{frame};
    std::array<test::StubView, 4> others{test::StubView(Color(0x00FF00)), test::StubView(Color(0xFF0000)),
                                         test::StubView(Color(0x00FFFF)), test::StubView(Color(0xFF00FF))};
};

TEST_F(HomeListTest, ShowsTheThreeCategoriesWithTheirUnreadTotals) {
    struct Row {
        const char16_t* name;
        const char16_t* count;
    };
    const Row expected[] = {{u"News & RSS", u"8"}, {u"Podcasts", u"0"}, {u"Weather", u"3"}};
    ASSERT_EQ(home.GetItemCount(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(home.GetRow(index).GetName(), expected[index].name);
        EXPECT_EQ(home.GetRow(index).GetCountText(), expected[index].count);
        EXPECT_EQ(home.GetItem(index), &home.GetRow(index));
    }
    // Reading a story changes the total and with it the row's look.
    const uint32_t identity = home.GetRow(2).GetIdentity();
    store.AdjustAncestorCounts(*store.GetChannels().back(), 0, -1);
    EXPECT_EQ(home.GetRow(2).GetCountText(), u"2");
    EXPECT_NE(home.GetRow(2).GetIdentity(), identity);
}

TEST_F(HomeListTest, DrawsTheRowsWithTheSelectionAndTheUnreadPills) {
    home.SetCurrent(1);
    frame.Invalidate(false);
    const Canvas& canvas = frame.GetCanvas();
    // The selected row's background is the selection blue, the others white.
    EXPECT_LT(canvas.GetPixel(3, RowMiddle(1)).GetRed(), 150);
    EXPECT_EQ(canvas.GetPixel(3, RowMiddle(0)).GetValue(), 0xFFFFFFu);
    EXPECT_EQ(canvas.GetPixel(3, RowMiddle(2)).GetValue(), 0xFFFFFFu);
    // Each category's round mark in its colour: news orange, podcasts purple, weather blue.
    const int markLeft = 10 + (home.GetRowHeight() - 16) / 6;
    EXPECT_EQ(canvas.GetPixel(markLeft, RowMiddle(0)).GetValue(), 0x1E8CF0u);
    EXPECT_EQ(canvas.GetPixel(markLeft, RowMiddle(1)).GetValue(), 0x8B2793u);
    EXPECT_EQ(canvas.GetPixel(markLeft, RowMiddle(2)).GetValue(), 0xD88A3Cu);
    // The count pills end 10 pixels from the right: red with unread stories, grey without. Their
    // top edge, a pixel below it, has no digit on it.
    const int pillTop = (home.GetRowHeight() - home.GetCountFont().GetHeight() - 4) / 2;
    const int x = 240 - 10 - home.GetCountFont().GetHeight() / 2 - 2;
    EXPECT_EQ(canvas.GetPixel(x, frame.GetHeaderHeight() + pillTop + 1).GetValue(), 0x2925E3u);
    EXPECT_EQ(canvas.GetPixel(x, frame.GetHeaderHeight() + home.GetRowHeight() + pillTop + 1).GetValue(),
              0xA0A0A0u);
    // Below the three rows the list is white.
    EXPECT_EQ(canvas.GetPixel(120, RowMiddle(4)).GetValue(), 0xFFFFFFu);
}

TEST_F(HomeListTest, ChoosingACategoryGoesToTheGuideOrToTheChannels) {
    home.SetCurrent(0);
    EXPECT_TRUE(frame.IsViewAvailable(MainFrame::kGuideView));
    EXPECT_EQ(others[0].category, store.FindReservedFolder(ReservedFolders::kNews));
    EXPECT_EQ(others[1].category, store.FindReservedFolder(ReservedFolders::kNews));
    // "D" chooses in the lists below, not here.
    KeyEvent letter(WM_CHAR, u'D');
    EXPECT_FALSE(frame.OnChar(letter));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kHomeView);
    KeyEvent enter(WM_KEYUP, key_code::kEnter);
    EXPECT_TRUE(frame.OnKeyUp(enter));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kGuideView);

    // The weather folder holds only a channel: the Guide has nothing more to show for it.
    frame.ShowView(MainFrame::kHomeView, false);
    for (int step = 0; step < 2; ++step) {
        KeyEvent down(WM_KEYDOWN, key_code::kDown);
        frame.OnKeyDown(down);
        KeyEvent up(WM_KEYUP, key_code::kDown);
        frame.OnKeyUp(up);
    }
    ASSERT_EQ(home.GetCurrent(), 2);
    EXPECT_FALSE(frame.IsViewAvailable(MainFrame::kGuideView));
    EXPECT_EQ(others[1].category, store.FindReservedFolder(ReservedFolders::kWeather));
    EXPECT_EQ(others[0].category, store.FindReservedFolder(ReservedFolders::kNews));
    KeyEvent five(WM_KEYUP, key_code::Pad(5));
    EXPECT_TRUE(frame.OnKeyUp(five));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kChannelView);
    EXPECT_TRUE(frame.IsBackShown());
    EXPECT_TRUE(frame.GoBack(false));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kHomeView);

    // A folder added to the weather category gives the Guide something to show.
    store.FindReservedFolder(ReservedFolders::kWeather)
        ->AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(u"Coast")));
    home.RefreshCategories(true);
    EXPECT_TRUE(frame.IsViewAvailable(MainFrame::kGuideView));
    EXPECT_EQ(others[0].category, store.FindReservedFolder(ReservedFolders::kWeather));
}

TEST_F(HomeListTest, ADoubleTapOnARowChoosesIt) {
    PointerEvent tap(WM_LBUTTONDBLCLK, Point{100, RowMiddle(0)});
    EXPECT_TRUE(frame.OnDoubleTap(tap));
    EXPECT_EQ(home.GetCurrent(), 0);
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kGuideView);
    // Below the rows nothing is chosen.
    frame.ShowView(MainFrame::kHomeView, false);
    PointerEvent below(WM_LBUTTONDBLCLK, Point{100, RowMiddle(5)});
    EXPECT_FALSE(frame.OnDoubleTap(below));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kHomeView);
}

// Renders the Home view in a frame for a look at it; the picture goes to the file named by
// QUILLAN_UI_SCREENSHOT when that is set.
TEST_F(HomeListTest, TheHomeViewRendersTitleAndRowsInTheFrame) {
    frame.Resize(480, 640, false);
    home.SetCurrent(0);
    frame.SetViewBadge(MainFrame::kHomeView, 11, false);
    frame.SetRefreshProgress(4, 10);
    frame.Invalidate(false);
    const Canvas& canvas = frame.GetCanvas();
    // The title is drawn in white in the middle of the header, over the dark gradient.
    int light = 0;
    for (int x = 200; x < 280; ++x) {
        for (int y = 0; y < frame.GetHeaderHeight(); ++y) {
            light += canvas.GetPixel(x, y).GetBlue() > 0xC0 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 10);
    if (const char* path = std::getenv("QUILLAN_UI_SCREENSHOT")) {
        QImage picture(480, 640, QImage::Format_RGB32);
        for (int y = 0; y < 640; ++y) {
            for (int x = 0; x < 480; ++x) {
                picture.setPixel(x, y, canvas.GetPixel(x, y).ToPixel());
            }
        }
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path), "PNG"));
    }
}

} // namespace
} // namespace quillan
