/*
 * Tests ListWidget, a scrolling list of rendered rows. Covered are key navigation and its digit
 * and keypad twins, selected and top flags, sliding animation in steps, acceleration while a key
 * is held, pen taps and dragging the scroll bar thumb. Also covered are the per-row render cache
 * keyed by identity, painting, the busy indicator and resizing. TestList supplies 20-pixel rows of
 * CountingItem, which count their renders, and keeps the flags the widget reads and writes. The
 * fixture creates the list on a FakeHost whose clock the tests advance by 25 ms for each Tick.
 */
#include "ui/ListWidget.h"

#include "FakeHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace quillan {
namespace {

constexpr int kRowHeight = 20;
constexpr int kListWidth = 100;
constexpr int kListHeight = 200; // ten rows

// A row that paints itself in a colour of its own and counts its renders.
class CountingItem : public ListItem {
public:
    void Render(Canvas& canvas, const Rect& rect) override {
        ++renders;
        // Any 50 consecutive rows get distinct colours: row 0 is 0x010203 and row 15 is 0x010203
        // times 16.
        canvas.FillRect(rect, Brush(Color(uint32_t(0x010203 * (index % 50 + 1)))));
    }
    // The widget compares identities to decide whether a cached render of a row is still valid.
    uint32_t GetIdentity() const override { return identity; }

    int index = 0;
    uint32_t identity = 0;
    int renders = 0;
};

class TestList : public ListWidget {
public:
    // Every item starts with zero flags.
    explicit TestList(int count) : items_(size_t(count)), flags_(size_t(count), 0) {
        for (int index = 0; index < count; ++index) {
            items_[size_t(index)].index = index;
        }
    }

    // The row width follows the widget's width, so a resize changes the row size too.
    Size GetRowSize() const override { return Size{GetWidth(), kRowHeight}; }
    int GetItemCount() const override { return int(items_.size()); }
    ListItem* GetItem(int index) override { return &items_[size_t(index)]; }
    // The widget keeps its selected and top marks in these per-item flags.
    uint32_t GetItemFlags(int index) const override { return flags_[size_t(index)]; }
    void SetItemFlags(int index, uint32_t flags) override { flags_[size_t(index)] = flags; }

    CountingItem& Item(int index) { return items_[size_t(index)]; }
    int TotalRenders() const {
        int total = 0;
        for (const CountingItem& item : items_) {
            total += item.renders;
        }
        return total;
    }

private:
    std::vector<CountingItem> items_;
    std::vector<uint32_t> flags_;
};

class ListWidgetTest : public ::testing::Test {
protected:
    // A new list replaces any earlier one. An empty list is given no top, so its top stays -1.
    void Make(int count) {
        list_ = std::make_unique<TestList>(count);
        ASSERT_TRUE(list_->Create(&host_, nullptr, kListWidth, kListHeight));
        list_->SetActive(true);
        if (count > 0) {
            list_->SetTop(0);
        }
    }
    bool Key(uint32_t message, uint32_t key) {
        KeyEvent event(message, key);
        // Any message other than key down is delivered as a key up.
        return message == WM_KEYDOWN ? list_->OnKeyDown(event) : list_->OnKeyUp(event);
    }
    bool Pen(uint32_t message, int x, int y) {
        PointerEvent event(message, Point{x, y});
        if (message == WM_LBUTTONDOWN) {
            return list_->OnPenDown(event);
        }
        // Button down, move and any other message map to pen down, pen move and pen up
        // respectively.
        return message == WM_MOUSEMOVE ? list_->OnPenMove(event) : list_->OnPenUp(event);
    }
    // Ticks until the slide is over.
    void Settle() {
        // Tick returns false once nothing is moving, and the limit of 1000 ticks keeps a slide
        // that never ends from hanging the test.
        for (int tick = 0; tick < 1000 && list_->Tick(); ++tick) {
            host_.now += 25;
        }
    }

    test::FakeHost host_;
    std::unique_ptr<TestList> list_;
};

TEST_F(ListWidgetTest, AnEmptyListIgnoresNavigation) {
    Make(0);
    list_->SelectFirst();
    list_->SelectLast();
    list_->MovePage(1);
    list_->MovePage(-1);
    Key(WM_KEYDOWN, key_code::Digit(6));
    Key(WM_KEYDOWN, key_code::Digit(4));
    EXPECT_EQ(list_->GetCurrent(), -1);
    EXPECT_EQ(list_->GetTop(), -1);
    EXPECT_FALSE(list_->GetScrollBar().IsVisible());
    // With nothing to animate, Tick reports no work.
    EXPECT_FALSE(list_->Tick());
}

TEST_F(ListWidgetTest, NavigationKeysAndTheirKeypadTwins) {
    struct Case {
        uint32_t key;
        int start;
        int expected;
    };
    using namespace key_code;
    // Ten rows fit, so page down from 5 lands on 14, which is 5 plus 9, and page up from 20 lands
    // on 11. Escape and 1 act as page up, and moves stop at the ends: Pad(7) from 95 stops at 99
    // and Digit(1) from 3 stops at 0. Home and 3 go to the first row, End and 9 to the last, 8
    // moves down, 2 moves up and 6 goes to the middle row.
    const Case cases[] = {
        {kDown, 5, 6},     {Digit(8), 5, 6},   {Pad(8), 5, 6},    {kUp, 5, 4},      {Digit(2), 5, 4},
        {Pad(2), 0, 0},    {kPageDown, 5, 14}, {Digit(7), 5, 14}, {Pad(7), 95, 99}, {kPageUp, 20, 11},
        {kEscape, 20, 11}, {Digit(1), 3, 0},   {Pad(1), 20, 11},  {kHome, 50, 0},   {Digit(3), 50, 0},
        {Pad(3), 50, 0},   {kEnd, 0, 99},      {Digit(9), 0, 99}, {Pad(9), 0, 99},  {Digit(6), 0, 50},
        {Pad(6), 0, 50},
    };
    for (const Case& test : cases) {
        Make(100);
        list_->SetCurrent(test.start);
        KeyEvent event(WM_KEYDOWN, test.key);
        EXPECT_TRUE(list_->OnKeyDown(event)) << test.key;
        // A handled key also marks the event as handled.
        EXPECT_TRUE(event.IsHandled());
        EXPECT_EQ(list_->GetCurrent(), test.expected) << "key " << test.key << " from " << test.start;
        Key(WM_KEYUP, test.key);
    }
}

TEST_F(ListWidgetTest, SixCentresTheMiddleRowAndFourSelectsHalfAPageDown) {
    Make(100);
    Key(WM_KEYDOWN, key_code::Digit(6));
    EXPECT_EQ(list_->GetCurrent(), 50);
    // The selected row is centred: 50 minus half of ten visible rows gives a top of 45.
    EXPECT_EQ(list_->GetTop(), 45);
    Key(WM_KEYDOWN, key_code::Pad(4));
    EXPECT_EQ(list_->GetCurrent(), 50); // top 45 + 10 / 2
    list_->SetTop(96);
    Key(WM_KEYDOWN, key_code::Digit(4));
    EXPECT_EQ(list_->GetCurrent(), 98); // past the end: top + (count - top) / 2
}

TEST_F(ListWidgetTest, UnknownKeysAreLeftForOthers) {
    Make(20);
    KeyEvent event(WM_KEYDOWN, key_code::Digit(5));
    // Digit 5 has no list action, so the list returns false and leaves the event unhandled.
    EXPECT_FALSE(list_->OnKeyDown(event));
    EXPECT_FALSE(event.IsHandled());
}

TEST_F(ListWidgetTest, SelectionFlagsFollowTheCurrentAndTopRows) {
    Make(30);
    list_->SetCurrent(3);
    list_->SetCurrent(12);
    EXPECT_EQ(list_->GetItemFlags(3) & ListWidget::kSelectedFlag, 0u);
    EXPECT_NE(list_->GetItemFlags(12) & ListWidget::kSelectedFlag, 0u);
    // Row 12 becomes the last of the ten visible rows, so the top moves to 12 minus 9, which is 3,
    // and the top flag moves from row 0 to row 3.
    EXPECT_EQ(list_->GetTop(), 3);
    EXPECT_NE(list_->GetItemFlags(3) & ListWidget::kTopFlag, 0u);
    EXPECT_EQ(list_->GetItemFlags(0) & ListWidget::kTopFlag, 0u);
    // Clear removes every flag and resets both the current row and the top to -1.
    list_->Clear();
    EXPECT_EQ(list_->GetItemFlags(12), 0u);
    EXPECT_EQ(list_->GetItemFlags(3), 0u);
    EXPECT_EQ(list_->GetCurrent(), -1);
    EXPECT_EQ(list_->GetTop(), -1);
}

TEST_F(ListWidgetTest, OneRowAwaySlidesInStepsOfFourNinthsOfARow) {
    Make(100);
    list_->SetCurrent(9);
    // Row 9 is still on screen, so nothing needs to slide.
    EXPECT_EQ(list_->GetPendingScroll(), 0);
    list_->SetCurrent(10);
    EXPECT_EQ(list_->GetTop(), 1);
    // The top has moved one row, but the content is still drawn one row lower, 20 pixels short of
    // its place.
    EXPECT_EQ(list_->GetPendingScroll(), -kRowHeight);
    std::vector<int> remaining;
    // Each Tick removes one step from the pending distance; the last step stops at zero rather
    // than overshooting.
    while (list_->IsScrolling()) {
        ASSERT_TRUE(list_->Tick());
        remaining.push_back(list_->GetPendingScroll());
    }
    EXPECT_EQ(remaining, (std::vector<int>{-12, -4, 0})); // 20 x 4/9 = 8 pixels a step
}

TEST_F(ListWidgetTest, LongerSlidesTakeLargerSteps) {
    Make(100);
    struct Case {
        int distance, step;
    };
    // Steps grow with the size of the pending distance: up to 40 pixels gives 8, up to 60 gives
    // 10, up to 80 gives 12, and more gives 16. A negative distance uses its size, so -200 gives
    // 16.
    const Case cases[] = {{20, 8}, {40, 8}, {41, 10}, {60, 10}, {61, 12}, {80, 12}, {81, 16}, {-200, 16}};
    for (const Case& test : cases) {
        EXPECT_EQ(list_->ScrollStep(test.distance), test.step) << test.distance;
    }
}

TEST_F(ListWidgetTest, AJumpOfMoreThanTwoPagesIsNotAnimated) {
    Make(100);
    list_->SetCurrent(21); // top 12: 12 rows = 240 pixels, within two pages (400)
    EXPECT_EQ(list_->GetPendingScroll(), -12 * kRowHeight);
    // The first slide is finished so that each later jump is measured from rest.
    Settle();
    list_->SetCurrent(60); // top 51: 39 rows away
    EXPECT_EQ(list_->GetTop(), 51);
    EXPECT_EQ(list_->GetPendingScroll(), 0);
    list_->SetCurrent(30); // upwards, 21 rows: 420 pixels
    EXPECT_EQ(list_->GetPendingScroll(), 0);
    list_->SetCurrent(20); // upwards, 10 rows: slides down into place
    // The distance is positive here because the content slides down into place.
    EXPECT_EQ(list_->GetPendingScroll(), 10 * kRowHeight);
}

TEST_F(ListWidgetTest, HoldingDownAccelerates) {
    Make(1000);
    list_->SetCurrent(0);
    const uint32_t start = host_.now;
    // The first key down moves one row at once and starts repeat mode 2.
    ASSERT_TRUE(Key(WM_KEYDOWN, key_code::kDown));
    EXPECT_EQ(list_->GetCurrent(), 1);
    EXPECT_EQ(list_->GetRepeatMode(), 2);
    // A repeated key down while the repeat runs changes nothing.
    ASSERT_TRUE(Key(WM_KEYDOWN, key_code::kDown));
    EXPECT_EQ(list_->GetCurrent(), 1);

    struct Phase {
        uint32_t from, to;
        int maximumLead = 0;
        int topAtStart = -1;
        int topAtEnd = -1;
    };
    // Phases by how long the key has been held: [from, to).
    std::vector<Phase> phases = {{0, 500}, {500, 1000}, {1000, 2000}, {2000, 2500}};
    int clearedAt = -1;
    for (uint32_t elapsed = 25; elapsed <= 2500; elapsed += 25) {
        host_.now = start + elapsed;
        ASSERT_TRUE(list_->Tick());
        // This records the first tick at which the held key has dropped the selection.
        if (clearedAt < 0 && list_->GetCurrent() == -1) {
            clearedAt = int(elapsed);
        }
        for (Phase& phase : phases) {
            // The last phase includes its end at 2500, the final tick of the loop.
            if (elapsed >= phase.from && (elapsed < phase.to || phase.to == 2500)) {
                // Pending scroll is negative while moving down, so its negation is how far the
                // slide leads the list.
                phase.maximumLead = std::max(phase.maximumLead, -list_->GetPendingScroll());
                if (phase.topAtStart < 0) {
                    phase.topAtStart = list_->GetTop();
                }
                phase.topAtEnd = list_->GetTop();
            }
        }
    }
    EXPECT_EQ(clearedAt, 500);
    EXPECT_EQ(phases[0].topAtEnd, 0); // no scrolling before half a second
    EXPECT_EQ(phases[0].maximumLead, 0);
    // The list keeps 2, then 4, then 6 rows of slide ahead of itself.
    EXPECT_GT(phases[1].maximumLead, 1 * kRowHeight);
    EXPECT_LE(phases[1].maximumLead, 2 * kRowHeight);
    EXPECT_GT(phases[2].maximumLead, 3 * kRowHeight);
    EXPECT_LE(phases[2].maximumLead, 4 * kRowHeight);
    EXPECT_GT(phases[3].maximumLead, 5 * kRowHeight);
    EXPECT_LE(phases[3].maximumLead, 6 * kRowHeight);
    // Rows per second grow from phase to phase.
    const double slow = (phases[1].topAtEnd - phases[1].topAtStart) / 0.5;
    const double medium = (phases[2].topAtEnd - phases[2].topAtStart) / 1.0;
    const double fast = (phases[3].topAtEnd - phases[3].topAtStart) / 0.5;
    EXPECT_LT(slow, medium);
    EXPECT_LT(medium, fast);

    ASSERT_TRUE(Key(WM_KEYUP, key_code::kDown));
    EXPECT_EQ(list_->GetRepeatMode(), 0);
    // Releasing the key after a long hold selects the last visible row.
    EXPECT_EQ(list_->GetCurrent(), list_->GetTop() + list_->GetVisibleRowCount() - 1);
}

TEST_F(ListWidgetTest, ReleasingUpSelectsTheTopRowAndAShortPressKeepsTheSelection) {
    Make(1000);
    // Row 500 needs a top of 491, more than two pages away, so the list jumps there.
    list_->SetCurrent(500);
    Settle();
    const uint32_t start = host_.now;
    Key(WM_KEYDOWN, key_code::Pad(2));
    for (uint32_t elapsed = 25; elapsed <= 900; elapsed += 25) {
        host_.now = start + elapsed;
        list_->Tick();
    }
    Key(WM_KEYUP, key_code::Pad(2));
    // A top below 490 shows that the held key scrolled more than a row upward. Releasing up then
    // selects the new top row.
    EXPECT_LT(list_->GetTop(), 490);
    EXPECT_EQ(list_->GetCurrent(), list_->GetTop());

    Key(WM_KEYDOWN, key_code::kDown);
    host_.now += 100;
    list_->Tick();
    // A 100 ms press stays below the half second at which the selection is dropped, so releasing
    // the key keeps the row the first move chose.
    const int selected = list_->GetCurrent();
    Key(WM_KEYUP, key_code::kDown);
    EXPECT_EQ(list_->GetCurrent(), selected);
    EXPECT_EQ(list_->GetRepeatMode(), 0);
}

TEST_F(ListWidgetTest, ReleasingDownOnAShortPageSelectsTheLastItem) {
    Make(14);
    const uint32_t start = host_.now;
    list_->SetCurrent(0);
    Key(WM_KEYDOWN, key_code::kDown);
    for (uint32_t elapsed = 25; elapsed <= 2000; elapsed += 25) {
        host_.now = start + elapsed;
        list_->Tick();
    }
    Key(WM_KEYUP, key_code::kDown);
    // After a hold that runs past the end of the 14 items, the release lands on item 13, the last
    // one.
    EXPECT_EQ(list_->GetCurrent(), 13);
}

TEST_F(ListWidgetTest, TapsSelectTheRowUnderThePenButNeverInTheScrollStrip) {
    Make(100);
    ASSERT_TRUE(list_->GetScrollBar().IsVisible());
    EXPECT_TRUE(Pen(WM_LBUTTONDOWN, 10, 3 * kRowHeight + 5));
    EXPECT_EQ(list_->GetCurrent(), 3);
    // With the scroll bar visible, x from 86 to 99 is its strip. A pen down there is still
    // handled, but it never selects a row.
    for (const int x : {kListWidth - 14, kListWidth - 7, kListWidth - 1}) {
        EXPECT_TRUE(Pen(WM_LBUTTONDOWN, x, 5 * kRowHeight + 5));
        Pen(WM_LBUTTONUP, x, 5 * kRowHeight + 5);
        EXPECT_EQ(list_->GetCurrent(), 3) << x;
    }
    // x 85 lies just left of the strip, so the tap selects row 5.
    EXPECT_TRUE(Pen(WM_LBUTTONDOWN, kListWidth - 15, 5 * kRowHeight + 5));
    EXPECT_EQ(list_->GetCurrent(), 5);
    // A pen down below the last pixel row is not handled at all.
    EXPECT_FALSE(Pen(WM_LBUTTONDOWN, 10, kListHeight + 5)); // below the list
}

TEST_F(ListWidgetTest, TapsHitRowsWhereTheSlideShowsThem) {
    Make(100);
    list_->SetTop(2); // the content still stands 2 rows lower than its final place
    ASSERT_EQ(list_->GetPendingScroll(), -2 * kRowHeight);
    // The content is still drawn 40 pixels lower, so y 5 shows row 0 until the slide ends.
    EXPECT_EQ(list_->HitTest(10, 5), 0);
    Settle();
    EXPECT_EQ(list_->HitTest(10, 5), 2);
}

TEST_F(ListWidgetTest, ShortListsTapAnywhere) {
    Make(5);
    EXPECT_FALSE(list_->GetScrollBar().IsVisible());
    // Without a scroll bar the right edge selects too: y 41 falls in row 2.
    EXPECT_TRUE(Pen(WM_LBUTTONDOWN, kListWidth - 3, 2 * kRowHeight + 1));
    EXPECT_EQ(list_->GetCurrent(), 2);
}

TEST_F(ListWidgetTest, DraggingTheThumbMovesTheTop) {
    Make(100);
    const ScrollBar& bar = list_->GetScrollBar();
    EXPECT_EQ(bar.GetMaximum(), 100);
    EXPECT_EQ(bar.GetPage(), 10);
    const Rect thumb = bar.GetThumbRect();
    ASSERT_EQ(thumb.top, 0);
    // The thumb's height is 200 times 10 over 100, which is 20 pixels.
    ASSERT_EQ(thumb.GetHeight(), 20); // 10 rows of 100 on a 200-pixel track
    const int x = kListWidth - 7;
    Pen(WM_LBUTTONDOWN, x, 10);
    EXPECT_TRUE(bar.IsDragging());
    // One track pixel stands for 100 over 200, half a row, so 60 pixels move the top 30 rows.
    Pen(WM_MOUSEMOVE, x, 10 + 60); // 60 pixels = 30 rows
    EXPECT_EQ(list_->GetTop(), 30);
    EXPECT_EQ(bar.GetPosition(), 30);
    Pen(WM_MOUSEMOVE, x, 10 + 500); // clamped to count - page
    // The top is clamped to count minus page: 100 minus 10 gives 90.
    EXPECT_EQ(list_->GetTop(), 90);
    Pen(WM_LBUTTONUP, x, 10 + 500);
    EXPECT_FALSE(bar.IsDragging());
    Pen(WM_MOUSEMOVE, x, 10);
    // Once the pen is up, moves no longer drag the thumb.
    EXPECT_EQ(list_->GetTop(), 90);
}

TEST_F(ListWidgetTest, PenDownOffTheThumbDoesNotDrag) {
    Make(100);
    // y 150 is below the thumb, which spans 0 to 20, so the pen down starts no drag and does not
    // page either.
    Pen(WM_LBUTTONDOWN, kListWidth - 7, 150);
    EXPECT_FALSE(list_->GetScrollBar().IsDragging());
    EXPECT_EQ(list_->GetTop(), 0);
}

TEST_F(ListWidgetTest, ScrollBarShowsOnlyWhenTheListDoesNotFit) {
    Make(10);
    // Ten rows fill exactly 200 pixels, so the bar appears only from 11 rows on.
    EXPECT_FALSE(list_->GetScrollBar().IsVisible());
    Make(11);
    EXPECT_TRUE(list_->GetScrollBar().IsVisible());
    EXPECT_TRUE(list_->GetScrollBar().IsActive());
    list_->SetScrollBarEnabled(false, true);
    EXPECT_FALSE(list_->GetScrollBar().IsVisible());
    list_->SetScrollBarEnabled(true, true);
    list_->SetCurrent(10);
    // Selecting row 10 moves the top to 1, and the bar's position follows the top.
    EXPECT_EQ(list_->GetScrollBar().GetPosition(), 1);
}

TEST_F(ListWidgetTest, RowsRenderOnceAndAreReusedWhileScrolling) {
    Make(100);
    list_->Invalidate(true);
    const int firstRenders = list_->TotalRenders();
    // The first paint renders each of the ten visible rows once.
    EXPECT_EQ(firstRenders, 10);
    list_->Invalidate(true);
    // A second invalidation reuses every cached row.
    EXPECT_EQ(list_->TotalRenders(), firstRenders);
    // Scrolling one row down brings one new row in view (plus the one sliding out above).
    list_->SetTop(1);
    Settle();
    EXPECT_EQ(list_->TotalRenders(), firstRenders + 1);
    // Row 1 was already cached, so scrolling does not render it again.
    EXPECT_EQ(list_->Item(1).renders, 1);
    // A changed identity renders that row again, and only it.
    list_->Item(4).identity = 7;
    list_->Invalidate(true);
    EXPECT_EQ(list_->Item(4).renders, 2);
    EXPECT_EQ(list_->TotalRenders(), firstRenders + 2);
}

TEST_F(ListWidgetTest, PaintCopiesRowsToTheirPlaceAndFillsBelowTheLastRow) {
    Make(4);
    list_->Invalidate(true);
    Canvas& canvas = list_->GetCanvas();
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(canvas.GetPixel(50, index * kRowHeight + 10), Color(uint32_t(0x010203 * (index + 1))));
    }
    // Only four rows are drawn, 80 pixels in all, and the rest down to the last pixel row shows
    // the back colour.
    EXPECT_EQ(canvas.GetPixel(50, 4 * kRowHeight + 10), list_->GetBackColor());
    EXPECT_EQ(canvas.GetPixel(50, kListHeight - 1), list_->GetBackColor());
}

TEST_F(ListWidgetTest, ABusyListShowsTheIndicatorAndDoesNotScroll) {
    Make(100);
    list_->SetTop(3);
    const int pending = list_->GetPendingScroll();
    list_->SetBusy(true, true);
    // While busy, Tick still reports work, but the pending slide does not advance.
    EXPECT_TRUE(list_->Tick());
    EXPECT_EQ(list_->GetPendingScroll(), pending);
    const Color middle = list_->GetCanvas().GetPixel(kListWidth / 2 - 12, kListHeight / 2);
    // (38, 100) lies inside the indicator's box at the middle of the list.
    EXPECT_EQ(middle, Color(0x303030)); // inside the indicator's box
    list_->SetBusy(false, true);
    Settle();
    EXPECT_EQ(list_->GetPendingScroll(), 0);
    // Once no longer busy, the slide finishes and Tick reports nothing left to do.
    EXPECT_FALSE(list_->Tick());
}

TEST_F(ListWidgetTest, ResizeRebuildsTheRowCache) {
    Make(100);
    list_->Resize(kListWidth, 400, true);
    // 400 pixels hold 20 rows, and the scroll bar's height and page follow.
    EXPECT_EQ(list_->GetVisibleRowCount(), 20);
    EXPECT_EQ(list_->GetScrollBar().GetSize().height, 400);
    EXPECT_EQ(list_->GetScrollBar().GetPage(), 20);
    // Row 15 lay beyond the old ten rows; after the resize it is rendered at y 300 to 319.
    EXPECT_EQ(list_->GetCanvas().GetPixel(50, 15 * kRowHeight + 10), Color(uint32_t(0x010203 * 16)));
}

} // namespace
} // namespace quillan
