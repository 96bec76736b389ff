/*
 * Drives GuideList, the tree of one category's folders and channels, through a fixture that builds
 * a small news tree in an RssChannelStore and shows it in a 240 by 320 list. Tests change the tree
 * in two ways: through the store followed by RebuildRows or SetExpanded, or through the list's own
 * AddFolder, AddChannel and DeleteSelected. They then check the visible rows, the selection, the
 * flags the list writes into the tree's objects, what the listener is told, and pixels on the
 * list's canvas. Keys, pen taps and wheel turns go straight to the list's handlers, except in one
 * test that sends a real Qt wheel event through a WidgetWindow.
 */
#include "ui/GuideList.h"

#include "FakeHost.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "support/TemporaryDirectory.h"
#include "ui/GuideListListener.h"
#include "ui/ImageCache.h"
#include "ui/WidgetWindow.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillan {
namespace {

// Records what choosing a channel asked for.
class RecordingListener : public GuideListListener {
public:
    // Stores the node of each channel the list asks to open or refresh, in call order, so tests
    // can check both how many calls came and which nodes they named.
    void OnOpenChannel(RssTreeNode& channel) override { opened.push_back(&channel); }
    void OnRefreshChannel(RssTreeNode& channel) override { refreshed.push_back(&channel); }

    std::vector<RssTreeNode*> opened;
    std::vector<RssTreeNode*> refreshed;
};

// A Guide over the news category of a small tree:
//   Local (Harbour 5, Council 2), World (Europe (Paris 4), Tokyo 0), Wire 1
class GuideListTest : public testing::Test {
protected:
    // The store, listener and category are all given before Create, and the tests then read rows
    // with no further rebuild; channels go through the store so that its channel list holds all
    // five.
    void SetUp() override {
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        news = store.FindReservedFolder(ReservedFolders::kNews);
        RssTreeNode& local = AddFolder(*news, u"Local");
        AddChannel(local, u"Harbour", 5);
        AddChannel(local, u"Council", 2);
        RssTreeNode& world = AddFolder(*news, u"World");
        AddChannel(AddFolder(world, u"Europe"), u"Paris", 4);
        AddChannel(world, u"Tokyo", 0);
        AddChannel(*news, u"Wire", 1);

        list.SetStore(&store);
        list.SetListener(&listener);
        list.ShowCategory(news);
        ASSERT_TRUE(list.Create(&host, nullptr, 240, 320));
        list.SetActive(true);
    }

    // Wraps a plain named object in a new node and returns the node now owned by the parent, so
    // calls can nest as they do in SetUp.
    static RssTreeNode& AddFolder(RssTreeNode& parent, std::u16string name) {
        return parent.AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(std::move(name))));
    }

    // Flags default to switched on, which the unread counts rely on; a flags value of zero makes a
    // switched-off channel.
    RssChannelObject& AddChannel(RssTreeNode& folder, std::u16string title, uint32_t unread,
                                 uint32_t flags = ObjectFlags::kSwitchedOn) {
        auto channel = std::make_unique<RssChannelObject>(std::move(title), u"http://127.0.0.1/feed");
        channel->SetFlags(flags);
        channel->SetUnread(unread);
        return store.AddChannel(folder, std::move(channel));
    }

    // The names of the rows as shown, top to bottom; the children of closed folders are absent.
    std::vector<std::u16string> RowNames() const {
        std::vector<std::u16string> names;
        for (int index = 0; index < list.GetItemCount(); ++index) {
            names.push_back(list.GetRow(index).GetName());
        }
        return names;
    }

    // Passing true opens a folder and never toggles it, so calling this twice changes nothing; the
    // count is read again on each pass, so folders revealed during the pass are opened too.
    void ExpandAll() {
        for (int index = 0; index < list.GetItemCount(); ++index) {
            if (list.GetRow(index).IsFolder()) {
                list.SetExpanded(list.GetRow(index).GetNode(), true);
            }
        }
    }

    // Sends both halves of the key, so the key works whichever half the list acts on.
    void PressKey(uint32_t key) {
        KeyEvent down(WM_KEYDOWN, key);
        list.OnKeyDown(down);
        KeyEvent up(WM_KEYUP, key);
        list.OnKeyUp(up);
    }

    // The vertical middle of a row at horizontal position x; x = 120 lands on the name, clear of
    // the expand box.
    Point RowPoint(int index, int x) const {
        return Point{x, list.ComputeRowRect(index).top + list.GetRowHeight() / 2};
    }

    // The nodes of the category that carry the flag.
    std::vector<RssTreeNode*> NodesWithFlag(uint32_t flag) {
        // Walks the store's tree below news whether or not its folders are open in the list, so a
        // flag left on a hidden node still shows up.
        std::vector<RssTreeNode*> found;
        WalkTree<RssTreeNode>(*news, [&](RssTreeNode& node, size_t) {
            if (node.GetObject().HasFlag(flag)) {
                found.push_back(&node);
            }
            return true;
        });
        return found;
    }

    void SettleScrolling() {
        // Capped at 1000 ticks, so a scroll that never settles fails the checks that follow
        // instead of hanging.
        for (int tick = 0; tick < 1000 && list.IsScrolling(); ++tick) {
            list.Tick();
        }
    }

    RssChannelStore store;
    RssTreeNode* news = nullptr;
    test::FakeHost host;
    RecordingListener listener;
    // Declared last, so it is destroyed before the store and the listener it points to.
    GuideList list;
};

TEST_F(GuideListTest, ShowsTheTreeInOrderWithIndentsAndUnreadCounts) {
    struct Row {
        const char16_t* name;
        int depth;
        bool folder;
        const char16_t* count;
    };
    // Closed at first: the category's own entries.
    const std::vector<std::u16string> closed = {u"Local", u"World", u"Wire"};
    // Only the category's direct children show until a folder is opened.
    EXPECT_EQ(RowNames(), closed);
    ExpandAll();
    ExpandAll();
    // A folder's count sums its channels' unread: Local 5 + 2 = 7, World 4 + 0 = 4 by way of
    // Europe; Tokyo's zero shows as an empty text, not as 0.
    const Row expected[] = {{u"Local", 0, true, u"7"},    {u"Harbour", 1, false, u"5"},
                            {u"Council", 1, false, u"2"}, {u"World", 0, true, u"4"},
                            {u"Europe", 1, true, u"4"},   {u"Paris", 2, false, u"4"},
                            {u"Tokyo", 1, false, u""},    {u"Wire", 0, false, u"1"}};
    ASSERT_EQ(list.GetItemCount(), int(std::size(expected)));
    for (int index = 0; index < list.GetItemCount(); ++index) {
        SCOPED_TRACE(index);
        const GuideRow& row = list.GetRow(index);
        EXPECT_EQ(row.GetName(), expected[index].name);
        EXPECT_EQ(row.GetDepth(), expected[index].depth);
        EXPECT_EQ(row.IsFolder(), expected[index].folder);
        EXPECT_EQ(row.GetCountText(), expected[index].count);
        // GetItem and GetRow return the same row object.
        EXPECT_EQ(list.GetItem(index), &row);
    }
    // A deeper row's box stands further right.
    EXPECT_GT(list.GetExpandBoxRect(4).left, list.GetExpandBoxRect(3).left);
    // A channel row, Harbour here, has no expand box at all.
    EXPECT_TRUE(list.GetExpandBoxRect(1).IsEmpty());
}

TEST_F(GuideListTest, SwitchedOffAndEmptyChannelsShowNoCountAndReadingChangesTheLook) {
    RssTreeNode& local = list.GetRow(0).GetNode();
    // With flags of zero the channel is switched off, and its three unread stay hidden.
    AddChannel(local, u"Off", 3, 0);
    AddChannel(local, u"Empty", 6, ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    list.SetExpanded(local, true);
    ASSERT_EQ(list.GetRow(3).GetName(), u"Off");
    // Neither the switched-off channel nor the not-counted one shows a count, and Local still
    // totals 7, so neither adds to its folder.
    EXPECT_EQ(list.GetRow(3).GetCountText(), u"");
    EXPECT_EQ(list.GetRow(4).GetCountText(), u"");
    EXPECT_EQ(list.GetRow(0).GetCountText(), u"7");

    // The identities are taken before the read, to show that rows whose count changes also change
    // identity.
    const uint32_t folderLook = list.GetRow(0).GetIdentity();
    const uint32_t channelLook = list.GetRow(1).GetIdentity();
    RssChannelObject& harbour = *list.GetRow(1).GetNode().AsChannel();
    harbour.SetItemCount(5);
    harbour.MarkItemRead(0);
    // After one of Harbour's five items is read and -1 is passed up to its ancestors, Harbour
    // shows 4 and Local 7 - 1 = 6.
    store.AdjustAncestorCounts(harbour, 0, -1);
    EXPECT_EQ(list.GetRow(1).GetCountText(), u"4");
    EXPECT_EQ(list.GetRow(0).GetCountText(), u"6");
    EXPECT_NE(list.GetRow(1).GetIdentity(), channelLook);
    EXPECT_NE(list.GetRow(0).GetIdentity(), folderLook);
}

TEST_F(GuideListTest, ActivationKeysOpenAndCloseTheSelectedFolder) {
    struct Step {
        uint32_t message;
        uint32_t key;
        int rowsAfter;
    };
    // Local's two channels come and go; the selection stays on the folder.
    const Step steps[] = {{WM_KEYUP, key_code::kEnter, 5},
                          {WM_KEYUP, key_code::Digit(5), 3},
                          {WM_KEYUP, key_code::Pad(5), 5},
                          {WM_CHAR, u'd', 3},
                          {WM_CHAR, u'D', 5},
                          {WM_KEYUP, key_code::Digit(4), 5},
                          {WM_CHAR, u'x', 5}};
    ASSERT_EQ(list.GetCurrent(), 0);
    // Enter and the digit keys arrive as key-up, letters as characters: Enter, a 5 from either row
    // of keys, and d in either case each toggle Local, while 4 and x change nothing.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        KeyEvent event(step.message, step.key);
        if (step.message == WM_CHAR) {
            list.OnChar(event);
        } else {
            list.OnKeyUp(event);
        }
        // Local has two channels, so the row count flips between 3 and 5.
        EXPECT_EQ(list.GetItemCount(), step.rowsAfter);
        EXPECT_EQ(list.GetCurrent(), 0);
    }
}

TEST_F(GuideListTest, TappingTheExpandBoxOpensAndClosesAFolderAndTappingTheNameOnlySelects) {
    // World's name: selected, still closed.
    PointerEvent onName(WM_LBUTTONDOWN, RowPoint(1, 120), 1);
    list.OnPenDown(onName);
    // The tap is marked handled on the event itself.
    EXPECT_TRUE(onName.IsHandled());
    EXPECT_EQ(list.GetCurrent(), 1);
    EXPECT_EQ(list.GetItemCount(), 3);

    const Rect box = list.GetExpandBoxRect(1);
    // Four pixels in from the box's corner is inside the box; the tap opens World, and its Europe
    // and Tokyo rows follow it.
    PointerEvent onBox(WM_LBUTTONDOWN, Point{box.left + 4, box.top + 4}, 1);
    list.OnPenDown(onBox);
    EXPECT_TRUE(list.IsExpanded(&list.GetRow(1).GetNode()));
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Local", u"World", u"Europe", u"Tokyo", u"Wire"}));

    // Select Tokyo inside World, then close World by its box: the selection falls back to World.
    PointerEvent onTokyo(WM_LBUTTONDOWN, RowPoint(3, 120), 1);
    list.OnPenDown(onTokyo);
    ASSERT_EQ(list.GetSelectedNode(), &list.GetRow(3).GetNode());
    // World is still row 1, so the box taken before World opened is still the place to tap.
    PointerEvent again(WM_LBUTTONDOWN, Point{box.left + 4, box.top + 4}, 1);
    list.OnPenDown(again);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetCurrent(), 1);
    // Only World now carries the guide selection flag, so closing the folder moved the mark off
    // Tokyo and did not add a second one.
    EXPECT_EQ(NodesWithFlag(ObjectFlags::kGuideSelection),
              std::vector<RssTreeNode*>{&list.GetRow(1).GetNode()});

    // A double tap on a folder's name opens it.
    PointerEvent doubleTap(WM_LBUTTONDBLCLK, RowPoint(0, 120));
    // Local is row 0 and closed, so the double tap on its name opens it.
    list.OnDoubleTap(doubleTap);
    EXPECT_TRUE(list.IsExpanded(&list.GetRow(0).GetNode()));
}

TEST_F(GuideListTest, ArrowKeysMoveTheSelectionMarkedInTheObjects) {
    ExpandAll();
    // With all eight rows open, two presses of Down from row 0 land on Council.
    PressKey(key_code::kDown);
    PressKey(key_code::kDown);
    EXPECT_EQ(list.GetCurrent(), 2);
    // The selection is kept as a flag on the node, and exactly one node carries it after each
    // move.
    EXPECT_EQ(NodesWithFlag(ObjectFlags::kGuideSelection),
              std::vector<RssTreeNode*>{&list.GetRow(2).GetNode()});
    PressKey(key_code::kUp);
    EXPECT_EQ(list.GetCurrent(), 1);
    EXPECT_EQ(NodesWithFlag(ObjectFlags::kGuideSelection),
              std::vector<RssTreeNode*>{&list.GetRow(1).GetNode()});
    PressKey(key_code::kEnd);
    // End selects the last row, Wire; the first-visible mark stays on Local, so all eight rows fit
    // and nothing scrolled.
    EXPECT_EQ(list.GetSelectedNode(), &list.GetRow(list.GetItemCount() - 1).GetNode());
    EXPECT_EQ(NodesWithFlag(ObjectFlags::kGuideFirstVisible),
              std::vector<RssTreeNode*>{&list.GetRow(0).GetNode()});
    // The channel list's own marks stay untouched.
    EXPECT_TRUE(NodesWithFlag(ObjectFlags::kChannelListSelection).empty());
    EXPECT_TRUE(NodesWithFlag(ObjectFlags::kChannelListFirstVisible).empty());
}

TEST_F(GuideListTest, ChoosingAChannelReportsItByItsState) {
    RssTreeNode& local = list.GetRow(0).GetNode();
    // Busy is fetching, Queued waits in the queue, and Empty is not counted and has no unread; all
    // three join Harbour and Council inside Local.
    RssChannelObject& busy = AddChannel(local, u"Busy", 1, ObjectFlags::kSwitchedOn | ObjectFlags::kFetching);
    RssChannelObject& queued =
        AddChannel(local, u"Queued", 1, ObjectFlags::kSwitchedOn | ObjectFlags::kQueued);
    RssChannelObject& empty =
        AddChannel(local, u"Empty", 0, ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    list.SetExpanded(local, true);
    struct Case {
        const char16_t* name;
        GuideList::Activation activation;
        size_t opened;
        size_t refreshed;
    };
    // A fetching or queued channel is not acted on, and an uncounted empty one is refreshed
    // instead of opened; the listener counts add up across the cases.
    const Case cases[] = {{u"Harbour", GuideList::Activation::OpenChannel, 1, 0},
                          {u"Busy", GuideList::Activation::None, 1, 0},
                          {u"Queued", GuideList::Activation::None, 1, 0},
                          {u"Empty", GuideList::Activation::RefreshChannel, 1, 1}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.name, entry.name + std::char_traits<char16_t>::length(entry.name)));
        // Keeps the last row whose name matches; the names here are unique.
        int row = -1;
        for (int index = 0; index < list.GetItemCount(); ++index) {
            row = list.GetRow(index).GetName() == entry.name ? index : row;
        }
        ASSERT_GE(row, 0);
        EXPECT_EQ(list.Activate(row), entry.activation);
        EXPECT_EQ(listener.opened.size(), entry.opened);
        EXPECT_EQ(listener.refreshed.size(), entry.refreshed);
    }
    EXPECT_EQ(listener.opened[0], &list.GetRow(1).GetNode());
    EXPECT_EQ(listener.refreshed[0], empty.GetTreeNode());
    EXPECT_NE(busy.GetTreeNode(), nullptr);
    EXPECT_NE(queued.GetTreeNode(), nullptr);

    // Enter on the selected channel and a double tap on a channel row open them.
    list.SetCurrent(2);
    KeyEvent enter(WM_KEYUP, key_code::kEnter);
    list.OnKeyUp(enter);
    ASSERT_EQ(listener.opened.size(), 2u);
    EXPECT_EQ(listener.opened[1]->GetObject().GetName(), u"Council");
    PointerEvent doubleTap(WM_LBUTTONDBLCLK, RowPoint(1, 120));
    // The double tap also moves the selection to the tapped row.
    list.OnDoubleTap(doubleTap);
    ASSERT_EQ(listener.opened.size(), 3u);
    EXPECT_EQ(listener.opened[2]->GetObject().GetName(), u"Harbour");
    EXPECT_EQ(list.GetCurrent(), 1);
}

TEST_F(GuideListTest, ATenThousandChannelFolderBuildsAndScrolls) {
    RssTreeNode& bulk = AddFolder(*news, u"Bulk");
    // Each of the 10000 channels has one unread item, so Bulk's count reads 10000.
    for (int index = 0; index < 10000; ++index) {
        const std::string title = "Channel " + std::to_string(index);
        AddChannel(bulk, std::u16string(title.begin(), title.end()), 1);
    }
    // Bulk was added after Wire, so after the rebuild it is the fourth row, index 3.
    list.RebuildRows();
    ASSERT_EQ(list.GetRow(3).GetName(), u"Bulk");
    EXPECT_EQ(list.GetRow(3).GetCountText(), u"10000");
    list.SetCurrent(3);
    KeyEvent enter(WM_KEYUP, key_code::kEnter);
    list.OnKeyUp(enter);
    // Opening Bulk adds its 10000 rows to the four top-level rows, giving 10004.
    ASSERT_EQ(list.GetItemCount(), 10004);
    EXPECT_TRUE(list.GetScrollBar().IsVisible());

    PressKey(key_code::kEnd);
    SettleScrolling();
    const int visible = list.GetVisibleRowCount();
    EXPECT_EQ(list.GetCurrent(), 10003);
    // The last page is shown: the top row is the row total less the rows that fit.
    EXPECT_EQ(list.GetTop(), 10004 - visible);
    EXPECT_EQ(list.GetRow(10003).GetName(), u"Channel 9999");

    // The wheel scrolls by three rows a notch and leaves the selection alone; it stops at the ends.
    list.ScrollByWheel(GuideList::kWheelNotch);
    // A positive notch moves the top up by kRowsPerNotch rows.
    EXPECT_EQ(list.GetTop(), 10004 - visible - GuideList::kRowsPerNotch);
    list.ScrollByWheel(GuideList::kWheelNotch / 2);
    // Two half notches add up to one full step, so partial turns are not lost.
    list.ScrollByWheel(GuideList::kWheelNotch / 2);
    EXPECT_EQ(list.GetTop(), 10004 - visible - 2 * GuideList::kRowsPerNotch);
    // Scrolling past the last page stops at 10004 - visible.
    list.ScrollByWheel(-10 * GuideList::kWheelNotch);
    EXPECT_EQ(list.GetTop(), 10004 - visible);
    // A huge turn the other way stops at row 0, and the selection stays on row 10003 the whole
    // time.
    list.ScrollByWheel(100000 * GuideList::kWheelNotch);
    EXPECT_EQ(list.GetTop(), 0);
    EXPECT_EQ(list.GetCurrent(), 10003);

    PressKey(key_code::kHome);
    SettleScrolling();
    // Home brings the selection back to row 0.
    EXPECT_EQ(list.GetCurrent(), 0);
    // Closing the folder again drops the ten thousand rows.
    list.SetExpanded(bulk, false);
    EXPECT_EQ(list.GetItemCount(), 4);
}

TEST_F(GuideListTest, TheMouseWheelScrollsTheGuideInItsWindow) {
    RssTreeNode& bulk = AddFolder(*news, u"Bulk");
    for (int index = 0; index < 100; ++index) {
        AddChannel(bulk, u"Channel", 1);
    }
    WidgetWindow window;
    window.resize(240, 320);
    GuideList shown;
    shown.ShowCategory(news);
    ASSERT_TRUE(shown.Create(&window, nullptr, 240, 320));
    shown.SetActive(true);
    // Bulk is opened after Create, so the 100 extra rows give the list room to scroll.
    shown.SetExpanded(bulk, true);
    window.SetTopWidget(&shown);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Builds a Qt wheel event at (120, 100) in window coordinates, with the turn as the vertical
    // angle delta, and sends it to the window so it reaches the list through WidgetWindow.
    const auto turn = [&](int delta) {
        QWheelEvent wheel(QPointF(120, 100), window.mapToGlobal(QPointF(120, 100)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &wheel);
    };
    // A negative delta scrolls toward later rows: two notches down put row 2 × kRowsPerNotch at
    // the top.
    turn(-2 * GuideList::kWheelNotch);
    EXPECT_EQ(shown.GetTop(), 2 * GuideList::kRowsPerNotch);
    turn(GuideList::kWheelNotch);
    EXPECT_EQ(shown.GetTop(), GuideList::kRowsPerNotch);
    // The wheel leaves the selection on row 0.
    EXPECT_EQ(shown.GetCurrent(), 0);
    // A disabled list leaves the wheel alone.
    shown.SetEnabled(false);
    turn(-GuideList::kWheelNotch);
    EXPECT_EQ(shown.GetTop(), GuideList::kRowsPerNotch);
    // shown is destroyed before window, so the window lets go of it first.
    window.SetTopWidget(nullptr);
}

TEST_F(GuideListTest, ChannelIconsComeFromTheImageCacheByChannelNumber) {
    // Every file decodes to a green picture; the paths asked for are recorded.
    std::mutex lock;
    std::vector<std::string> paths;
    ImageCache cache([&](const std::string& path, bool) {
        std::lock_guard guard(lock);
        paths.push_back(path);
        QImage pixels(16, 16, BitmapImage::kSurfaceFormat);
        pixels.fill(QColor(0, 255, 0));
        auto image = std::make_shared<CachedImage>();
        image->bitmap.Attach(path, 0, pixels);
        return SharedImage(std::move(image));
    });
    test::TemporaryDirectory directory;
    ASSERT_TRUE(cache.Start(directory.Path()));
    // Channel id 7 gives the cache key 00007/fav.ico, the id padded to five digits.
    RssChannelObject& numbered = AddChannel(*news, u"Numbered", 0);
    numbered.SetId(7);
    AddChannel(*store.FindReservedFolder(ReservedFolders::kWeather), u"Forecast", 0);
    list.SetImageCache(&cache, true);
    list.RebuildRows();
    ASSERT_EQ(list.GetRow(3).GetName(), u"Numbered");

    const auto loaded = [&] {
        const auto keys = cache.GetLoadedKeys();
        return std::find(keys.begin(), keys.end(), u"00007/fav.ico") != keys.end();
    };
    // The test polls for the key, up to 2000 times 5 ms, before giving up.
    for (int wait = 0; wait < 2000 && !loaded(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(loaded());
    {
        // Only the numbered channel's icon was asked for: the weather channel has its own picture.
        std::lock_guard guard(lock);
        EXPECT_EQ(paths.size(), 1u);
    }
    // The next tick sees the cache changed and draws the rows anew: the picture stands in the
    // icon's place beside the expand box column.
    EXPECT_TRUE(cache.IsChanged());
    list.Tick();
    // Tick clears the cache's changed mark once it has redrawn.
    EXPECT_FALSE(cache.IsChanged());
    // Depth 0 matches Numbered's row; ten pixels right of that box, at half its height, lies
    // inside the icon.
    const Rect box = GuideList::ComputeExpandBox(list.ComputeRowRect(3), 0);
    const Color icon = list.GetCanvas().GetPixel(box.right + 10, box.top + box.GetHeight() / 2);
    EXPECT_EQ(icon.GetValue(), 0x00FF00u);
    // The cache is a local and dies before the fixture's list, so the list is detached from it
    // before it stops.
    list.SetImageCache(nullptr, true);
    cache.Stop();
}

TEST_F(GuideListTest, AVeryLongTitleIsShortenedInsideItsRow) {
    const std::u16string title(5000, u'W');
    AddChannel(*news, title, 3);
    // The second copy has flags of zero, so it is switched off and shows no badge.
    AddChannel(*news, title, 0, 0);
    list.RebuildRows();
    // The rows are Local, World, Wire and the two long titles.
    ASSERT_EQ(list.GetItemCount(), 5);
    list.SetCurrent(0);
    list.Invalidate(true);
    const Canvas& canvas = list.GetCanvas();
    const int width = list.GetWidth();
    // The counted channel keeps its badge (the unread fill) at the right and the edge behind it.
    const int badgeMiddle = list.ComputeRowRect(3).top + list.GetRowHeight() / 2;
    bool badgeSeen = false;
    // Looks for a strongly red pixel between 40 and 16 pixels from the right edge, where the
    // counted row's badge sits.
    for (int x = width - 40; x < width - 16; ++x) {
        const Color pixel = canvas.GetPixel(x, badgeMiddle);
        badgeSeen = badgeSeen || (pixel.GetRed() > 0xC0 && pixel.GetGreen() < 0x60 && pixel.GetBlue() < 0x60);
    }
    EXPECT_TRUE(badgeSeen);
    // Neither row's text reaches the last pixels of the row, and none spills into the next row.
    for (int row : {3, 4}) {
        const Rect rect = list.ComputeRowRect(row);
        // The row's last pixel line is left out of the check.
        for (int y = rect.top; y < rect.bottom - 1; ++y) {
            for (int x = width - 5; x < width; ++x) {
                ASSERT_EQ(canvas.GetPixel(x, y).GetValue(), 0xFFFFFFu)
                    << "row " << row << " at " << x << "," << y;
            }
        }
    }
    // The name ends in "...": the letters ink the upper half of the text band up to a few pixels
    // before the name's right end (six pixels in from the row's edge without a badge), and only
    // the dots stand in those last pixels, on the baseline.
    const Rect fourth = list.ComputeRowRect(4);
    const int middle = fourth.top + list.GetRowHeight() / 2;
    // Only the four lines just above the middle are searched, so the dots on the baseline never
    // count as ink.
    const auto inkIn = [&](int left, int right) {
        for (int y = middle - 4; y < middle; ++y) {
            for (int x = left; x < right; ++x) {
                if (canvas.GetPixel(x, y).GetRed() < 0xC0) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inkIn(60, width - 40));
    // The last ten pixels, the six of margin plus four more, hold no letter ink.
    EXPECT_FALSE(inkIn(width - 6 - 4, width));
}

TEST_F(GuideListTest, AddingAndDeletingEntriesKeepsTheSelectionSensible) {
    // A new folder goes below the selected folder, which opens to show it selected.
    ASSERT_EQ(list.GetTargetFolder(), &list.GetRow(0).GetNode());
    RssTreeNode* added = list.AddFolder(*list.GetTargetFolder(), u"Sport");
    ASSERT_NE(added, nullptr);
    // Sport is placed after Local's channels, and Local has opened to show it.
    EXPECT_EQ(RowNames(),
              (std::vector<std::u16string>{u"Local", u"Harbour", u"Council", u"Sport", u"World", u"Wire"}));
    EXPECT_EQ(list.GetSelectedNode(), added);
    EXPECT_EQ(list.GetTargetFolder(), added);
    // An empty folder name is refused.
    EXPECT_EQ(list.AddFolder(*added, u""), nullptr);

    // A channel added into the closed World folder opens it and is selected, counted in the totals.
    RssTreeNode& world = list.GetRow(4).GetNode();
    auto made = std::make_unique<RssChannelObject>(u"Lagos", u"http://127.0.0.1/lagos");
    made->SetFlags(ObjectFlags::kSwitchedOn);
    made->SetUnread(3);
    // World held 4 unread and Lagos adds 3, hence the total of 7; the store now has six channels.
    RssChannelObject* lagos = list.AddChannel(world, std::move(made));
    ASSERT_NE(lagos, nullptr);
    EXPECT_EQ(list.GetSelectedNode(), lagos->GetTreeNode());
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"Local", u"Harbour", u"Council", u"Sport", u"World",
                                                       u"Europe", u"Tokyo", u"Lagos", u"Wire"}));
    EXPECT_EQ(world.GetObject().GetUnreadTotal(), 7u);
    EXPECT_EQ(store.GetChannels().size(), 6u);
    // A channel node cannot hold another channel, so adding under Lagos fails.
    EXPECT_EQ(list.AddChannel(*lagos->GetTreeNode(), std::make_unique<RssChannelObject>(u"Nested")), nullptr);
    list.SetExpanded(world, false);

    // Deleting Local takes its channels out of the store and its totals; World is selected next.
    list.SetCurrent(0);
    const uint32_t before = news->GetObject().GetUnreadTotal();
    // Local's two channels, with 5 + 2 unread, leave the store and the news total; World moves up
    // into row 0 and is selected.
    ASSERT_TRUE(list.DeleteSelected());
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"World", u"Wire"}));
    EXPECT_EQ(list.GetCurrent(), 0);
    EXPECT_EQ(news->GetObject().GetUnreadTotal(), before - 7);
    EXPECT_EQ(store.GetChannels().size(), 4u);

    // Deleting the last row selects the row before it; a selected channel targets its folder.
    list.SetCurrent(1);
    // Wire was the last row, so the row before it, World at 0, is selected.
    ASSERT_TRUE(list.DeleteSelected());
    EXPECT_EQ(RowNames(), std::vector<std::u16string>{u"World"});
    EXPECT_EQ(list.GetCurrent(), 0);
    list.SetExpanded(list.GetRow(0).GetNode(), true);
    // World opened shows World, Europe, Tokyo and Lagos; row 2 is Tokyo, a channel, so the target
    // is its folder, World.
    list.SetCurrent(2);
    EXPECT_EQ(list.GetTargetFolder(), &list.GetRow(0).GetNode());
    ASSERT_TRUE(list.DeleteSelected());
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"World", u"Europe", u"Lagos"}));
    // Deleting Tokyo selects the row that moved into its place, Lagos.
    EXPECT_EQ(list.GetCurrent(), 2);
    ASSERT_TRUE(list.DeleteSelected());
    EXPECT_EQ(RowNames(), (std::vector<std::u16string>{u"World", u"Europe"}));
    // Lagos was the last row, so Europe before it is selected.
    EXPECT_EQ(list.GetCurrent(), 1);
    // Europe goes with Paris inside it, then World goes, leaving no rows and no channels.
    ASSERT_TRUE(list.DeleteSelected());
    ASSERT_TRUE(list.DeleteSelected());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(news->GetObject().GetUnreadTotal(), 0u);
    EXPECT_TRUE(store.GetChannels().empty());
    // With no rows there is nothing to delete, and the target falls back to the category itself.
    EXPECT_FALSE(list.DeleteSelected());
    EXPECT_EQ(list.GetTargetFolder(), news);
}

TEST_F(GuideListTest, LargerTextAndABusyMarkKeepTheOpenFoldersAndTheSelection) {
    ExpandAll();
    // Row 5 is Paris once every folder is open.
    list.SetCurrent(5);
    list.SetBusy(true, false);
    const int mediumRow = list.GetRowHeight();
    // Size 2 is larger than the starting size: the rows grow, but the open folders and the
    // selection on Paris stay.
    ASSERT_TRUE(list.SetTextSize(2, true));
    EXPECT_GT(list.GetRowHeight(), mediumRow);
    EXPECT_EQ(list.GetItemCount(), 8);
    EXPECT_EQ(list.GetCurrent(), 5);
    EXPECT_EQ(list.GetSelectedNode()->GetObject().GetName(), u"Paris");
    // Closing a folder while a refresh runs keeps the busy indicator.
    list.SetExpanded(list.GetRow(0).GetNode(), false);
    EXPECT_TRUE(list.IsBusy());
    // Closing Local removes its two channel rows, so Paris moves from row 5 to row 3.
    EXPECT_EQ(list.GetCurrent(), 3);
}

TEST_F(GuideListTest, AQueryShowsTheMatchesWithTheFoldersAboveThemOpen) {
    struct Case {
        const char16_t* text;
        bool descending;
        std::vector<std::u16string> rows;
    };
    // Matches ignore case (par finds Paris) and bring their ancestor folders along, open; o
    // matches every name except Paris and Wire. Ascending keeps tree order, and descending
    // reverses the siblings at each level, so World comes before Local and Tokyo before Europe. An
    // empty query shows the closed category, reversed when descending.
    const Case cases[] = {
        {u"par", false, {u"World", u"Europe", u"Paris"}},
        {u"o", false, {u"Local", u"Harbour", u"Council", u"World", u"Europe", u"Tokyo"}},
        {u"o", true, {u"World", u"Tokyo", u"Europe", u"Local", u"Council", u"Harbour"}},
        {u"zzz", false, {}},
        {u"", true, {u"Wire", u"World", u"Local"}},
        {u"", false, {u"Local", u"World", u"Wire"}},
    };
    for (const Case& entry : cases) {
        // Each query replaces the one before, and HasQuery confirms that both the text and the
        // direction were kept.
        list.SetQuery(entry.text, entry.descending, 0);
        EXPECT_TRUE(list.HasQuery(entry.text, entry.descending));
        EXPECT_EQ(RowNames(), entry.rows);
    }
}

TEST_F(GuideListTest, ANewCategoryStartsClosedWithTheOldMarksCleared) {
    ExpandAll();
    list.SetCurrent(2);
    // Talks goes into the podcast folder, outside news.
    RssTreeNode* podcasts = store.FindReservedFolder(ReservedFolders::kPodcast);
    AddChannel(*podcasts, u"Talks", 2);
    list.ShowCategory(podcasts);
    EXPECT_EQ(RowNames(), std::vector<std::u16string>{u"Talks"});
    EXPECT_EQ(list.GetCurrent(), 0);
    // NodesWithFlag walks news, so these checks show the guide's marks were taken off the old
    // category's nodes.
    EXPECT_TRUE(NodesWithFlag(ObjectFlags::kGuideSelection).empty());
    EXPECT_TRUE(NodesWithFlag(ObjectFlags::kGuideFirstVisible).empty());
    // With no category there are no rows and no selection, which reads as -1.
    list.ShowCategory(nullptr);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetCurrent(), -1);
    // An empty Guide says so in the middle of the list.
    const Canvas& canvas = list.GetCanvas();
    bool inked = false;
    // Looks for dark ink near the middle of the 240 by 320 list, between x 60 and 180 and y 150
    // and 170.
    for (int y = 150; y < 170 && !inked; ++y) {
        for (int x = 60; x < 180 && !inked; ++x) {
            inked = canvas.GetPixel(x, y).GetRed() < 0xC0;
        }
    }
    EXPECT_TRUE(inked);
    // Away from the message, the background stays white.
    EXPECT_EQ(canvas.GetPixel(5, 5).GetValue(), 0xFFFFFFu);
}

} // namespace
} // namespace quillan
