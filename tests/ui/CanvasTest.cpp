/*
 * Checks the drawing primitives of BufferedCanvas on small buffers by reading pixels back. It
 * covers clipped pixel access, Wu anti-aliased lines and circles, the midpoint circle, gradients,
 * quadratic curve points and round shapes. It also covers transparent and raster-operation bitmap
 * copies, overlapping in-place copies, frames, text ellipsizing and drawing, and the no-op
 * behaviour of a canvas without a surface. Most tests draw black on white, so the red channel
 * alone gives a pixel's darkness.
 */
#include "ui/BitmapImage.h"
#include "ui/BufferedCanvas.h"
#include "ui/SurfacePixels.h"
#include "ui/TextFormat.h"

#include <gtest/gtest.h>
#include <set>

namespace quillan {
namespace {

constexpr Color kWhite{0xFFFFFF};
constexpr Color kBlack{0x000000};

// A canvas of its own size, cleared to a colour.
class CanvasTest : public ::testing::Test {
protected:
    // Builds a fresh buffer on each call, so a test can call it again to start over on a clean
    // surface.
    void Make(int width, int height, Color background) {
        ASSERT_TRUE(canvas_.CreateBuffer(width, height));
        canvas_.Clear(background);
    }
    int Red(int x, int y) const { return canvas_.GetPixel(x, y).GetRed(); }

    BufferedCanvas canvas_;
};

TEST_F(CanvasTest, ClearAndPixelsStayInsideTheSurface) {
    Make(4, 3, Color(0x123456));
    EXPECT_EQ(canvas_.GetSize(), (Size{4, 3}));
    EXPECT_EQ(canvas_.GetPixel(3, 2), Color(0x123456));
    canvas_.SetPixel(kBlack, 1, 1);
    canvas_.SetPixel(kBlack, 4, 1); // outside: ignored
    canvas_.SetPixel(kBlack, -1, 0);
    EXPECT_EQ(canvas_.GetPixel(1, 1), kBlack);
    // Reads outside the surface give the default Color rather than failing.
    EXPECT_EQ(canvas_.GetPixel(4, 1), Color());
}

TEST_F(CanvasTest, WuLineBlendsTheTwoPixelsAcrossTheIdealLine) {
    Make(12, 6, kWhite);
    canvas_.SetOptions(Canvas::kAntiAlias);
    // From (0, 0) to (10, 3) the line is x-major: one step per column, with y rising by 0.3 per
    // column.
    canvas_.DrawLine(Pen(Pen::Style::Solid, 1, kBlack), 0, 0, 10, 3);
    EXPECT_EQ(canvas_.GetPixel(0, 0), kBlack);
    EXPECT_EQ(canvas_.GetPixel(10, 3), kBlack);
    // Step 1: the accumulator holds (3 << 16) / 10 = 19660, weight 76 for the pixel on the line's
    // row and 76 xor 255 = 179 for the one below.
    EXPECT_EQ(canvas_.GetPixel(1, 0), Color(76, 76, 76));
    EXPECT_EQ(canvas_.GetPixel(1, 1), Color(179, 179, 179));
    // Every inner column has exactly two blended pixels whose darkness adds up to a full pixel.
    for (int x = 1; x < 10; ++x) {
        int touched = 0;
        int darkness = 0;
        for (int y = 0; y < 6; ++y) {
            if (Red(x, y) != 255) {
                ++touched;
                darkness += 255 - Red(x, y);
            }
        }
        EXPECT_LE(touched, 2) << "column " << x;
        EXPECT_EQ(darkness, 255) << "column " << x;
    }
}

TEST_F(CanvasTest, WuLineWeightsFlipForALineLighterThanItsBackground) {
    Make(12, 6, kBlack);
    canvas_.SetOptions(Canvas::kAntiAlias);
    canvas_.DrawLine(Pen(Pen::Style::Solid, 1, kWhite), 0, 0, 10, 3);
    // On black, the white pen leaves row 0 at x = 1 with brightness 179 and row 1 with 76. That is
    // the same 70/30 share of pen colour the black line got on white, so the weights are swapped
    // when the pen is lighter than the background.
    EXPECT_EQ(canvas_.GetPixel(1, 0), Color(179, 179, 179));
    EXPECT_EQ(canvas_.GetPixel(1, 1), Color(76, 76, 76));
}

TEST_F(CanvasTest, WuLineIsTheSameDrawnFromEitherEnd) {
    BufferedCanvas reversed;
    ASSERT_TRUE(reversed.CreateBuffer(16, 16));
    reversed.Clear(kWhite);
    reversed.SetOptions(Canvas::kAntiAlias);
    Make(16, 16, kWhite);
    canvas_.SetOptions(Canvas::kAntiAlias);
    const Pen pen(Pen::Style::Solid, 1, Color(0x2040C0));
    canvas_.DrawLine(pen, 2, 1, 7, 14);
    reversed.DrawLine(pen, 7, 14, 2, 1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Every pixel matches, so the result does not depend on which end is drawn first.
            ASSERT_EQ(canvas_.GetPixel(x, y), reversed.GetPixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, WuLineDrawsStraightAndDiagonalLinesSolid) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{1, 2, 8, 2}, {3, 0, 3, 7}, {0, 0, 6, 6}, {7, 0, 1, 6}};
    for (const Case& test : cases) {
        Make(10, 10, kWhite);
        canvas_.SetOptions(Canvas::kAntiAlias);
        canvas_.DrawLine(Pen(Pen::Style::Solid, 1, kBlack), test.x1, test.y1, test.x2, test.y2);
        int black = 0;
        int grey = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int red = Red(x, y);
                black += red == 0;
                grey += red != 0 && red != 255;
            }
        }
        // Lines with no fractional step plot one solid pixel per step: {1, 2, 8, 2} gives 8 and
        // the diagonal {0, 0, 6, 6} gives 7.
        EXPECT_EQ(black, std::max(std::abs(test.x2 - test.x1), std::abs(test.y2 - test.y1)) + 1);
        EXPECT_EQ(grey, 0);
    }
}

TEST_F(CanvasTest, WuCircleIsSymmetricWithTheGivenStrengths) {
    Make(24, 24, kWhite);
    canvas_.SetOptions(Canvas::kAntiAlias);
    canvas_.DrawCircle(Pen(Pen::Style::Solid, 1, kBlack), Rect{2, 2, 22, 22});
    const int center = 12;
    const int radius = 10;
    // The axis end points at strength 0.93: 255 x 0.07.
    for (const Point point : {Point{center + radius, center}, Point{center - radius, center},
                              Point{center, center + radius}, Point{center, center - radius}}) {
        EXPECT_EQ(Red(point.x, point.y), 17);
    }
    // x = 1: y_exact = sqrt(99), d = 10 - y_exact; the outer point at (1 - d) x 0.93 and the inner
    // one at d x 0.93.
    const double fraction = 10.0 - std::sqrt(99.0);
    // fraction = 10 - sqrt(99) ≈ 0.050, so the outer pixel gets 0.95 x 0.93 ≈ 0.883 of the pen,
    // red int(255 x 0.117) = 29. The inner pixel gets about 0.047, red 243.
    EXPECT_EQ(Red(center + 1, center + 10), int(255 * (1.0 - (1.0 - fraction) * 0.93)));
    EXPECT_EQ(Red(center + 1, center + 9), int(255 * (1.0 - fraction * 0.93)));
    // Eight-way symmetry: each pixel of the first quadrant matches its mirrors in x, in y, in
    // both, and across the diagonal.
    for (int x = 0; x <= radius; ++x) {
        for (int y = 0; y <= radius; ++y) {
            const int value = Red(center + x, center + y);
            ASSERT_EQ(Red(center - x, center + y), value) << x << "," << y;
            ASSERT_EQ(Red(center + x, center - y), value);
            ASSERT_EQ(Red(center - x, center - y), value);
            ASSERT_EQ(Red(center + y, center + x), value);
        }
    }
    EXPECT_EQ(Red(center, center), 255); // an outline leaves the inside alone
}

TEST_F(CanvasTest, FilledWuCircleIsSolidInsideAndSoftAtTheEdge) {
    Make(24, 24, kWhite);
    canvas_.SetOptions(Canvas::kAntiAlias);
    canvas_.FillCircle(Pen(Pen::Style::Solid, 1, kBlack), Rect{2, 2, 22, 22});
    for (const Point point : {Point{12, 12}, Point{15, 15}, Point{12, 4}, Point{5, 12}, Point{17, 8}}) {
        EXPECT_EQ(Red(point.x, point.y), 0) << point.x << "," << point.y;
    }
    // The filled edge at (22, 12) has the outline's axis strength, 17, while (1, 1) outside the
    // rectangle stays white.
    EXPECT_EQ(Red(22, 12), 17);
    EXPECT_EQ(Red(1, 1), 255);
}

TEST_F(CanvasTest, MidpointCircleWithoutAntiAliasing) {
    Make(16, 16, kWhite);
    canvas_.DrawCircle(Pen(Pen::Style::Solid, 1, kBlack), Rect{3, 3, 13, 13});
    // Without kAntiAlias only pure black or white appears; plotted holds offsets from the centre
    // (8, 8) of a radius-5 circle.
    std::set<std::pair<int, int>> plotted;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int red = Red(x, y);
            ASSERT_TRUE(red == 0 || red == 255);
            if (red == 0) {
                plotted.insert({x - 8, y - 8});
            }
        }
    }
    EXPECT_TRUE(plotted.count({0, 5}) && plotted.count({5, 0}) && plotted.count({0, -5}) &&
                plotted.count({-5, 0}));
    for (const auto& [x, y] : plotted) {
        EXPECT_TRUE(plotted.count({-x, y}) && plotted.count({y, x})) << x << "," << y;
        // Each plotted point lies within 0.75 of radius 5 and has its x mirror and diagonal swap
        // plotted too.
        EXPECT_NEAR(std::sqrt(double(x * x + y * y)), 5.0, 0.75);
    }
}

TEST_F(CanvasTest, GradientRunsFromTheFirstColourToTheSecond) {
    Make(33, 17, kWhite);
    const Color first(200, 0, 10);
    const Color second(0, 100, 250);
    // Horizontal gradient over x = 1 to 32, with the right edge exclusive: the first colour is in
    // the left column and the second in the last, x = 0 is untouched, and red is near 100 halfway
    // between 200 and 0.
    canvas_.GradientFill(first, second, Rect{1, 1, 33, 17}, false);
    EXPECT_EQ(canvas_.GetPixel(1, 5), first);
    EXPECT_EQ(canvas_.GetPixel(32, 5), second);
    EXPECT_EQ(canvas_.GetPixel(0, 5), kWhite);
    EXPECT_NEAR(canvas_.GetPixel(16, 9).GetRed(), 100, 4);
    EXPECT_EQ(canvas_.GetPixel(16, 1), canvas_.GetPixel(16, 16)); // horizontal: columns are uniform
    canvas_.GradientFill(first, second, Rect{0, 0, 33, 17}, true);
    EXPECT_EQ(canvas_.GetPixel(7, 0), first);
    EXPECT_EQ(canvas_.GetPixel(7, 16), second);
    EXPECT_EQ(canvas_.GetPixel(0, 8), canvas_.GetPixel(32, 8));
}

TEST_F(CanvasTest, GradientWithEqualColoursIsSolid) {
    Make(20, 20, kWhite);
    // Every diagonal pixel keeps 0x336699 exactly, so interpolating between equal colours adds no
    // rounding drift.
    canvas_.GradientFill(Color(0x336699), Color(0x336699), Rect{0, 0, 20, 20}, true);
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(canvas_.GetPixel(y, y), Color(0x336699));
    }
}

TEST_F(CanvasTest, CurveSegmentCountsFollowTheLevel) {
    const int expected[] = {3, 5, 8, 14, 27};
    for (int level = 0; level < 5; ++level) {
        // Levels 0 to 4 give 3, 5, 8, 14 and 27 segments. A curve has one more point than
        // segments, and its ends are exactly the given end points.
        EXPECT_EQ(Canvas::GetCurveSegmentCount(level), expected[level]);
        const auto points = Canvas::ComputeCurvePoints(Point{3, 40}, Point{50, -20}, Point{97, 40}, level);
        ASSERT_EQ(int(points.size()), expected[level] + 1);
        EXPECT_EQ(points.front(), (Point{3, 40}));
        EXPECT_EQ(points.back(), (Point{97, 40}));
    }
}

TEST_F(CanvasTest, CurvePointsLieOnTheParabola) {
    const auto points = Canvas::ComputeCurvePoints(Point{0, 0}, Point{64, 128}, Point{128, 0}, 1);
    // Level 1 gives 5 segments, so t = index / 5. For this quadratic Bezier, x = 2t(1 - t)·64 +
    // t²·128 = 128t and y = 2t(1 - t)·128; the 0.51 tolerance allows for rounding to whole pixels.
    ASSERT_EQ(points.size(), 6u);
    for (size_t index = 0; index < points.size(); ++index) {
        const double t = double(index) / 5.0;
        EXPECT_NEAR(points[index].x, 128.0 * t, 0.51);
        EXPECT_NEAR(points[index].y, 2 * t * (1 - t) * 128.0, 0.51);
    }
}

TEST_F(CanvasTest, RoundShapePassesThroughTheEdgeMidpoints) {
    Make(41, 31, kWhite);
    canvas_.DrawRoundShape(Pen(Pen::Style::Solid, 1, kBlack), Rect{0, 0, 41, 31}, 3);
    // The four edge midpoints of the 41 x 31 rectangle, (20, 0), (40, 15), (20, 30) and (0, 15),
    // lie on the outline, and the centre is not filled.
    EXPECT_EQ(Red(20, 0), 0);
    EXPECT_EQ(Red(40, 15), 0);
    EXPECT_EQ(Red(20, 30), 0);
    EXPECT_EQ(Red(0, 15), 0);
    EXPECT_EQ(Red(0, 0), 255); // corners are only control points
    EXPECT_EQ(Red(20, 15), 255);
}

TEST_F(CanvasTest, TransparentCopyLeavesTheTransparentColourOut) {
    Make(6, 6, Color(0x00FF00));
    BitmapImage bitmap;
    QImage source(3, 3, BitmapImage::kSurfaceFormat);
    source.fill(QColor(255, 0, 255));
    source.setPixel(1, 1, qRgb(10, 20, 30));
    source.setPixel(2, 0, qRgb(255, 255, 255));
    source.setPixel(0, 2, qRgb(0, 0, 0));
    bitmap.Attach("test", 7, source);
    // The 3 x 3 source is drawn at (2, 2), and magenta pixels leave the green background showing.
    // The other pixels land offset by 2: source (1, 1) shows at (3, 3), (2, 0) at (4, 2) and (0,
    // 2) at (2, 4).
    canvas_.DrawTransparentBitmap(bitmap, Rect{2, 2, 5, 5}, Color(255, 0, 255));
    EXPECT_EQ(canvas_.GetPixel(2, 2), Color(0x00FF00));
    EXPECT_EQ(canvas_.GetPixel(3, 3), Color(10, 20, 30));
    EXPECT_EQ(canvas_.GetPixel(4, 2), kWhite);
    EXPECT_EQ(canvas_.GetPixel(2, 4), kBlack);
    EXPECT_EQ(canvas_.GetPixel(4, 4), Color(0x00FF00));
    EXPECT_EQ(canvas_.GetPixel(1, 1), Color(0x00FF00));
}

TEST_F(CanvasTest, BlockCopiesCombineByTheRasterOperation) {
    struct Case {
        RasterOperation operation;
        uint32_t expected;
    };
    // Source 0x0F0FF0 on 0x3030FC, channel by channel: And gives 00 00 F0, Invert is xor giving 3F
    // 3F 0C, and Paint is or giving 3F 3F FC.
    const Case cases[] = {{RasterOperation::Copy, 0x0F0FF0},
                          {RasterOperation::And, 0x0000F0},
                          {RasterOperation::Invert, 0x3F3F0C},
                          {RasterOperation::Paint, 0x3F3FFC}};
    BitmapImage bitmap;
    QImage source(2, 2, BitmapImage::kSurfaceFormat);
    source.fill(Color(0x0F0FF0).ToPixel());
    bitmap.Attach("source", 0, source);
    for (const Case& test : cases) {
        Make(4, 4, Color(0x3030FC));
        canvas_.DrawBitmap(bitmap, Rect{1, 1, 4, 4}, test.operation);
        EXPECT_EQ(canvas_.GetPixel(1, 1), Color(test.expected)) << std::hex << uint32_t(test.operation);
        EXPECT_EQ(canvas_.GetPixel(3, 3), Color(0x3030FC)); // beyond the 2 x 2 bitmap
    }
}

TEST_F(CanvasTest, CopyWithinOneCanvasKeepsOverlappingRows) {
    Make(4, 8, kWhite);
    for (int y = 0; y < 8; ++y) {
        canvas_.SetPixel(Color(uint8_t(y * 10), 0, 0), 0, y);
    }
    // The rectangle is the destination and (0, 0) the source corner, so row y takes the original
    // row y - 2; for example, row 4 gets 20. Copying top down in place would overwrite row 2
    // before row 4 read it.
    canvas_.CopyFrom(canvas_, Rect{0, 2, 4, 8}, 0, 0, RasterOperation::Copy);
    for (int y = 2; y < 8; ++y) {
        EXPECT_EQ(Red(0, y), (y - 2) * 10);
    }
}

TEST_F(CanvasTest, FrameRectOutlinesJustInside) {
    Make(8, 8, kWhite);
    canvas_.FrameRect(kBlack, Rect{1, 1, 7, 7});
    EXPECT_EQ(Red(1, 1), 0);
    EXPECT_EQ(Red(6, 6), 0);
    // The colour frame covers x and y 1 and 6 of the half-open rectangle {1, 1, 7, 7}; row and
    // column 7 and the inside stay white.
    EXPECT_EQ(Red(7, 7), 255);
    EXPECT_EQ(Red(3, 3), 255);
    Make(8, 8, kWhite);
    canvas_.FrameRect(Pen(Pen::Style::Solid, 1, kBlack), Rect{1, 1, 7, 7});
    EXPECT_EQ(Red(6, 1), 0);
    EXPECT_EQ(Red(1, 6), 0);
    EXPECT_EQ(Red(7, 1), 255);
    EXPECT_EQ(Red(3, 3), 255);
}

TEST_F(CanvasTest, EllipsizeKeepsFittingTextAndShortensTheRest) {
    Make(10, 10, kWhite);
    const Font font("Tahoma", 12);
    std::u16string text = u"Short";
    const int width = canvas_.MeasureText(font, text).width;
    // With the rectangle exactly as wide as the text, nothing is cut.
    canvas_.EllipsizeText(text, Rect{0, 0, width, 10}, font);
    EXPECT_EQ(text, u"Short");

    std::u16string narrow = u"A headline far too long for the space";
    canvas_.EllipsizeText(narrow, Rect{0, 0, 3, 10}, font);
    // Three pixels leave no room for a character, so only the dots remain.
    EXPECT_EQ(narrow, u"...");

    std::u16string longer = u"A headline far too long for the space";
    const Rect rect{0, 0, 90, 10};
    canvas_.EllipsizeText(longer, rect, font);
    ASSERT_GT(longer.size(), 3u);
    EXPECT_EQ(longer.substr(longer.size() - 3), u"...");
    // The result is a prefix of the original plus "...", and it is narrower than the 90-pixel
    // rectangle.
    EXPECT_LT(canvas_.MeasureText(font, longer).width, 90);
    EXPECT_EQ(std::u16string(u"A headline far too long for the space")
                  .rfind(longer.substr(0, longer.size() - 3), 0),
              0u);
}

TEST_F(CanvasTest, EllipsizeNeverSplitsASurrogatePair) {
    Make(10, 10, kWhite);
    const Font font("Tahoma", 12);
    std::u16string text = u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";
    const int pairWidth = canvas_.MeasureText(font, u"\U0001F600").width;
    const int dotsWidth = canvas_.MeasureText(font, u"...").width;
    // This leaves room for the dots and two and a half faces, and the test checks that the kept
    // part before the dots has even length, so no pair is cut.
    canvas_.EllipsizeText(text, Rect{0, 0, dotsWidth + pairWidth * 2 + pairWidth / 2, 10}, font);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ((text.size() - 3) % 2, 0u);
}

TEST_F(CanvasTest, TextDrawsOnAnOpaqueOrTransparentBackground) {
    Make(80, 30, kWhite);
    const Font font("Tahoma", 14);
    Rect used;
    // kCalculateRect only measures: it returns the text height, sets used to top 0 with that
    // height, and draws nothing.
    const int height = canvas_.DrawText(&used, Rect{0, 0, 80, 30}, font, u"Mg",
                                        text_format::kSingleLine | text_format::kCalculateRect);
    EXPECT_GT(height, 10);
    EXPECT_EQ(canvas_.GetPixel(5, 8), kWhite); // measuring draws nothing
    EXPECT_EQ(used.top, 0);
    EXPECT_EQ(used.GetHeight(), height);

    canvas_.SetBackColor(Color(0x0000FF));
    canvas_.SetTextColor(kBlack);
    canvas_.DrawText(&used, Rect{0, 0, 80, 30}, font, u"Mg", text_format::kSingleLine);
    // With an opaque background, the whole cell up to its top-right corner takes the back colour.
    EXPECT_EQ(canvas_.GetPixel(used.right - 1, used.top), Color(0x0000FF)); // the cell's corner
    int dark = 0;
    for (int x = used.left; x < used.right; ++x) {
        dark += canvas_.GetPixel(x, used.top + height / 2).GetRed() < 64;
    }
    EXPECT_GT(dark, 0);

    Make(80, 30, kWhite);
    canvas_.SetTransparentText(true);
    canvas_.DrawTextColored(font, kBlack, Color(0x0000FF), Rect{0, 0, 80, 30}, u"Mg",
                            text_format::kSingleLine);
    // With transparent text the same corner keeps the white background.
    EXPECT_EQ(canvas_.GetPixel(used.right - 1, used.top), kWhite);
    EXPECT_EQ(canvas_.GetBackColor(), Color(0x0000FF)); // the colours are restored
}

TEST_F(CanvasTest, OperationsWithoutASurfaceDoNothing) {
    Canvas empty;
    empty.Clear(kBlack);
    empty.DrawLine(Pen(), 0, 0, 5, 5);
    empty.FillCircle(Pen(), Rect{0, 0, 4, 4});
    EXPECT_FALSE(empty.HasSurface());
    EXPECT_EQ(empty.GetSize(), (Size{}));
    EXPECT_EQ(empty.GetPixel(0, 0), Color());
}

TEST_F(CanvasTest, PlatformShapesStayInsideTheirRectangle) {
    Make(20, 20, kWhite);
    canvas_.DrawEllipse(Pen(Pen::Style::Solid, 1, kBlack), Brush(Color(0x0000FF)), Rect{2, 2, 18, 18});
    EXPECT_EQ(canvas_.GetPixel(10, 10), Color(0x0000FF));
    // The outline sits on rows 2 and 17 inside the half-open rectangle; row 18 is outside.
    EXPECT_EQ(Red(10, 2), 0);
    EXPECT_EQ(Red(10, 17), 0);
    EXPECT_EQ(Red(10, 18), 255);
    Make(20, 20, kWhite);
    canvas_.RoundRect(Pen(Pen::Style::Solid, 1, kBlack), Brush(Color(0x00FF00)), Rect{0, 0, 20, 20}, 8, 8);
    EXPECT_EQ(canvas_.GetPixel(10, 10), Color(0x00FF00));
    EXPECT_EQ(Red(10, 19), 0);
    EXPECT_EQ(Red(0, 0), 255);
}

} // namespace
} // namespace quillan
