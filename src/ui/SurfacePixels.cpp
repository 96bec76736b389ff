/*
 * Draws at the pixel level on a 32-bit QImage through a clip rectangle in logical coordinates. A
 * DeviceScale maps those coordinates to the image's device pixels, and both the logical and device
 * clips are fixed at construction. Solid fills, gradients and plain plots write device pixels
 * directly. Anti-aliased Wu lines and circles read the background back with Get and blend into it.
 * When the scale is not the identity, most of them redraw themselves through DeviceView at device
 * resolution. Blit, BlitTransparent and StretchMasked copy from other images; Blit and
 * BlitTransparent rely on MapSource to pair each target device pixel with a source pixel.
 */
#include "ui/SurfacePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quillan {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr double kCircleStrength = 0.93;

// Linear mix per channel. For example, with background 0, colour 200 and strength 0.93, the result
// is 186.
uint8_t Mix(uint8_t background, uint8_t color, double strength) {
    return uint8_t(background * (1.0 - strength) + color * strength);
}

// One channel of Wu's blend: weight 0 gives the line, 255 the background (before any swap).
uint8_t BlendChannel(uint8_t background, uint8_t line, int weight) {
    if (background > line) {
        return uint8_t(double(background - line) * weight / 255.0 + line);
    }
    // Here the roles are reversed: weight 0 gives the background and 255 the line.
    return uint8_t(double(line - background) * weight / 255.0 + background);
}

uint32_t Combine(uint32_t target, uint32_t source, RasterOperation operation) {
    switch (operation) {
    case RasterOperation::Copy:
        // Every operation forces the alpha byte to opaque. An operation not listed returns the
        // target unchanged.
        return source | kOpaque;
    case RasterOperation::And:
        return (target & source) | kOpaque;
    case RasterOperation::Invert:
        return (target ^ source) | kOpaque;
    case RasterOperation::Paint:
        return (target | source) | kOpaque;
    }
    return target;
}

} // namespace

SurfacePixels::SurfacePixels(QImage& surface, const Rect& clip)
    : SurfacePixels(surface, clip, DeviceScale::Of(surface)) {}

SurfacePixels::SurfacePixels(QImage& surface, const Rect& clip, DeviceScale scale)
    : surface_(surface), scale_(scale) {
    // The logical clip is limited to the surface's logical size. The device clip is then limited
    // again to the real pixel bounds, since rounding can reach past them.
    clip_ = clip.Intersect(Rect{0, 0, scale_.ToLogical(surface.width()), scale_.ToLogical(surface.height())});
    deviceClip_ = scale_.ToDevice(clip_).Intersect(Rect{0, 0, surface.width(), surface.height()});
}

SurfacePixels SurfacePixels::DeviceView() const {
    // A view over the same surface with an identity scale, whose clip is this view's device clip.
    // It lets the drawing routines work in device pixels.
    return SurfacePixels(surface_, deviceClip_, DeviceScale());
}

Color SurfacePixels::Get(int x, int y) const {
    if (!Contains(x, y)) {
        return Color();
    }
    const int deviceX = scale_.ToDevice(x);
    const int deviceY = scale_.ToDevice(y);
    // A logical point inside the clip can still round to a device pixel outside it, so both checks
    // are needed.
    if (!deviceClip_.Contains(Point{deviceX, deviceY})) {
        return Color();
    }
    return Color::FromPixel(reinterpret_cast<const uint32_t*>(surface_.constScanLine(deviceY))[deviceX]);
}

void SurfacePixels::Plot(int x, int y, Color color) {
    if (!Contains(x, y)) {
        return;
    }
    if (scale_.IsIdentity()) {
        reinterpret_cast<uint32_t*>(surface_.scanLine(y))[x] = color.ToPixel();
        return;
    }
    // Fills the whole device block that the logical pixel covers, for example 2 by 2 at ratio 2.
    FillDevice(color, scale_.ToDevice(Rect{x, y, x + 1, y + 1}));
}

void SurfacePixels::PlotWithStrength(int x, int y, Color color, double strength) {
    if (!Contains(x, y)) {
        return;
    }
    // Reads the current pixel back, so the result depends on what was drawn there before.
    const Color background = Get(x, y);
    Plot(x, y,
         Color(Mix(background.GetRed(), color.GetRed(), strength),
               Mix(background.GetGreen(), color.GetGreen(), strength),
               Mix(background.GetBlue(), color.GetBlue(), strength)));
}

void SurfacePixels::FillSolid(Color color, const Rect& rect) {
    FillDevice(color, scale_.ToDevice(rect));
}

void SurfacePixels::FillDevice(Color color, const Rect& deviceRect) {
    const Rect area = deviceRect.Intersect(deviceClip_);
    if (area.IsEmpty()) {
        return;
    }
    const uint32_t pixel = color.ToPixel();
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(surface_.scanLine(y));
        std::fill(row + area.left, row + area.right, pixel);
    }
}

void SurfacePixels::FillGradient(Color first, Color second, const Rect& rect, bool vertical) {
    if (rect.IsEmpty()) {
        return;
    }
    // Channels widened to 16 bits as the gradient vertices carry them.
    const int from[3] = {first.GetRed() << 8, first.GetGreen() << 8, first.GetBlue() << 8};
    const int to[3] = {second.GetRed() << 8, second.GetGreen() << 8, second.GetBlue() << 8};
    // At device resolution: a gradient has as many steps as the device has pixels across it.
    const Rect deviceRect = scale_.ToDevice(rect);
    const int steps = vertical ? deviceRect.GetHeight() : deviceRect.GetWidth();
    // Dividing by steps - 1 makes the last pixel reach the second colour exactly, and the minimum
    // of 1 avoids dividing by zero. For example, red going from 0 to 255 over 5 pixels has last =
    // 4; at position 2 it gives 65280 * 2 / 4 = 32640, and 32640 >> 8 = 127.
    const int last = std::max(steps - 1, 1);
    const Rect area = deviceRect.Intersect(deviceClip_);
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(surface_.scanLine(y));
        for (int x = area.left; x < area.right; ++x) {
            // Positions are measured from the full rectangle, not the clipped area, so a partly
            // clipped gradient keeps its colours. The 64-bit type keeps the product from
            // overflowing on wide rectangles.
            const int64_t position = vertical ? y - deviceRect.top : x - deviceRect.left;
            uint8_t channel[3];
            for (int index = 0; index < 3; ++index) {
                channel[index] = uint8_t((from[index] + (to[index] - from[index]) * position / last) >> 8);
            }
            row[x] = Color(channel[0], channel[1], channel[2]).ToPixel();
        }
    }
}

double SurfacePixels::Luminance(Color color) {
    // Weighted brightness, with green counting most and blue least.
    return 0.299 * color.GetRed() + 0.587 * color.GetGreen() + 0.114 * color.GetBlue();
}

void SurfacePixels::BlendWu(int x, int y, Color line, double lineLuminance, int weight) {
    if (!Contains(x, y)) {
        return;
    }
    const Color background = Get(x, y);
    // The weight measures the distance from the ideal line for a line darker than its background;
    // a lighter line blends the other way round.
    if (lineLuminance >= Luminance(background)) {
        // For weights from 0 to 255, XOR with 255 equals 255 - weight.
        weight ^= 255;
    }
    Plot(x, y,
         Color(BlendChannel(background.GetRed(), line.GetRed(), weight),
               BlendChannel(background.GetGreen(), line.GetGreen(), weight),
               BlendChannel(background.GetBlue(), line.GetBlue(), weight)));
}

void SurfacePixels::DrawWuLine(Color color, int x1, int y1, int x2, int y2) {
    // Axis-aligned lines skip this branch, because Plot already fills whole device blocks for
    // them.
    if (!scale_.IsIdentity() && x1 != x2 && y1 != y2) {
        // As many device lines side by side as a logical pixel is thick, each with its own end
        // points, so that the short segments of a curve join smoothly.
        SurfacePixels device = DeviceView();
        const int thickness = scale_.ToDevice(1);
        const bool mostlyHorizontal = std::abs(x2 - x1) >= std::abs(y2 - y1);
        for (int side = 0; side < thickness; ++side) {
            // Each copy is shifted across the line's major direction by one device pixel per side,
            // so the copies stack into a thick line.
            const int shiftX = mostlyHorizontal ? 0 : side;
            const int shiftY = mostlyHorizontal ? side : 0;
            device.DrawWuLine(color, scale_.ToDevice(x1) + shiftX, scale_.ToDevice(y1) + shiftY,
                              scale_.ToDevice(x2) + shiftX, scale_.ToDevice(y2) + shiftY);
        }
        return;
    }
    // Ordering by y makes both loops step downwards, leaving only x to change direction.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    Plot(x1, y1, color);
    const double lineLuminance = Luminance(color);
    int deltaX = x2 - x1;
    const int deltaY = y2 - y1;
    const int directionX = deltaX >= 0 ? 1 : -1;
    deltaX = std::abs(deltaX);

    // Horizontal, vertical and exact 45-degree lines fall on whole pixels, so they are plotted
    // without blending.
    if (deltaY == 0 || deltaX == 0 || deltaX == deltaY) {
        const int steps = std::max(deltaX, deltaY);
        const int stepX = deltaX == 0 ? 0 : directionX;
        const int stepY = deltaY == 0 ? 0 : 1;
        for (int step = 1; step <= steps; ++step) {
            Plot(x1 + step * stepX, y1 + step * stepY, color);
        }
        return;
    }

    uint16_t accumulator = 0;
    int x = x1;
    int y = y1;
    if (deltaY > deltaX) {
        // adjust is the minor-to-major slope as a fraction of 65536. Wrap-around of the 16-bit
        // accumulator marks a step on the minor axis. For example, with deltaX 3 and deltaY 10,
        // adjust is 19660, and the fourth addition wraps 78640 to 13104, so x moves.
        const uint16_t adjust = uint16_t((uint32_t(deltaX) << 16) / uint32_t(deltaY));
        // The loop skips both end points, which are plotted at full colour instead.
        for (int step = 1; step < deltaY; ++step) {
            const uint16_t previous = accumulator;
            accumulator = uint16_t(accumulator + adjust);
            if (accumulator <= previous) {
                x += directionX;
            }
            ++y;
            // The accumulator's high byte weights the pixel pair. Its complement goes to the
            // neighbour, so the two blends split the line's coverage.
            const int weight = accumulator >> 8;
            BlendWu(x, y, color, lineLuminance, weight);
            BlendWu(x + directionX, y, color, lineLuminance, weight ^ 255);
        }
    } else {
        const uint16_t adjust = uint16_t((uint32_t(deltaY) << 16) / uint32_t(deltaX));
        for (int step = 1; step < deltaX; ++step) {
            const uint16_t previous = accumulator;
            accumulator = uint16_t(accumulator + adjust);
            if (accumulator <= previous) {
                ++y;
            }
            x += directionX;
            const int weight = accumulator >> 8;
            BlendWu(x, y, color, lineLuminance, weight);
            BlendWu(x, y + 1, color, lineLuminance, weight ^ 255);
        }
    }
    Plot(x2, y2, color);
}

// Mirrors one octant point into all eight octants of the circle.
void SurfacePixels::PlotEight(int centerX, int centerY, int x, int y, Color color, double strength) {
    PlotWithStrength(centerX + x, centerY + y, color, strength);
    PlotWithStrength(centerX - x, centerY + y, color, strength);
    PlotWithStrength(centerX + x, centerY - y, color, strength);
    PlotWithStrength(centerX - x, centerY - y, color, strength);
    PlotWithStrength(centerX + y, centerY + x, color, strength);
    PlotWithStrength(centerX - y, centerY + x, color, strength);
    PlotWithStrength(centerX + y, centerY - x, color, strength);
    PlotWithStrength(centerX - y, centerY - x, color, strength);
}

void SurfacePixels::DrawWuCircle(Color color, const Rect& rect, bool filled) {
    const int radius = rect.GetWidth() / 2;
    if (radius <= 0) {
        return;
    }
    if (!scale_.IsIdentity()) {
        // The circle at device resolution; an outline is as many rings as a logical pixel is thick.
        SurfacePixels device = DeviceView();
        const int deviceRadius = scale_.ToDevice(radius);
        const int left = scale_.ToDevice(rect.left);
        const int top = scale_.ToDevice(rect.top);
        // A filled circle is drawn once at device size. An outline is drawn as concentric rings
        // one device pixel apart, but no more rings than the radius allows.
        const int rings = filled ? 1 : std::min(scale_.ToDevice(1), deviceRadius);
        for (int ring = 0; ring < rings; ++ring) {
            const int ringRadius = deviceRadius - ring;
            device.DrawWuCircle(
                color,
                Rect{left + ring, top + ring, left + ring + 2 * ringRadius, top + ring + 2 * ringRadius},
                filled);
        }
        return;
    }
    const int centerX = rect.left + radius;
    const int centerY = rect.top + radius;
    if (filled) {
        // Draws the cross through the centre, which the octant loop below does not cover.
        for (int offset = 0; offset < radius; ++offset) {
            Plot(centerX + offset, centerY, color);
            Plot(centerX - offset, centerY, color);
            Plot(centerX, centerY + offset, color);
            Plot(centerX, centerY - offset, color);
        }
    }
    // The four axis points are drawn slightly translucent, at the same strength as the rim.
    PlotWithStrength(centerX + radius, centerY, color, kCircleStrength);
    PlotWithStrength(centerX - radius, centerY, color, kCircleStrength);
    PlotWithStrength(centerX, centerY + radius, color, kCircleStrength);
    PlotWithStrength(centerX, centerY - radius, color, kCircleStrength);

    int y = radius;
    double previousFraction = 0.0;
    for (int x = 1; x < y; ++x) {
        const double exact = std::sqrt(double(radius) * radius - double(x) * x);
        // fraction is how far the exact height lies below the next whole pixel. With radius 10, x
        // = 4 gives 9.17 and fraction 0.83; x = 5 gives 8.66 and fraction 0.34.
        const double fraction = std::ceil(exact) - exact;
        // A smaller fraction means the ceiling dropped, so the rim moves down one row. In the
        // example, y goes from 10 to 9 at x = 5.
        if (fraction < previousFraction) {
            --y;
        }
        // The outer pixel gets the share of coverage that is inside the circle. In an outline, the
        // pixel below gets the rest.
        PlotEight(centerX, centerY, x, y, color, (1.0 - fraction) * kCircleStrength);
        if (filled) {
            // Fills every row under the rim at full strength for this x, in all eight octants.
            for (int inner = 0; inner < y; ++inner) {
                PlotEight(centerX, centerY, x, inner, color, 1.0);
            }
        } else {
            PlotEight(centerX, centerY, x, y - 1, color, fraction * kCircleStrength);
        }
        previousFraction = fraction;
    }
}

void SurfacePixels::DrawMidpointCircle(Color color, const Rect& rect) {
    const int radius = rect.GetWidth() / 2;
    const int centerX = rect.left + radius;
    const int centerY = rect.top + radius;
    // The midpoint decision variable starts at 3 - 2r and picks, at each x, whether y steps down.
    // Pixels get no blending.
    int decision = 3 - 2 * radius;
    int x = 0;
    int y = radius;
    for (; x < y; ++x) {
        PlotEight(centerX, centerY, x, y, color, 1.0);
        if (decision >= 0) {
            decision += 4 * (x - y) + 10;
            --y;
        } else {
            decision += 4 * x + 6;
        }
    }
    // On the diagonal x equals y, so only four distinct points remain.
    if (x == y) {
        Plot(centerX + x, centerY + y, color);
        Plot(centerX - x, centerY + y, color);
        Plot(centerX + x, centerY - y, color);
        Plot(centerX - x, centerY - y, color);
    }
}

SurfacePixels::SourceMap SurfacePixels::MapSource(const Rect& target, const QImage& source,
                                                  const Rect& sourceBounds, Point sourceOrigin) const {
    const DeviceScale sourceScale = DeviceScale::Of(source);
    const Size sourceSize = DeviceScale::LogicalSize(source);
    // The source rectangle is limited to the source image's logical size before any mapping.
    const Rect bounds = sourceBounds.Intersect(Rect{0, 0, sourceSize.width, sourceSize.height});
    // The source area mapped into target coordinates limits the copy as much as the clip does.
    const Rect logicalArea = target.Intersect(clip_).Intersect(
        bounds.Offset(target.left - sourceOrigin.x, target.top - sourceOrigin.y));
    SourceMap map;
    if (logicalArea.IsEmpty()) {
        return map;
    }
    map.area = scale_.ToDevice(logicalArea).Intersect(deviceClip_);
    if (map.area.IsEmpty()) {
        return map;
    }
    const Rect sourceDevice =
        sourceScale.ToDevice(bounds).Intersect(Rect{0, 0, source.width(), source.height()});
    // A source pixel is its target pixel plus these offsets in logical coordinates.
    const int offsetX = sourceOrigin.x - target.left;
    const int offsetY = sourceOrigin.y - target.top;
    // With equal whole scales, one device shift maps every pixel. For example, at ratio 2 with
    // offset 20 the shift is 40. The area is cut so that every shifted read lands inside the
    // source.
    if (sourceScale == scale_ && scale_.IsWhole()) {
        map.shiftX = scale_.ToDevice(offsetX);
        map.shiftY = scale_.ToDevice(offsetY);
        map.area = map.area.Intersect(sourceDevice.Offset(-map.shiftX, -map.shiftY));
        return map;
    }
    const auto mapAxis = [&](int from, int to, int logicalFrom, int logicalTo, int offset, int lowest,
                             int highest, std::vector<int>& out) {
        out.reserve(size_t(to - from));
        // At one fractional ratio the source's device pixels are shifted as a whole, so that what
        // QPainter drew stays intact, but never read beyond the logical rectangle copied: blocks
        // of one and two device pixels alternate, and a neighbouring row must not show through.
        const int shift = scale_.ToDevice(logicalFrom + offset) - scale_.ToDevice(logicalFrom);
        // first and last bound the reads to the device pixels of the logical rectangle being
        // copied.
        const int first = std::max(lowest, scale_.ToDevice(logicalFrom + offset));
        const int last = std::min(highest, scale_.ToDevice(logicalTo + offset)) - 1;
        for (int device = from; device < to; ++device) {
            if (sourceScale == scale_) {
                // std::max keeps the clamp range valid when the range would otherwise be empty.
                out.push_back(std::clamp(device + shift, first, std::max(first, last)));
                continue;
            }
            // Samples the centre of the target device pixel. For example, device column 7 at ratio
            // 2 maps to logical 3.75, which is source pixel 3 at ratio 1.
            const double logical = (device + 0.5) / scale_.GetRatio() + offset;
            out.push_back(std::clamp(int(std::floor(logical * sourceScale.GetRatio())), lowest, highest - 1));
        }
    };
    mapAxis(map.area.left, map.area.right, logicalArea.left, logicalArea.right, offsetX, sourceDevice.left,
            sourceDevice.right, map.columns);
    mapAxis(map.area.top, map.area.bottom, logicalArea.top, logicalArea.bottom, offsetY, sourceDevice.top,
            sourceDevice.bottom, map.rows);
    return map;
}

void SurfacePixels::Blit(const Rect& target, const QImage& source, const Rect& sourceBounds,
                         Point sourceOrigin, RasterOperation operation) {
    const SourceMap map = MapSource(target, source, sourceBounds, sourceOrigin);
    const Rect& area = map.area;
    if (area.IsEmpty()) {
        return;
    }
    if (&source == &surface_) {
        // A copy within one surface reads from a snapshot so that overlapping parts stay intact.
        const QImage snapshot = source.copy();
        Blit(target, snapshot, sourceBounds, sourceOrigin, operation);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(surface_.scanLine(y));
        const uint32_t* sourceRow = reinterpret_cast<const uint32_t*>(source.constScanLine(map.Row(y)));
        // A straight copy with a constant shift moves whole rows with memcpy, 4 bytes per pixel.
        if (operation == RasterOperation::Copy && map.IsShift()) {
            std::memcpy(row + area.left, sourceRow + area.left + map.shiftX, size_t(area.GetWidth()) * 4);
            continue;
        }
        for (int x = area.left; x < area.right; ++x) {
            row[x] = Combine(row[x], sourceRow[map.Column(x)], operation);
        }
    }
}

void SurfacePixels::BlitTransparent(const Rect& target, const QImage& source, Point sourceOrigin,
                                    Color transparent) {
    const Size sourceSize = DeviceScale::LogicalSize(source);
    const SourceMap map =
        MapSource(target, source, Rect{0, 0, sourceSize.width, sourceSize.height}, sourceOrigin);
    const Rect& area = map.area;
    if (area.IsEmpty()) {
        return;
    }
    // The colour key ignores alpha, in both the key and the source pixel.
    const uint32_t transparentPixel = transparent.ToPixel() & 0x00FFFFFFu;
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(surface_.scanLine(y));
        const uint32_t* sourceRow = reinterpret_cast<const uint32_t*>(source.constScanLine(map.Row(y)));
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t pixel = sourceRow[map.Column(x)];
            const uint32_t mask = (pixel & 0x00FFFFFFu) == transparentPixel ? 0x00FFFFFFu : 0u;
            // With a full mask the expression gives row[x]; with no mask it gives pixel. So keyed
            // pixels keep the destination and all others take the source.
            row[x] = ((((row[x] ^ pixel) & mask) ^ pixel) & 0x00FFFFFFu) | kOpaque;
        }
    }
}

void SurfacePixels::StretchMasked(const Rect& target, const QImage& colour, const QImage& mask) {
    // The icon is sampled over the target's device pixels, so a large icon keeps its detail.
    const Rect deviceTarget = scale_.ToDevice(target);
    const Rect area = deviceTarget.Intersect(deviceClip_);
    // Nothing is drawn for a missing colour image or a mask of another size.
    if (area.IsEmpty() || colour.isNull() || mask.size() != colour.size()) {
        return;
    }
    const int64_t width = deviceTarget.GetWidth();
    const int64_t height = deviceTarget.GetHeight();
    for (int y = area.top; y < area.bottom; ++y) {
        // Nearest-neighbour scaling. For example, a 16-pixel icon over 32 device pixels maps each
        // icon pixel to two target pixels. The 64-bit sizes keep the products from overflowing.
        const int sourceY = int((y - deviceTarget.top) * colour.height() / height);
        uint32_t* row = reinterpret_cast<uint32_t*>(surface_.scanLine(y));
        const uint32_t* colourRow = reinterpret_cast<const uint32_t*>(colour.constScanLine(sourceY));
        const uint32_t* maskRow = reinterpret_cast<const uint32_t*>(mask.constScanLine(sourceY));
        for (int x = area.left; x < area.right; ++x) {
            const int sourceX = int((x - deviceTarget.left) * colour.width() / width);
            // Destination bits survive where mask bits are 1, and the colour image's bits are then
            // combined in by XOR.
            row[x] = (((row[x] & maskRow[sourceX]) ^ colourRow[sourceX]) & 0x00FFFFFFu) | kOpaque;
        }
    }
}

} // namespace quillan
