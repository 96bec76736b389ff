/*
 * Paints header button glyphs and a count badge onto a Canvas, deriving every coordinate from the
 * given rectangle so the shapes scale with it. Each Draw*Button call first paints the shared face
 * with DrawFace and then fills its symbol in colors.symbol over it, so the face must come first.
 * Curved strokes run inside an AntiAliasScope, which turns anti-aliasing on and puts the canvas's
 * earlier option word back when the scope ends. Straight fills and polygons are drawn outside that
 * scope.
 */
#include "ui/GlyphPainter.h"

#include "ui/TextFormat.h"

#include <algorithm>
#include <string>

namespace quillan {

namespace {

// Keeps the canvas's option word for the life of the object, with anti-aliasing switched on.
class AntiAliasScope {
public:
    // The option word is read once here, so the destructor restores exactly what the caller had,
    // other bits included.
    explicit AntiAliasScope(Canvas& canvas) : canvas_(canvas), options_(canvas.GetOptions()) {
        canvas_.SetOptions(options_ | Canvas::kAntiAlias);
    }
    ~AntiAliasScope() { canvas_.SetOptions(options_); }
    AntiAliasScope(const AntiAliasScope&) = delete;
    AntiAliasScope& operator=(const AntiAliasScope&) = delete;

private:
    Canvas& canvas_;
    uint32_t options_;
};

void FillLine(Canvas& canvas, Color color, const Rect& rect) {
    canvas.FillRect(rect, Brush(color));
}

} // namespace

void GlyphPainter::DrawFace(Canvas& canvas, const Colors& colors, const Rect& rect) {
    // A rectangle narrower or shorter than 3 pixels gets no face at all, but the callers still go
    // on to fill their symbols.
    if (rect.GetWidth() < 3 || rect.GetHeight() < 3) {
        return;
    }
    const int middle = rect.top + rect.GetHeight() / 2;
    canvas.GradientFill(kFaceEdge, colors.face, Rect{rect.left, rect.top, rect.right, middle}, true);
    canvas.GradientFill(colors.face, kFaceEdge, Rect{rect.left, middle, rect.right, rect.bottom}, true);
    // Four lines that leave the corner pixels out.
    FillLine(canvas, colors.border, Rect{rect.left + 1, rect.top, rect.right - 1, rect.top + 1});
    // Rectangles are right- and bottom-exclusive here, so each line is one pixel thick and the
    // bottom and right lines sit on the last row and column inside the rectangle.
    FillLine(canvas, colors.border, Rect{rect.left + 1, rect.bottom - 1, rect.right - 1, rect.bottom});
    FillLine(canvas, colors.border, Rect{rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1});
    FillLine(canvas, colors.border, Rect{rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1});
}

// For a 24 by 24 rectangle at the origin, thickness = 21/4 - 1 = 4, half = 17/2 - 1 = 7, x0 = 4,
// x1 = 11 and y0 = 4. That gives a shaft from x 4 to 11 between y 8 and 14, and a head that
// reaches its tip at (19, 11). The tenth point repeats the first to close the outline.
std::array<Point, 10> GlyphPainter::ComputeForwardArrow(const Rect& rect) {
    const int width = rect.GetWidth();
    const int height = rect.GetHeight();
    const int thickness = (width - 3) / 4 - 1;
    const int half = (width - thickness - 3) / 2 - 1;
    const int x0 = rect.left + width / 2 - half - 1;
    const int x1 = x0 + half;
    const int y0 = rect.top + height / 2 - half - 1;
    return {Point{x0, y0 + thickness},
            Point{x1, y0 + thickness},
            Point{x1 - thickness, y0},
            Point{x1 + 1, y0},
            Point{x1 + 1 + half, y0 + half},
            Point{x1 + 1, y0 + 2 * half},
            Point{x1 - thickness, y0 + 2 * half},
            Point{x1, y0 + 2 * half - thickness},
            Point{x0, y0 + 2 * half - thickness},
            Point{x0, y0 + thickness}};
}

void GlyphPainter::DrawForwardButton(Canvas& canvas, const Colors& colors, const Rect& rect) {
    DrawFace(canvas, colors, rect);
    const auto arrow = ComputeForwardArrow(rect);
    canvas.FillPolygon(colors.symbol, colors.symbol, arrow.data(), int(arrow.size()));
}

void GlyphPainter::DrawBackButton(Canvas& canvas, const Colors& colors, const Rect& rect) {
    DrawFace(canvas, colors, rect);
    auto arrow = ComputeForwardArrow(rect);
    for (Point& point : arrow) {
        // Mirrors each x about the rectangle's middle column. With left 0 and right 24, x becomes
        // 23 - x, so the forward tip at x 19 lands at x 4.
        point.x = rect.left + rect.right - 1 - point.x;
    }
    canvas.FillPolygon(colors.symbol, colors.symbol, arrow.data(), int(arrow.size()));
}

void GlyphPainter::DrawRefreshButton(Canvas& canvas, const Colors& colors, const Rect& rect) {
    DrawFace(canvas, colors, rect);
    const int size = std::min(rect.GetWidth(), rect.GetHeight());
    const int centerX = rect.left + rect.GetWidth() / 2;
    const int centerY = rect.top + rect.GetHeight() / 2;
    // For a 24-pixel square, radius = max(7, 3) = 7 and head = max(3, 2) = 3; the floors keep the
    // shape recognisable on tiny buttons.
    const int radius = std::max(size * 3 / 10, 3);
    const int head = std::max(size / 7, 2);
    const Pen pen(Pen::Style::Solid, 1, colors.symbol);
    {
        AntiAliasScope antiAlias(canvas);
        // Three quarters of a circle, two pixels thick, open at the top right.
        for (int ring = radius - 1; ring <= radius; ++ring) {
            // Each call spans one quadrant: right point to bottom, bottom to left, and left to
            // top. The corner between the two ends is passed as the middle control point.
            canvas.DrawCurve(pen, centerX + ring, centerY, centerX + ring, centerY + ring, centerX,
                             centerY + ring, 2);
            canvas.DrawCurve(pen, centerX, centerY + ring, centerX - ring, centerY + ring, centerX - ring,
                             centerY, 2);
            canvas.DrawCurve(pen, centerX - ring, centerY, centerX - ring, centerY - ring, centerX,
                             centerY - ring, 2);
        }
    }
    // The last arc ends at (centerX, centerY - radius), so the head's flat side stands on that
    // point and its tip points right, head + 1 pixels along. With head 3 it spans y from tipY - 3
    // to tipY + 3.
    const int tipY = centerY - radius;
    const Point arrowHead[3] = {{centerX, tipY - head}, {centerX + head + 1, tipY}, {centerX, tipY + head}};
    canvas.FillPolygon(colors.symbol, colors.symbol, arrowHead, 3);
}

void GlyphPainter::DrawSearchButton(Canvas& canvas, const Colors& colors, const Rect& rect) {
    DrawFace(canvas, colors, rect);
    const int size = std::min(rect.GetWidth(), rect.GetHeight());
    // For a 24-pixel square, lens = 11 and the lens box starts 4 pixels in from the left and top.
    // The inner circle, one pixel inside the outer one, makes the ring two pixels thick.
    const int lens = std::max(size / 2 - 1, 4);
    const int lensLeft = rect.left + size / 5;
    const int lensTop = rect.top + size / 5;
    const Pen pen(Pen::Style::Solid, 1, colors.symbol);
    {
        AntiAliasScope antiAlias(canvas);
        canvas.DrawCircle(pen, Rect{lensLeft, lensTop, lensLeft + lens, lensTop + lens});
        canvas.DrawCircle(pen, Rect{lensLeft + 1, lensTop + 1, lensLeft + lens - 1, lensTop + lens - 1});
    }
    // The handle: a thick stroke from the lens's lower right towards the face's corner.
    const int radius = lens / 2;
    // The handle starts about 0.7 of the lens radius out along the diagonal from its centre, near
    // where that line meets the ring. With radius 5 the start is 5 + 3 = 8 pixels from lensLeft
    // and lensTop.
    const int startX = lensLeft + radius + radius * 7 / 10;
    const int startY = lensTop + radius + radius * 7 / 10;
    const int endX = rect.right - size / 6;
    const int endY = rect.bottom - size / 6;
    const int thickness = std::max(size / 12, 1);
    // Both ends are offset by plus and minus thickness across the diagonal, turning the line into
    // a parallelogram-shaped band. A 24-pixel face gives thickness 2.
    const Point handle[4] = {{startX - thickness, startY + thickness},
                             {startX + thickness, startY - thickness},
                             {endX + thickness, endY - thickness},
                             {endX - thickness, endY + thickness}};
    canvas.FillPolygon(colors.symbol, colors.symbol, handle, 4);
}

void GlyphPainter::DrawSortButton(Canvas& canvas, const Colors& colors, const Rect& rect, bool descending) {
    DrawFace(canvas, colors, rect);
    const int size = std::min(rect.GetWidth(), rect.GetHeight());
    const int margin = size / 5;
    const int barHeight = std::max(size / 9, 1);
    // For a 24-pixel square, margin is 4, barHeight 2 and gap (24 - 8 - 6) / 2 = 5, so the bars
    // start 4, 11 and 18 rows below the top.
    const int gap = std::max((size - 2 * margin - 3 * barHeight) / 2, 1);
    const int barsLeft = rect.left + margin;
    const int longest = rect.GetWidth() * 5 / 10;
    for (int bar = 0; bar < 3; ++bar) {
        // step sizes each bar in thirds of longest. With longest 12, the ascending bars are 4, 8
        // and 12 wide from top to bottom, and the descending ones 12, 8 and 4.
        const int step = descending ? 3 - bar : bar + 1;
        const int top = rect.top + margin + bar * (barHeight + gap);
        FillLine(canvas, colors.symbol, Rect{barsLeft, top, barsLeft + longest * step / 3, top + barHeight});
    }
    // An arrow beside the bars pointing the way the order runs.
    const int arrowX = rect.right - margin - size / 10;
    const int head = std::max(size / 8, 2);
    const int top = rect.top + margin;
    const int bottom = rect.bottom - margin;
    FillLine(canvas, colors.symbol,
             Rect{arrowX - barHeight / 2, top, arrowX - barHeight / 2 + barHeight, bottom});
    const int tipY = descending ? bottom : top;
    const int baseY = descending ? bottom - head : top + head;
    const Point arrowHead[3] = {{arrowX - head, baseY}, {arrowX, tipY}, {arrowX + head, baseY}};
    canvas.FillPolygon(colors.symbol, colors.symbol, arrowHead, 3);
}

// The previous and next faces: a bar at one edge and a triangle pointing at it from the other.
void GlyphPainter::DrawBarredTriangle(Canvas& canvas, const Colors& colors, const Rect& rect, bool barAtTop) {
    DrawFace(canvas, colors, rect);
    const int size = std::min(rect.GetWidth(), rect.GetHeight());
    const int half = std::max(size * 3 / 10, 2);
    const int centerX = rect.left + rect.GetWidth() / 2;
    const int centerY = rect.top + rect.GetHeight() / 2;
    const int barHeight = std::max(size / 10, 1);
    // For a 24-pixel square, half is 7 and barHeight 2. A top bar then fills rows centerY - 7 and
    // - 6, while a bottom bar fills rows centerY + 6 and + 7, ending on centerY + half.
    const int barTop = barAtTop ? centerY - half : centerY + half - barHeight + 1;
    FillLine(canvas, colors.symbol, Rect{centerX - half, barTop, centerX + half + 1, barTop + barHeight});
    const int baseY = barAtTop ? centerY + half : centerY - half;
    // With half 7 and barHeight 2, the tip sits at centerY - 4 under a top bar and at centerY + 5
    // above a bottom bar. The base lies on the opposite edge, at centerY plus or minus 7.
    const int tipY = barAtTop ? centerY - half + barHeight + 1 : centerY + half - barHeight;
    const Point triangle[3] = {{centerX - half, baseY}, {centerX, tipY}, {centerX + half, baseY}};
    canvas.FillPolygon(colors.symbol, colors.symbol, triangle, 3);
}

void GlyphPainter::DrawPreviousButton(Canvas& canvas, const Colors& colors, const Rect& rect) {
    DrawBarredTriangle(canvas, colors, rect, true);
}

void GlyphPainter::DrawNextButton(Canvas& canvas, const Colors& colors, const Rect& rect) {
    DrawBarredTriangle(canvas, colors, rect, false);
}

Rect GlyphPainter::DrawCountBadge(Canvas& canvas, const Font& font, int count, int right, int top, Color fill,
                                  Color text) {
    const std::string digits = std::to_string(count);
    // to_string yields only ASCII digits and a possible minus sign, so widening each char to
    // char16_t keeps the text exact.
    const std::u16string label(digits.begin(), digits.end());
    const Size extent = canvas.MeasureText(font, label);
    const int height = font.GetHeight() + 4;
    // The pill is never narrower than it is tall, so a short number gets a circle. With a font 12
    // high (height 16) and text 7 wide, the width is max(16, 7 + 8 + 2) = 17.
    const int width = std::max(height, extent.width + height / 2 + 2);
    const Rect badge{right - width, top, right, top + height};
    const Pen pen(Pen::Style::Solid, 1, fill);
    {
        AntiAliasScope antiAlias(canvas);
        // Two end circles with diameter height round off the pill; the rectangle below joins their
        // centres without anti-aliasing.
        canvas.FillCircle(pen, Rect{badge.left, badge.top, badge.left + height, badge.bottom});
        canvas.FillCircle(pen, Rect{badge.right - height, badge.top, badge.right, badge.bottom});
    }
    canvas.FillRect(Rect{badge.left + height / 2, badge.top, badge.right - height / 2, badge.bottom},
                    Brush(fill));
    const bool transparent = canvas.IsTransparentText();
    canvas.SetTransparentText(true);
    canvas.DrawTextColored(font, text, fill, badge, label,
                           text_format::kCenter | text_format::kVerticalCenter | text_format::kSingleLine |
                               text_format::kNoClip);
    canvas.SetTransparentText(transparent);
    return badge;
}

} // namespace quillan
