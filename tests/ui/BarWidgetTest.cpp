/*
 * Checks ProgressBar and ScrollBar through a FakeHost. Create resets a bar's value, maximum and
 * colours, and values and positions are clamped into their ranges. The progress fill covers its
 * share of the width, the scroll thumb is scaled to the track, and hiding a scroll bar ends a
 * drag.
 */
#include "FakeHost.h"
#include "ui/ProgressBar.h"
#include "ui/ScrollBar.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(ProgressBarTest, CreationResetsToTheCreatedBarsGreens) {
    test::FakeHost host;
    ProgressBar bar;
    bar.SetValue(40, false);
    EXPECT_EQ(bar.GetValue(), 40);
    ASSERT_TRUE(bar.Create(&host, nullptr, 102, 10));
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_EQ(bar.GetMaximum(), 100);
    // The border colour is the created bar's 0x208C20, not the constructor's 0x20A020.
    EXPECT_EQ(bar.GetCanvas().GetPixel(0, 0), Color(0x208C20));
}

TEST(ProgressBarTest, ValueStaysWithinTheMaximum) {
    test::FakeHost host;
    ProgressBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, 102, 10));
    bar.SetValue(150, true);
    EXPECT_EQ(bar.GetValue(), 100);
    bar.SetValue(-3, true);
    EXPECT_EQ(bar.GetValue(), 0);
    bar.SetValue(80, true);
    // Lowering the maximum below the value pulls the value down with it, so 80 becomes 50.
    bar.SetMaximum(50, true);
    EXPECT_EQ(bar.GetValue(), 50);
    EXPECT_EQ(bar.GetMaximum(), 50);
    bar.SetMaximum(0, true); // nothing to divide by: an empty bar, no failure
    EXPECT_EQ(bar.GetValue(), 0);
}

TEST(ProgressBarTest, FillsItsShareOfTheWidth) {
    test::FakeHost host;
    ProgressBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, 102, 10));
    bar.SetColors(Color(0x000000), Color(0x0000FF), Color(0x0000FF));
    bar.SetValue(25, true);
    const Canvas& canvas = bar.GetCanvas();
    // Value 25 of 100 on a 102-pixel bar: the fill starts inside the one-pixel border at x = 1 and
    // reaches x = 25 but not x = 27.
    EXPECT_EQ(canvas.GetPixel(1, 5), Color(0x0000FF));
    EXPECT_EQ(canvas.GetPixel(25, 5), Color(0x0000FF));
    EXPECT_NE(canvas.GetPixel(27, 5), Color(0x0000FF));
}

TEST(ScrollBarTest, ThumbFollowsTheRangeAndStaysInTheTrack) {
    test::FakeHost host;
    ScrollBar bar;
    EXPECT_FALSE(bar.IsVisible());
    ASSERT_TRUE(bar.Create(&host, nullptr, ScrollBar::kWidth, 200));
    bar.SetRange(0, 50, 10, 20);
    // Range 0 to 50 on a 200-pixel track gives 4 pixels per unit, so position 20 and page 10 put
    // the thumb at 80 to 120.
    EXPECT_FLOAT_EQ(bar.GetScale(), 4.0f);
    EXPECT_EQ(bar.GetThumbRect(), (Rect{0, 80, 14, 120}));
    bar.SetRange(0, 50, 10, 45); // position beyond maximum - page
    // 45 is clamped to 50 - 10 = 40, which moves the thumb to the end of the track, 160 to 200.
    EXPECT_EQ(bar.GetPosition(), 40);
    EXPECT_EQ(bar.GetThumbRect(), (Rect{0, 160, 14, 200}));
    EXPECT_FALSE(bar.SetPosition(99));
    EXPECT_TRUE(bar.SetPosition(-4));
    EXPECT_EQ(bar.GetPosition(), 0);
    bar.SetRange(5, 5, 1, 5);
    EXPECT_FLOAT_EQ(bar.GetScale(), 0.0f);
    EXPECT_TRUE(bar.GetThumbRect().IsEmpty());
    bar.Invalidate(true); // an empty range draws no thumb and does not fail
}

TEST(ScrollBarTest, HidingEndsADrag) {
    test::FakeHost host;
    ScrollBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, ScrollBar::kWidth, 200));
    bar.SetActive(true);
    bar.SetRange(0, 100, 10, 0);
    PointerEvent down(WM_LBUTTONDOWN, Point{5, 5});
    // With position 0 and page 10 of 100 the thumb spans the top 20 pixels, so (5, 5) lands on it
    // and starts a drag.
    EXPECT_TRUE(bar.OnPenDown(down));
    EXPECT_TRUE(bar.IsDragging());
    bar.SetVisible(false);
    EXPECT_FALSE(bar.IsDragging());
}

} // namespace
} // namespace quillan
