#include "ui/DemoList.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(DemoListTest, LargerTextMakesTallerRowsAndRebuildsTheCache) {
    test::FakeHost host;
    DemoList list(1000);
    ASSERT_TRUE(list.Create(&host, nullptr, 480, 640));
    list.SetActive(true);
    list.SetTop(0);
    list.SetCurrent(3);
    list.SetTop(1);
    const int mediumRow = list.GetRowHeight();
    const int mediumRows = list.GetVisibleRowCount();
    ASSERT_TRUE(list.SetTextSize(2, true));
    EXPECT_GT(list.GetRowHeight(), mediumRow);
    EXPECT_LT(list.GetVisibleRowCount(), mediumRows);
    EXPECT_EQ(list.GetPendingScroll(), 0);
    EXPECT_EQ(list.GetScrollBar().GetPage(), list.GetVisibleRowCount());
    // The selected row (3, one below the top) is painted in the selection colour at its new place.
    // Unselected rows are near white; the selection's gradient runs from red 0x66 + 40 to 0x66.
    const int x = 4; // left of the dot: only the row background
    EXPECT_LT(list.GetCanvas().GetPixel(x, 2 * list.GetRowHeight() + list.GetRowHeight() / 2).GetRed(), 150);
    EXPECT_GT(list.GetCanvas().GetPixel(x, 1 * list.GetRowHeight() + list.GetRowHeight() / 2).GetRed(), 230);
    EXPECT_GT(list.GetCanvas().GetPixel(x, 3 * list.GetRowHeight() + list.GetRowHeight() / 2).GetRed(), 230);
    ASSERT_TRUE(list.SetTextSize(0, true));
    EXPECT_LT(list.GetRowHeight(), mediumRow);
}

TEST(DemoListTest, RestylingRendersRowsAgain) {
    test::FakeHost host;
    DemoList list(50);
    ASSERT_TRUE(list.Create(&host, nullptr, 240, 320));
    list.SetTop(0);
    const uint32_t generation = list.GetStyleGeneration();
    list.SetDescending(true);
    EXPECT_EQ(list.GetStyleGeneration(), generation + 1);
    EXPECT_TRUE(list.IsDescending());
    list.SetDescending(true);
    EXPECT_EQ(list.GetStyleGeneration(), generation + 1);
}

} // namespace
} // namespace quillan
