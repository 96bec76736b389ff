#pragma once

#include "ui/Color.h"
#include "ui/DeviceScale.h"
#include "ui/RasterOperation.h"
#include "ui/Rect.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace quillan {

// The drawing algorithms that work on a surface's pixels directly: gradients, Wu's anti-aliased
// line and circle, the midpoint circle, block copies with raster operations, masked copies. Every
// write is clipped to the given rectangle. The surface is a 32-bit RGB image.
//
// Coordinates are logical pixels. On a surface with a device pixel ratio above 1 (DeviceScale),
// single pixels (Get, Plot, and the midpoint circle built on them) address whole blocks of device
// pixels, so they behave exactly as at ratio 1 and come out enlarged. Wu's slanted lines and
// circles run at device resolution, one logical pixel thick; fills, gradients, copies and icons
// cover their rectangles at device resolution. A copy between surfaces of one ratio moves device
// pixels as they are, never reading beyond the logical rectangle copied; a copy from an image of
// another ratio (a picture at its natural size) is scaled to the nearest device pixel.
class SurfacePixels {
public:
    // The clip is in logical pixels.
    SurfacePixels(QImage& surface, const Rect& clip);

    bool Contains(int x, int y) const { return clip_.Contains(Point{x, y}); }
    Color Get(int x, int y) const;
    void Plot(int x, int y, Color color);
    // Each channel becomes background x (1 - strength) + colour x strength.
    void PlotWithStrength(int x, int y, Color color, double strength);

    // Two-colour linear gradient from the rectangle's left (top, when vertical) edge to its right
    // (bottom) edge, interpolated on 16-bit channels.
    void FillGradient(Color first, Color second, const Rect& rect, bool vertical);
    void FillSolid(Color color, const Rect& rect);

    // Wu's line with luminance weighting; both end points are plotted in the line colour.
    void DrawWuLine(Color color, int x1, int y1, int x2, int y2);
    // Wu's circle of radius width / 2 inside the rectangle, outline or filled.
    void DrawWuCircle(Color color, const Rect& rect, bool filled);
    void DrawMidpointCircle(Color color, const Rect& rect);

    // Copies the source's pixels from sourceOrigin into the target rectangle, combining them by the
    // operation; parts outside sourceBounds or the clip are left alone.
    void Blit(const Rect& target, const QImage& source, const Rect& sourceBounds, Point sourceOrigin,
              RasterOperation operation);
    // The three-pass transparent copy: XOR the source, AND a mask that is white where the source
    // has the transparent colour and black elsewhere, XOR the source again.
    void BlitTransparent(const Rect& target, const QImage& source, Point sourceOrigin, Color transparent);
    // Stretches an icon over the rectangle: target = (target AND mask) XOR colour, nearest pixel.
    void StretchMasked(const Rect& target, const QImage& colour, const QImage& mask);

    // 0.299 red + 0.587 green + 0.114 blue.
    static double Luminance(Color color);

private:
    SurfacePixels(QImage& surface, const Rect& clip, DeviceScale scale);
    // The same surface addressed in device pixels (a ratio of 1), clipped alike.
    SurfacePixels DeviceView() const;
    // Which source device pixel each target device pixel of a copy reads: at one whole ratio the
    // target pixel shifted, otherwise from a table per axis.
    struct SourceMap {
        Rect area;
        int shiftX = 0;
        int shiftY = 0;
        std::vector<int> columns;
        std::vector<int> rows;

        bool IsShift() const { return columns.empty(); }
        int Column(int x) const { return IsShift() ? x + shiftX : columns[size_t(x - area.left)]; }
        int Row(int y) const { return IsShift() ? y + shiftY : rows[size_t(y - area.top)]; }
    };
    SourceMap MapSource(const Rect& target, const QImage& source, const Rect& sourceBounds,
                        Point sourceOrigin) const;
    // Fills a rectangle of device pixels, clipped.
    void FillDevice(Color color, const Rect& deviceRect);
    void BlendWu(int x, int y, Color line, double lineLuminance, int weight);
    void PlotEight(int centerX, int centerY, int x, int y, Color color, double strength);

    QImage& surface_;
    DeviceScale scale_;
    Rect clip_;
    Rect deviceClip_;
};

} // namespace quillan
