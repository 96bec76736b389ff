#pragma once

#include "ui/Brush.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/RasterOperation.h"
#include "ui/Rect.h"
#include "ui/Size.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

class BitmapImage;
class IconImage;

// Every drawing operation the views use, on one 32-bit pixel surface. A plain canvas draws into a
// surface it was given and does not own; the buffered canvases own theirs. Operations on a canvas
// without a surface do nothing.
//
// Sizes, rectangles and points are logical pixels, whatever the surface's device pixel ratio (the
// QImage's own; a window on a 200 % screen makes its surfaces at 2, see DeviceScale). At a ratio
// above 1:
// - text, polygons, ellipses, rounded rectangles, Qt's lines and stretched pictures go through
//   QPainter at the logical coordinates and are rasterised at device resolution; a one-pixel pen
//   stays one logical pixel wide;
// - fills, frames, gradients, block copies and icons cover their logical rectangles in device
//   pixels (SurfacePixels); a copy between surfaces of different ratios scales to the nearest pixel;
// - Wu's slanted lines (and so the curves) and Wu's circles run at device resolution, one logical
//   pixel thick, over the logical pixels they cover at ratio 1;
// - the single-pixel operations (SetPixel, GetPixel, straight anti-aliased lines, the midpoint
//   circle) work on the logical grid: a logical pixel is the block of device pixels it covers,
//   written as a whole and read at its top-left device pixel, so they behave exactly as at ratio 1.
// At ratio 1 all of this is the plain pixel-for-pixel drawing.
class Canvas {
public:
    // Option bits.
    static constexpr uint32_t kAntiAlias = 0x1;

    Canvas() = default;
    explicit Canvas(QImage* surface);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The size in logical pixels.
    virtual Size GetSize() const;
    Rect GetRect() const;
    bool HasSurface() const { return surface_ != nullptr; }
    // Device pixels per logical pixel of the surface (1 without one).
    double GetDevicePixelRatio() const;
    int GetVerticalDotsPerInch() const;

    // Text is drawn on a transparent background when set, on the back colour's cell otherwise.
    void SetTransparentText(bool transparent) { transparentText_ = transparent; }
    bool IsTransparentText() const { return transparentText_; }
    void SetOptions(uint32_t options) { options_ = options; }
    uint32_t GetOptions() const { return options_; }
    void SetTextColor(Color color) { textColor_ = color; }
    Color GetTextColor() const { return textColor_; }
    void SetBackColor(Color color) { backColor_ = color; }
    Color GetBackColor() const { return backColor_; }
    // The font MeasureText (text) uses; DrawText selects its font too.
    void SelectFont(const Font& font) { currentFont_ = font.GetHandle(); }

    void Clear(Color color);
    void FillAndFrame(const Pen& pen, const Brush& brush, const Rect& rect);
    void FillRect(const Rect& rect, const Brush& brush);
    // Two-colour linear gradient: left to right, or top to bottom when vertical.
    void GradientFill(Color first, Color second, const Rect& rect, bool vertical);
    // One-pixel outline just inside the rectangle.
    void FrameRect(Color color, const Rect& rect);
    void FrameRect(const Pen& pen, const Rect& rect);
    void RoundRect(const Pen& pen, const Brush& brush, const Rect& rect, int cornerWidth, int cornerHeight);
    void SetPixel(Color color, Point point) { SetPixel(color, point.x, point.y); }
    void SetPixel(Color color, int x, int y);
    Color GetPixel(Point point) const { return GetPixel(point.x, point.y); }
    Color GetPixel(int x, int y) const;
    void DrawSegments(const Pen& pen, const Point* points, int count);
    // Wu's anti-aliased line when the anti-alias option is set, else a plain line.
    void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2);
    void DrawLine(const Pen& pen, Point first, Point second) {
        DrawLine(pen, first.x, first.y, second.x, second.y);
    }
    void FillPolygon(Color lineColor, Color fillColor, const Point* points, int count);
    void FillPolygon(const Pen& pen, const Brush& brush, const Point* points, int count);
    void DrawPolyline(const Pen& pen, const Point* points, int count);
    void DrawEllipse(const Pen& pen, const Brush& brush, const Rect& rect);
    // Quadratic curve as GetCurveSegmentCount (level) lines.
    void DrawCurve(const Pen& pen, Point start, Point control, Point end, int level);
    void DrawCurve(const Pen& pen, int startX, int startY, int controlX, int controlY, int endX, int endY,
                   int level) {
        DrawCurve(pen, Point{startX, startY}, Point{controlX, controlY}, Point{endX, endY}, level);
    }
    // A closed ellipse-like outline through the edge midpoints, the corners as control points.
    void DrawRoundShape(const Pen& pen, const Rect& rect, int level);
    void DrawRoundShape(const Pen& pen, Point topLeft, Point topRight, Point bottomRight, Point bottomLeft,
                        int level);
    // Circle of diameter = the rectangle's width: Wu's circle with the anti-alias option, else the
    // midpoint circle.
    void DrawCircle(const Pen& pen, const Rect& rect);
    void FillCircle(const Pen& pen, const Rect& rect);
    // Block copy of the bitmap's top-left corner into the rectangle.
    void DrawBitmap(const BitmapImage& bitmap, const Rect& rect, RasterOperation operation);
    // Copies the bitmap's top-left corner, leaving the target alone where the bitmap has the
    // transparent colour (an XOR / AND-mask / XOR copy).
    void DrawTransparentBitmap(const BitmapImage& bitmap, const Rect& rect, Color transparent);
    void StretchBitmap(const BitmapImage& bitmap, const Rect& target, const Rect& source,
                       RasterOperation operation);
    // The icon stretched to the rectangle through its mask.
    void DrawIcon(const IconImage& icon, const Rect& rect);
    int DrawTextColored(const Font& font, Color textColor, Color backColor, const Rect& rect,
                        std::u16string_view text, uint32_t format);
    // Single-line extent of the whole text.
    Size MeasureText(const Font& font, std::u16string_view text) const;
    Size MeasureText(std::u16string_view text) const;
    // Draws with the text_format flags; returns the text's height and, when asked, the rectangle
    // the text used.
    int DrawText(Rect* usedRect, const Rect& rect, const Font& font, std::u16string_view text,
                 uint32_t format);
    // Shortens the text with "..." until it fits the rectangle's width.
    void EllipsizeText(std::u16string& text, const Rect& rect, const Font& font) const;

    // Block copies between canvases: from this canvas at (sourceX, sourceY) into the target's rectangle.
    void CopyTo(Canvas& target, const Rect& rect, int sourceX, int sourceY, RasterOperation operation) const;
    void CopyFrom(const Canvas& source, const Rect& rect, int sourceX, int sourceY,
                  RasterOperation operation);
    // The whole source with its top-left corner at the point.
    void CopyFrom(const Canvas& source, Point destination);
    // The source rectangle scaled into the target rectangle.
    void StretchFrom(const Canvas& source, const Rect& target, const Rect& sourceRect);
    // Copies the whole canvas to a window's painter at (0, 0), at its logical size; a window at the
    // canvas's device pixel ratio receives the device pixels one to one.
    void Present(QPainter& target) const;

    // Buffered canvases only: make or give up the owned surface.
    virtual bool CreateBuffer(int width, int height);
    virtual void ReleaseBuffer();
    bool Recreate(int width, int height) { return CreateBuffer(width, height); }

    // ((102944 << level) >> 16) + 2: 3, 5, 8, 14 and 27 segments for levels 0 to 4.
    static int GetCurveSegmentCount(int level);
    // The segment end points of a quadratic curve by forward differencing in 16.16 fixed point.
    static std::vector<Point> ComputeCurvePoints(Point start, Point control, Point end, int level);

protected:
    // Points the canvas at a new surface (or none), finishing any drawing on the old one.
    void AttachSurface(QImage* surface);

private:
    QPainter& BeginPainting();
    // Ends the painter so that pixels may be read or written directly.
    void EndPainting() const;
    // Draws a shape through QPainter, filled with the brush (none when null) and outlined with the
    // pen. At a ratio above 1 a one-pixel pen is drawn one logical pixel wide, over the logical
    // pixels it covers at ratio 1.
    template <typename Draw> void DrawShape(const Pen& pen, const Brush* brush, Draw draw);
    // Rectangle for an outlined shape whose outline stays inside the rectangle.
    static QRect ShapeRect(const Rect& rect, const Pen& pen);

    QImage* surface_ = nullptr;
    bool transparentText_ = false;
    uint32_t options_ = 0;
    Color textColor_{0x000000};
    Color backColor_{0xFFFFFF};
    QFont currentFont_;
    mutable QPainter painter_;
};

} // namespace quillan
