#pragma once

#include "ui/Canvas.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Rect.h"

#include <array>

namespace quillan {

// Draws the faces of the header buttons and the count badge procedurally, every coordinate taken
// from the button's rectangle so that the glyphs scale with the header.
class GlyphPainter {
public:
    // The colours of one button: the face's middle (its edges are 0x5C5C5C), the one-pixel border
    // and the symbol's fill.
    struct Colors {
        Color face;
        Color border;
        Color symbol;
    };

    static void DrawForwardButton(Canvas& canvas, const Colors& colors, const Rect& rect);
    // The forward button's mirror image.
    static void DrawBackButton(Canvas& canvas, const Colors& colors, const Rect& rect);
    // A circular arrow.
    static void DrawRefreshButton(Canvas& canvas, const Colors& colors, const Rect& rect);
    // A magnifying glass.
    static void DrawSearchButton(Canvas& canvas, const Colors& colors, const Rect& rect);
    // Three bars growing downwards (ascending) or shrinking downwards (descending), beside an arrow.
    static void DrawSortButton(Canvas& canvas, const Colors& colors, const Rect& rect, bool descending);
    // A triangle pointing up to the previous story.
    static void DrawPreviousButton(Canvas& canvas, const Colors& colors, const Rect& rect);
    // A triangle pointing down to the next story.
    static void DrawNextButton(Canvas& canvas, const Colors& colors, const Rect& rect);
    // The number printed into a filled pill as tall as the font plus 4 pixels, its right edge at
    // `right` and its top at `top`; returns the pill's rectangle.
    static Rect DrawCountBadge(Canvas& canvas, const Font& font, int count, int right, int top, Color fill,
                               Color text);

    // The ten points of the forward arrow for a face rectangle.
    static std::array<Point, 10> ComputeForwardArrow(const Rect& rect);
    // The two-part gradient face with its border, the base of every button.
    static void DrawFace(Canvas& canvas, const Colors& colors, const Rect& rect);
    static void DrawBarredTriangle(Canvas& canvas, const Colors& colors, const Rect& rect, bool barAtTop);

    static constexpr Color kFaceEdge{0x5C5C5C};
};

} // namespace quillan
