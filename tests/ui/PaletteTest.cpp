/*
 * Checks the shared palette's colours and their optional pens and brushes, the Qt handles that Pen
 * and Brush keep in step with their colours, and the GlyphPainter drawing routines on a
 * BufferedCanvas. Colours are written with red in the low byte: the handle test turns
 * Color(0x0000FF) into pure red. The glyph tests paint into a 40 by 40 buffer cleared to
 * kBackground, so any pixel a painter leaves alone still reads as the background.
 */
#include "ui/Palette.h"

#include "ui/BufferedCanvas.h"
#include "ui/GlyphPainter.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(PaletteTest, SeventeenColoursWithTheirPensAndBrushes) {
    const Palette& palette = Palette::GetShared();
    EXPECT_EQ(palette.GetColor(PaletteColor::White), Color(0xFFFFFF));
    EXPECT_EQ(palette.GetColor(PaletteColor::Yellow), Color(0x33FFFF));
    EXPECT_EQ(palette.GetColor(PaletteColor::SkyBlue), Color(0xFF9966));
    int pens = 0;
    int brushes = 0;
    // Walks every index below kColorCount as a PaletteColor, so the counts cover the whole
    // palette.
    for (size_t index = 0; index < Palette::kColorCount; ++index) {
        const PaletteColor color = PaletteColor(index);
        if (const Pen* pen = palette.GetPen(color)) {
            ++pens;
            EXPECT_EQ(pen->GetColor(), palette.GetColor(color));
            EXPECT_NE(palette.GetBrush(color), nullptr); // every colour with a pen has a brush
        }
        if (const Brush* brush = palette.GetBrush(color)) {
            ++brushes;
            EXPECT_EQ(brush->GetColor(), palette.GetColor(color));
        }
    }
    // There are 11 pens and 15 brushes, and every colour with a pen also has a brush. So four
    // colours have only a brush, and kColorCount minus 15 colours, Navy among them, have neither.
    EXPECT_EQ(pens, 11);
    EXPECT_EQ(brushes, 15);
    EXPECT_EQ(palette.GetPen(PaletteColor::SteelBlue), nullptr);
    EXPECT_EQ(palette.GetBrush(PaletteColor::Navy), nullptr);
    EXPECT_EQ(palette.GetPen(PaletteColor::Raspberry), nullptr);
    EXPECT_NE(palette.GetBrush(PaletteColor::Raspberry), nullptr);
}

TEST(PenBrushTest, HandlesFollowTheColour) {
    Pen pen(Pen::Style::Solid, 1, Color(0x0000FF));
    EXPECT_EQ(pen.GetHandle().color(), QColor(255, 0, 0));
    // SetColor refreshes the Qt handle, not only the stored colour.
    pen.SetColor(Color(0x00FF00));
    EXPECT_EQ(pen.GetHandle().color(), QColor(0, 255, 0));
    // Style::None gives a Qt::NoPen handle whatever the colour.
    EXPECT_EQ(Pen(Pen::Style::None, 1, Color()).GetHandle().style(), Qt::NoPen);
    Brush brush;
    // A default brush stays hollow until a colour is set.
    EXPECT_TRUE(brush.IsHollow());
    brush.SetColor(Color(0xFF0000));
    EXPECT_FALSE(brush.IsHollow());
    EXPECT_EQ(brush.GetHandle().color(), QColor(0, 0, 255));
}

class GlyphPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test if the buffer cannot be made.
        ASSERT_TRUE(canvas_.CreateBuffer(40, 40));
        canvas_.Clear(kBackground);
    }
    static constexpr Color kBackground{0x123456};
    static constexpr GlyphPainter::Colors kColors{Color(0xB0B0B0), Color(0x202020), Color(0xFFFFFF)};
    BufferedCanvas canvas_;
};

TEST_F(GlyphPainterTest, ForwardArrowPointsFollowTheFaceSize) {
    // The Rect is given as left, top, right, bottom, so this face is 20 by 20.
    const auto points = GlyphPainter::ComputeForwardArrow(Rect{10, 20, 30, 40});
    // w = 20: thickness 3, half-size 6, x0 = 13, x1 = 19, y0 = 23.
    const Point expected[10] = {{13, 26}, {19, 26}, {16, 23}, {20, 23}, {26, 29},
                                {20, 35}, {16, 35}, {19, 32}, {13, 32}, {13, 26}};
    // The ten points trace a closed outline. The shaft runs from x 13 to 19 at rows 26 and 32,
    // which is 3 either side of 29. The head runs from row 23 to 35 with its tip at (26, 29). The
    // first point is repeated to close the outline.
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(points[size_t(index)], expected[index]) << index;
    }
}

TEST_F(GlyphPainterTest, FaceHasAGradientInsideABorderWithoutCorners) {
    const Rect rect{4, 4, 24, 24};
    GlyphPainter::DrawForwardButton(canvas_, kColors, rect);
    // The border leaves the corner pixels to the gradient, whose edges are 0x5C5C5C.
    EXPECT_EQ(canvas_.GetPixel(4, 4), GlyphPainter::kFaceEdge);
    EXPECT_EQ(canvas_.GetPixel(23, 23), GlyphPainter::kFaceEdge);
    // Right and bottom are exclusive: (23, 23) is the last pixel inside, and (3, 3) lies outside.
    EXPECT_EQ(canvas_.GetPixel(3, 3), kBackground);
    EXPECT_EQ(canvas_.GetPixel(10, 4), kColors.border);
    EXPECT_EQ(canvas_.GetPixel(4, 10), kColors.border);
    EXPECT_EQ(canvas_.GetPixel(23, 12), kColors.border);
    // Darker at the edges, the face colour in the middle.
    EXPECT_LT(canvas_.GetPixel(6, 5).GetRed(), canvas_.GetPixel(6, 13).GetRed());
    EXPECT_EQ(canvas_.GetPixel(6, 14), kColors.face);
    // The arrow's head (tip at 20, 13) and shaft are filled.
    EXPECT_EQ(canvas_.GetPixel(16, 13), kColors.symbol);
    EXPECT_EQ(canvas_.GetPixel(9, 12), kColors.symbol);
    // Right of the tip the two pixels match, so the arrow stops before column 21.
    EXPECT_EQ(canvas_.GetPixel(21, 13), canvas_.GetPixel(22, 13));
}

TEST_F(GlyphPainterTest, BackButtonMirrorsTheForwardButton) {
    BufferedCanvas back;
    ASSERT_TRUE(back.CreateBuffer(40, 40));
    back.Clear(kBackground);
    const Rect rect{4, 4, 28, 28};
    GlyphPainter::DrawForwardButton(canvas_, kColors, rect);
    GlyphPainter::DrawBackButton(back, kColors, rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            // Mirroring maps column x to left + right - 1 - x, so with left 4 and right 28, column
            // 4 pairs with 27.
            ASSERT_EQ(canvas_.GetPixel(x, y), back.GetPixel(rect.left + rect.right - 1 - x, y))
                << x << "," << y;
        }
    }
}

TEST_F(GlyphPainterTest, EveryPainterDrawsInsideItsRectangle) {
    const Rect rect{8, 8, 30, 30};
    // Unary + turns each captureless lambda into a plain function pointer, so the initializer list
    // has a single element type.
    const auto painters = {
        +[](Canvas& canvas, const GlyphPainter::Colors& colors, const Rect& face) {
            GlyphPainter::DrawRefreshButton(canvas, colors, face);
        },
        +[](Canvas& canvas, const GlyphPainter::Colors& colors, const Rect& face) {
            GlyphPainter::DrawSearchButton(canvas, colors, face);
        },
        +[](Canvas& canvas, const GlyphPainter::Colors& colors, const Rect& face) {
            GlyphPainter::DrawSortButton(canvas, colors, face, true);
        },
        +[](Canvas& canvas, const GlyphPainter::Colors& colors, const Rect& face) {
            GlyphPainter::DrawPreviousButton(canvas, colors, face);
        },
        +[](Canvas& canvas, const GlyphPainter::Colors& colors, const Rect& face) {
            GlyphPainter::DrawNextButton(canvas, colors, face);
        },
    };
    for (const auto painter : painters) {
        canvas_.Clear(kBackground);
        painter(canvas_, kColors, rect);
        int symbol = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (!rect.Contains(Point{x, y})) {
                    // Every pixel outside the face must still be the background. Inside,
                    // symbol-coloured pixels are counted to prove a symbol was drawn.
                    ASSERT_EQ(canvas_.GetPixel(x, y), kBackground) << x << "," << y;
                } else if (canvas_.GetPixel(x, y) == kColors.symbol) {
                    ++symbol;
                }
            }
        }
        // More than ten symbol pixels rules out a painter that drew only the face.
        EXPECT_GT(symbol, 10);
    }
}

TEST_F(GlyphPainterTest, CountBadgeStandsLeftOfItsRightEdge) {
    const Font font("Tahoma", 9);
    // The badge is placed by its right edge (38) and its top (2), and the rectangle it covers is
    // returned.
    const Rect badge =
        GlyphPainter::DrawCountBadge(canvas_, font, 42, 38, 2, Color(0x2925E3), Color(0xFFFFFF));
    EXPECT_EQ(badge.right, 38);
    EXPECT_EQ(badge.top, 2);
    EXPECT_EQ(badge.GetHeight(), 13);
    EXPECT_GE(badge.GetWidth(), badge.GetHeight());
    // The top row's middle pixel carries the badge colour, while (39, 8), right of the edge, keeps
    // the background.
    EXPECT_EQ(canvas_.GetPixel(badge.left + badge.GetWidth() / 2, badge.top + 1), Color(0x2925E3));
    EXPECT_EQ(canvas_.GetPixel(39, 8), kBackground);
}

} // namespace
} // namespace quillan
