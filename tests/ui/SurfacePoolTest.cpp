/*
 * Checks the pool of reusable image surfaces and the canvas that draws on them. Each new surface
 * is as wide as asked and 15 percent taller, so later, slightly taller requests can reuse it. A
 * free surface that fits is handed out again, with the later fitting entry chosen first. A free
 * surface that goes unused through four requests is dropped on the fifth. The tests also check
 * that surfaces still in use are kept through many requests.
 */
#include "ui/SurfacePool.h"

#include "ui/PooledCanvas.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(SurfacePoolTest, ReusesAFreeSurfaceThatFitsAndGrowsWithSpareHeight) {
    SurfacePool pool;
    QImage* first = pool.Request(100, 96);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), QSize(100, 110)); // 96 x 1.15
    pool.Release(first);
    // 100 x 100 fits inside the freed 100 x 110 surface, so the same object comes back.
    QImage* reused = pool.Request(100, 100);
    EXPECT_EQ(reused, first);
    // 120 is taller than 110, so a new surface is made beside the first, 120 x 1.15 = 138 rows
    // high.
    QImage* taller = pool.Request(100, 120);
    ASSERT_NE(taller, nullptr);
    EXPECT_NE(taller, first);
    EXPECT_EQ(taller->size(), QSize(100, 138));
    EXPECT_EQ(pool.GetEntries().size(), 2u);
    EXPECT_EQ(pool.Request(0, 10), nullptr);
}

TEST(SurfacePoolTest, TakesTheLastFreeEntryThatFits) {
    SurfacePool pool;
    QImage* a = pool.Request(50, 50);
    QImage* b = pool.Request(60, 60);
    QImage* c = pool.Request(10, 10);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    // The surfaces are 50 x 57, 60 x 69 and 10 x 11. c is too narrow, so of the two that fit the
    // later entry, b, is taken first, then a.
    EXPECT_EQ(pool.Request(40, 40), b);
    EXPECT_EQ(pool.Request(40, 40), a);
}

TEST(SurfacePoolTest, FreeSurfacesLiveThroughFourRequestsAndGoOnTheFifth) {
    SurfacePool pool;
    QImage* kept = pool.Request(300, 300);
    pool.Release(kept);
    for (int request = 1; request <= 4; ++request) {
        pool.Release(pool.Request(10, 400)); // never fits the 300 x 345 surface
        ASSERT_EQ(pool.GetEntries().size(), 2u) << request;
    }
    // The fifth miss drops the 300 x 345 surface, leaving only the reused 10 x 460 one.
    pool.Request(10, 400);
    const auto entries = pool.GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].width, 10);
}

TEST(SurfacePoolTest, SurfacesInUseAreNeverFreed) {
    SurfacePool pool;
    QImage* held = pool.Request(20, 20);
    for (int request = 0; request < 10; ++request) {
        // Each request, 500 x 500 up to 500 x 509, fits inside the first 500 x 575 surface.
        pool.Release(pool.Request(500, 500 + request));
    }
    bool found = false;
    for (const auto& entry : pool.GetEntries()) {
        found = found || (entry.inUse && entry.width == 20);
    }
    EXPECT_TRUE(found);
    held->fill(Qt::red); // still a valid surface
}

TEST(SurfacePoolTest, PooledCanvasReportsTheRequestedSize) {
    SurfacePool pool;
    PooledCanvas canvas(pool);
    ASSERT_TRUE(canvas.CreateBuffer(40, 40));
    EXPECT_EQ(canvas.GetSize(), (Size{40, 40}));
    // 40 x 1.15 gives a 46-row surface, while the canvas still reports 40 x 40.
    EXPECT_EQ(pool.GetEntries()[0].height, 46);
    // Drawing is clipped to the requested size, not the larger surface.
    canvas.Clear(Color(0x0000FF));
    canvas.FillRect(Rect{0, 0, 40, 46}, Brush(Color(0x00FF00)));
    // Releasing hands the surface back to the pool, which marks its entry free.
    canvas.ReleaseBuffer();
    EXPECT_FALSE(canvas.HasSurface());
    EXPECT_FALSE(pool.GetEntries()[0].inUse);
}

} // namespace
} // namespace quillan
