/*
 * Checks SeekBar drawn on a FakeHost: how a percent becomes a position against the maximum, how an
 * x coordinate maps onto the track, when a position change repaints, and how the fill and thumb
 * are drawn. Every bar is created kWidth wide so that the track covers x 4 to 104.
 */
#include "ui/SeekBar.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::FakeHost;

// 108 pixels wide: a track of 100 pixels from x = 4 to 104.
constexpr int kWidth = 108;

TEST(SeekBarTest, APercentSetsThePositionOfTheMaximum) {
    struct Case {
        int maximum;
        int percent;
        int position;
    };
    const Case cases[] = {
        {360000, 100, 360000}, {360000, 50, 180000}, {360000, 0, 0}, {7, 50, 3}, // 3.5 truncated
        {7, 100, 7},                                                             // exactly the maximum
        {333, 99, 329},                                                          // 329.67 truncated
    };
    for (const Case& set : cases) {
        // A fresh host and bar for each case, so no earlier maximum carries over.
        SCOPED_TRACE(testing::Message() << set.percent << "% of " << set.maximum);
        FakeHost host;
        SeekBar bar;
        ASSERT_TRUE(bar.Create(&host, nullptr, kWidth, SeekBar::kHeight));
        bar.SetMaximum(set.maximum);
        bar.SetPercent(set.percent);
        EXPECT_EQ(bar.GetPosition(), set.position);
    }
}

TEST(SeekBarTest, ThePenPositionAgainstTheTrackGivesThePercent) {
    FakeHost host;
    SeekBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, kWidth, SeekBar::kHeight));
    // x at or left of 4 clamps to 0 and x at or past 104 clamps to 100. In between, percent is x -
    // 4, so 54 gives 50.
    const int cases[][2] = {{-5, 0},  {0, 0},    {3, 0},     {4, 0},    {5, 1},
                            {54, 50}, {103, 99}, {104, 100}, {500, 100}};
    for (const auto& [x, percent] : cases) {
        EXPECT_EQ(bar.GetPercentAt(x), percent) << "x " << x;
    }
}

TEST(SeekBarTest, ThePositionRepaintsOnlyWhenTheFillMovesByAPixel) {
    FakeHost host;
    SeekBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, kWidth, SeekBar::kHeight));
    bar.SetMaximum(100000); // 1,000 hundredths a pixel
    const int repaints = host.repaints;
    // Positions 0 to 975 all fall inside the first pixel of fill, so none of them triggers a
    // repaint.
    for (int position = 0; position < 1000; position += 25) {
        bar.SetPosition(position);
    }
    EXPECT_EQ(host.repaints, repaints);
    // 1000 is the first position that moves the fill by a whole pixel.
    bar.SetPosition(1000);
    EXPECT_EQ(host.repaints, repaints + 1);
    // The filled part reaches the pixel the position stands for.
    bar.SetPosition(50000);
    // Half of 100000 fills up to x = 54, so x = 44 is inside the fill and x = 64 is beyond it.
    // Only the green channel is compared.
    const Color filled = bar.GetCanvas().GetPixel(4 + 40, SeekBar::kHeight / 2);
    const Color empty = bar.GetCanvas().GetPixel(4 + 60, SeekBar::kHeight / 2);
    EXPECT_GT(filled.GetGreen(), 0x70);
    EXPECT_LT(empty.GetGreen(), 0x40);
}

TEST(SeekBarTest, DraggingShowsOnTheThumb) {
    FakeHost host;
    SeekBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, kWidth, SeekBar::kHeight));
    bar.SetPercent(50);
    // The thumb sits over the track at x = 4 + 50 for 50%, and is sampled one pixel down from the
    // top.
    const Point thumb{4 + 50, 1};
    const Color resting = bar.GetCanvas().GetPixel(thumb);
    bar.SetDragging(true);
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_NE(bar.GetCanvas().GetPixel(thumb).GetValue(), resting.GetValue());
}

} // namespace
} // namespace quillan
