/*
 * Draws into a 32-bit image surface along two paths that must not overlap. One is a QPainter kept
 * open across calls, used for shapes, text and smooth stretches. The other writes pixels directly
 * through SurfacePixels, for fills, frames, single pixels, anti-aliased lines and circles, blits
 * and icons. Each pixel-writing method first calls EndPainting, so the painter's work reaches the
 * image before any pixel is touched, and BeginPainting reopens the painter when needed. Rectangles
 * are in logical pixels, and DeviceScale maps them to the surface's device pixels. Drawing does
 * nothing when no surface is attached, but measuring text still works.
 */
#include "ui/Canvas.h"

#include "ui/BitmapImage.h"
#include "ui/DeviceScale.h"
#include "ui/IconImage.h"
#include "ui/SurfacePixels.h"
#include "ui/TextFormat.h"

#include <QFontMetrics>
#include <QPolygon>

namespace quillan {

namespace {

// The resolution reported when no surface is attached.
constexpr int kDefaultDotsPerInch = 96;

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QRect ToQRect(const Rect& rect) {
    return QRect(rect.left, rect.top, rect.GetWidth(), rect.GetHeight());
}

QPolygon ToPolygon(const Point* points, int count) {
    QPolygon polygon;
    polygon.reserve(count);
    for (int index = 0; index < count; ++index) {
        polygon.append(QPoint(points[index].x, points[index].y));
    }
    return polygon;
}

// Each axis takes a single alignment, and the earlier flag wins: kCenter together with kRight
// gives AlignHCenter, and kSingleLine together with kWordBreak gives a single line without
// wrapping.
int ToQtTextFlags(uint32_t format) {
    int flags = 0;
    if (format & text_format::kCenter) {
        flags |= Qt::AlignHCenter;
    } else if (format & text_format::kRight) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    if (format & text_format::kVerticalCenter) {
        flags |= Qt::AlignVCenter;
    } else if (format & text_format::kBottom) {
        flags |= Qt::AlignBottom;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & text_format::kSingleLine) {
        flags |= Qt::TextSingleLine;
    } else if (format & text_format::kWordBreak) {
        flags |= Qt::TextWordWrap;
    }
    if (format & text_format::kExpandTabs) {
        flags |= Qt::TextExpandTabs;
    }
    if (format & text_format::kNoClip) {
        flags |= Qt::TextDontClip;
    }
    return flags;
}

// UTF-16 high surrogates lie in D800 to DBFF and low surrogates in DC00 to DFFF; a high unit
// followed by a low unit forms one character.
bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

// Only a non-null, non-empty image in one of these three 32-bit formats is accepted; otherwise
// surface_ stays null and the canvas draws nothing.
Canvas::Canvas(QImage* surface) {
    if (surface != nullptr && !surface->isNull() &&
        (surface->format() == QImage::Format_RGB32 || surface->format() == QImage::Format_ARGB32 ||
         surface->format() == QImage::Format_ARGB32_Premultiplied)) {
        surface_ = surface;
    }
}

Canvas::~Canvas() {
    EndPainting();
}

Size Canvas::GetSize() const {
    return surface_ == nullptr ? Size{} : DeviceScale::LogicalSize(*surface_);
}

double Canvas::GetDevicePixelRatio() const {
    return surface_ == nullptr ? 1.0 : DeviceScale::Of(*surface_).GetRatio();
}

Rect Canvas::GetRect() const {
    const Size size = GetSize();
    return Rect{0, 0, size.width, size.height};
}

int Canvas::GetVerticalDotsPerInch() const {
    return surface_ == nullptr ? kDefaultDotsPerInch : surface_->logicalDpiY();
}

void Canvas::AttachSurface(QImage* surface) {
    EndPainting();
    surface_ = surface;
}

// The painter starts on first use and stays open until a pixel-writing call or AttachSurface ends
// it. Callers check for a surface first, because this reads *surface_.
QPainter& Canvas::BeginPainting() {
    if (!painter_.isActive()) {
        painter_.begin(surface_);
        const Size size = GetSize();
        const Size device = DeviceScale::Of(*surface_).ToDevice(size);
        // When the logical size, mapped back to device pixels, covers less than the whole image,
        // painting is clipped to the logical area that GetSize reports.
        if (device.width < surface_->width() || device.height < surface_->height()) {
            painter_.setClipRect(0, 0, size.width, size.height);
        }
    }
    return painter_;
}

// This is const so that const readers such as GetPixel, Present and a copy source can also flush
// pending painting before reading pixels.
void Canvas::EndPainting() const {
    if (painter_.isActive()) {
        painter_.end();
    }
}

// Anti-aliasing is always off here, so shapes keep hard pixel edges at any ratio.
template <typename Draw> void Canvas::DrawShape(const Pen& pen, const Brush* brush, Draw draw) {
    QPainter& painter = BeginPainting();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QBrush& fill = brush == nullptr ? QBrush(Qt::NoBrush) : brush->GetHandle();
    // At ratio 1, with no outline, or with a pen that scales with the surface, one pass with the
    // pen and brush as they are is enough.
    if (GetDevicePixelRatio() == 1.0 || pen.GetStyle() == Pen::Style::None || !pen.GetHandle().isCosmetic()) {
        painter.setPen(pen.GetHandle());
        painter.setBrush(fill);
        draw(painter);
        return;
    }
    // The fill gets its own pass with no pen, so the half-pixel shift below moves only the
    // outline.
    if (fill.style() != Qt::NoBrush) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        draw(painter);
    }
    // A cosmetic pen at integer coordinates covers the pixels right of and below them; a pen one
    // logical pixel wide centred half a pixel further covers the same logical pixels.
    QPen outline = pen.GetHandle();
    outline.setWidth(1);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.translate(0.5, 0.5);
    draw(painter);
    // The shift is undone because the painter stays open for the calls that follow.
    painter.translate(-0.5, -0.5);
}

// With a pen, Qt's outline also covers the pixel row at right and at bottom, so the rectangle is
// made one pixel smaller. For example, Rect{0,0,10,10} becomes QRect(0,0,9,9), whose outline
// covers pixels 0 to 9, exactly the ten pixels of the rectangle.
QRect Canvas::ShapeRect(const Rect& rect, const Pen& pen) {
    if (pen.GetStyle() == Pen::Style::None) {
        return ToQRect(rect);
    }
    return QRect(rect.left, rect.top, rect.GetWidth() - 1, rect.GetHeight() - 1);
}

void Canvas::Clear(Color color) {
    if (surface_ == nullptr) {
        return;
    }
    EndPainting();
    SurfacePixels(*surface_, GetRect()).FillSolid(color, GetRect());
}

void Canvas::FillAndFrame(const Pen& pen, const Brush& brush, const Rect& rect) {
    FillRect(rect, brush);
    FrameRect(pen, rect);
}

void Canvas::FillRect(const Rect& rect, const Brush& brush) {
    // A hollow brush fills nothing, in the same way as in the painter path.
    if (surface_ == nullptr || brush.IsHollow()) {
        return;
    }
    EndPainting();
    SurfacePixels(*surface_, GetRect()).FillSolid(brush.GetColor(), rect);
}

void Canvas::GradientFill(Color first, Color second, const Rect& rect, bool vertical) {
    if (surface_ == nullptr) {
        return;
    }
    EndPainting();
    SurfacePixels(*surface_, GetRect()).FillGradient(first, second, rect, vertical);
}

// Four strips one pixel wide along the inside edges. For Rect{2,2,6,5} these are row 2 and row 4,
// and column 2 and column 5.
void Canvas::FrameRect(Color color, const Rect& rect) {
    if (surface_ == nullptr || rect.IsEmpty()) {
        return;
    }
    EndPainting();
    SurfacePixels pixels(*surface_, GetRect());
    pixels.FillSolid(color, Rect{rect.left, rect.top, rect.right, rect.top + 1});
    pixels.FillSolid(color, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom});
    pixels.FillSolid(color, Rect{rect.left, rect.top, rect.left + 1, rect.bottom});
    pixels.FillSolid(color, Rect{rect.right - 1, rect.top, rect.right, rect.bottom});
}

void Canvas::FrameRect(const Pen& pen, const Rect& rect) {
    // The corners sit at right − 1 and bottom − 1 so the line stays inside the exclusive edges,
    // and the fifth point repeats the first to close the frame.
    const Point corners[5] = {{rect.left, rect.top},
                              {rect.right - 1, rect.top},
                              {rect.right - 1, rect.bottom - 1},
                              {rect.left, rect.bottom - 1},
                              {rect.left, rect.top}};
    DrawPolyline(pen, corners, 5);
}

void Canvas::RoundRect(const Pen& pen, const Brush& brush, const Rect& rect, int cornerWidth,
                       int cornerHeight) {
    if (surface_ == nullptr || rect.IsEmpty()) {
        return;
    }
    const QRect shape = ShapeRect(rect, pen);
    DrawShape(pen, &brush, [&](QPainter& painter) {
        // The corner sizes are full widths and heights, while Qt takes radii, hence the halving.
        painter.drawRoundedRect(shape, cornerWidth / 2.0, cornerHeight / 2.0);
    });
}

void Canvas::SetPixel(Color color, int x, int y) {
    if (surface_ == nullptr) {
        return;
    }
    EndPainting();
    SurfacePixels(*surface_, GetRect()).Plot(x, y, color);
}

Color Canvas::GetPixel(int x, int y) const {
    if (surface_ == nullptr) {
        return Color();
    }
    EndPainting();
    return SurfacePixels(*surface_, GetRect()).Get(x, y);
}

// Fewer than two points draw nothing. Each pair of neighbouring points goes through DrawLine, so
// the anti-alias option applies to every segment.
void Canvas::DrawSegments(const Pen& pen, const Point* points, int count) {
    for (int index = 1; index < count; ++index) {
        DrawLine(pen, points[index - 1], points[index]);
    }
}

void Canvas::DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) {
    if (surface_ == nullptr || pen.GetStyle() == Pen::Style::None) {
        return;
    }
    // With kAntiAlias set, the line is plotted pixel by pixel in the pen's colour, and the pen's
    // width and style beyond None play no part.
    if (options_ & kAntiAlias) {
        EndPainting();
        SurfacePixels(*surface_, GetRect()).DrawWuLine(pen.GetColor(), x1, y1, x2, y2);
        return;
    }
    DrawShape(pen, nullptr, [&](QPainter& painter) { painter.drawLine(x1, y1, x2, y2); });
}

void Canvas::FillPolygon(Color lineColor, Color fillColor, const Point* points, int count) {
    // The outline is a solid pen one pixel wide.
    FillPolygon(Pen(Pen::Style::Solid, 1, lineColor), Brush(fillColor), points, count);
}

void Canvas::FillPolygon(const Pen& pen, const Brush& brush, const Point* points, int count) {
    if (surface_ == nullptr || count < 2) {
        return;
    }
    const QPolygon polygon = ToPolygon(points, count);
    DrawShape(pen, &brush, [&](QPainter& painter) { painter.drawPolygon(polygon); });
}

void Canvas::DrawPolyline(const Pen& pen, const Point* points, int count) {
    if (surface_ == nullptr || count < 2 || pen.GetStyle() == Pen::Style::None) {
        return;
    }
    const QPolygon polygon = ToPolygon(points, count);
    DrawShape(pen, nullptr, [&](QPainter& painter) { painter.drawPolyline(polygon); });
}

void Canvas::DrawEllipse(const Pen& pen, const Brush& brush, const Rect& rect) {
    if (surface_ == nullptr || rect.IsEmpty()) {
        return;
    }
    const QRect shape = ShapeRect(rect, pen);
    DrawShape(pen, &brush, [&](QPainter& painter) { painter.drawEllipse(shape); });
}

// The number of segments grows with the level. Level 0 gives (102944 >> 16) + 2 = 3, level 1 gives
// 5, level 2 gives 8, and level 3 gives 14. A negative level counts as 0.
int Canvas::GetCurveSegmentCount(int level) {
    if (level < 0) {
        level = 0;
    }
    return int((int64_t(102944) << level) >> 16) + 2;
}

std::vector<Point> Canvas::ComputeCurvePoints(Point start, Point control, Point end, int level) {
    const int64_t segments = GetCurveSegmentCount(level);
    const int64_t squared = segments * segments;
    std::vector<Point> points;
    points.reserve(size_t(segments) + 1);
    points.push_back(start);
    // B(t) = start + t b + t^2 a, with a = start - 2 control + end and b = 2 (control - start),
    // stepped in t = 1 / segments: first difference b / n + a / n^2, second difference 2 a / n^2.
    const int64_t aX = int64_t(start.x) - 2 * control.x + end.x;
    const int64_t aY = int64_t(start.y) - 2 * control.y + end.y;
    const int64_t bX = 2 * (int64_t(control.x) - start.x);
    const int64_t bY = 2 * (int64_t(control.y) - start.y);
    int64_t x = int64_t(start.x) << 16;
    int64_t y = int64_t(start.y) << 16;
    // Example: start.x 0, control.x 3, end.x 6 at level 0 gives 3 segments, aX = 0 and bX = 6. So
    // stepX is (6 << 16) / 3, which is 2.0, and it never changes, giving x values 2, 4 and 6.
    int64_t stepX = (bX << 16) / segments + (aX << 16) / squared;
    int64_t stepY = (bY << 16) / segments + (aY << 16) / squared;
    const int64_t changeX = (2 * aX << 16) / squared;
    const int64_t changeY = (2 * aY << 16) / squared;
    for (int64_t index = 0; index < segments; ++index) {
        x += stepX;
        y += stepY;
        stepX += changeX;
        stepY += changeY;
        // Adding 0x8000, which is one half, before the shift rounds to the nearest pixel instead
        // of truncating.
        points.push_back(Point{int((x + 0x8000) >> 16), int((y + 0x8000) >> 16)});
    }
    return points;
}

void Canvas::DrawCurve(const Pen& pen, Point start, Point control, Point end, int level) {
    const std::vector<Point> points = ComputeCurvePoints(start, control, end, level);
    DrawSegments(pen, points.data(), int(points.size()));
}

void Canvas::DrawRoundShape(const Pen& pen, const Rect& rect, int level) {
    DrawRoundShape(pen, Point{rect.left, rect.top}, Point{rect.right - 1, rect.top},
                   Point{rect.right - 1, rect.bottom - 1}, Point{rect.left, rect.bottom - 1}, level);
}

// Four quadratic arcs run from the midpoint of one side to the midpoint of the next, each using
// the corner between them as the control point, so the outline rounds off every corner.
void Canvas::DrawRoundShape(const Pen& pen, Point topLeft, Point topRight, Point bottomRight,
                            Point bottomLeft, int level) {
    const auto middle = [](Point first, Point second) {
        // Each midpoint is truncated toward zero; the corners (0,0) and (10,0) give a top midpoint
        // of (5,0).
        return Point{int((first.x + second.x) * 0.5), int((first.y + second.y) * 0.5)};
    };
    const Point top = middle(topLeft, topRight);
    const Point right = middle(topRight, bottomRight);
    const Point bottom = middle(bottomRight, bottomLeft);
    const Point left = middle(bottomLeft, topLeft);
    DrawCurve(pen, top, topRight, right, level);
    DrawCurve(pen, right, bottomRight, bottom, level);
    DrawCurve(pen, bottom, bottomLeft, left, level);
    DrawCurve(pen, left, topLeft, top, level);
}

// Both ways plot pixels directly and take only the pen's colour.
void Canvas::DrawCircle(const Pen& pen, const Rect& rect) {
    if (surface_ == nullptr) {
        return;
    }
    EndPainting();
    SurfacePixels pixels(*surface_, GetRect());
    if (options_ & kAntiAlias) {
        pixels.DrawWuCircle(pen.GetColor(), rect, false);
    } else {
        pixels.DrawMidpointCircle(pen.GetColor(), rect);
    }
}

void Canvas::FillCircle(const Pen& pen, const Rect& rect) {
    if (surface_ == nullptr) {
        return;
    }
    if (options_ & kAntiAlias) {
        EndPainting();
        SurfacePixels(*surface_, GetRect()).DrawWuCircle(pen.GetColor(), rect, true);
        return;
    }
    // The bottom is reset to top plus width, so a rectangle such as {0,0,20,10} becomes
    // {0,0,20,20} and the ellipse comes out round. It is filled in the pen's colour.
    DrawEllipse(pen, Brush(pen.GetColor()),
                Rect{rect.left, rect.top, rect.right, rect.top + rect.GetWidth()});
}

void Canvas::DrawBitmap(const BitmapImage& bitmap, const Rect& rect, RasterOperation operation) {
    const QImage* source = bitmap.GetHandle();
    if (surface_ == nullptr || source == nullptr) {
        return;
    }
    EndPainting();
    const Size size = bitmap.GetSize();
    // The whole bitmap, at its logical size, is the source, and the given rectangle is the
    // destination.
    SurfacePixels(*surface_, GetRect())
        .Blit(rect, *source, Rect{0, 0, size.width, size.height}, Point{}, operation);
}

void Canvas::DrawTransparentBitmap(const BitmapImage& bitmap, const Rect& rect, Color transparent) {
    const QImage* source = bitmap.GetHandle();
    if (surface_ == nullptr || source == nullptr) {
        return;
    }
    EndPainting();
    SurfacePixels(*surface_, GetRect()).BlitTransparent(rect, *source, Point{}, transparent);
}

void Canvas::StretchBitmap(const BitmapImage& bitmap, const Rect& target, const Rect& source,
                           RasterOperation operation) {
    const QImage* image = bitmap.GetHandle();
    if (surface_ == nullptr || image == nullptr || target.IsEmpty() || source.IsEmpty()) {
        return;
    }
    // The source rectangle in the picture's own pixels; the target is drawn at device resolution.
    const QRect sourceRect = ToQRect(DeviceScale::Of(*image).ToDevice(source));
    // A plain copy goes through the painter with smooth scaling. Any other operation needs the
    // pixel path, so the picture is first scaled to the target's device size and tagged with the
    // surface's ratio.
    if (operation == RasterOperation::Copy) {
        QPainter& painter = BeginPainting();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(ToQRect(target), *image, sourceRect);
        // The hint is reset because the painter stays open for later calls.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        return;
    }
    const DeviceScale scale = DeviceScale::Of(*surface_);
    const Rect deviceTarget = scale.ToDevice(target);
    QImage scaled = image->copy(sourceRect).scaled(deviceTarget.GetWidth(), deviceTarget.GetHeight());
    scaled.setDevicePixelRatio(scale.GetRatio());
    EndPainting();
    SurfacePixels(*surface_, GetRect())
        .Blit(target, scaled, Rect{0, 0, target.GetWidth(), target.GetHeight()}, Point{}, operation);
}

void Canvas::DrawIcon(const IconImage& icon, const Rect& rect) {
    if (surface_ == nullptr || !icon.IsLoaded()) {
        return;
    }
    EndPainting();
    SurfacePixels(*surface_, GetRect()).StretchMasked(rect, icon.GetColorBitmap(), icon.GetMaskBitmap());
}

int Canvas::DrawTextColored(const Font& font, Color textColor, Color backColor, const Rect& rect,
                            std::u16string_view text, uint32_t format) {
    // The canvas's own text colours are swapped in only for this call and restored afterwards.
    const Color oldText = textColor_;
    const Color oldBack = backColor_;
    textColor_ = textColor;
    backColor_ = backColor;
    const int height = DrawText(nullptr, rect, font, text, format);
    textColor_ = oldText;
    backColor_ = oldBack;
    return height;
}

Size Canvas::MeasureText(const Font& font, std::u16string_view text) const {
    const QFontMetrics metrics(font.GetHandle());
    return Size{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

// Uses the font of the last DrawText call.
Size Canvas::MeasureText(std::u16string_view text) const {
    const QFontMetrics metrics(currentFont_);
    return Size{metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

int Canvas::DrawText(Rect* usedRect, const Rect& rect, const Font& font, std::u16string_view text,
                     uint32_t format) {
    // The font is kept for the MeasureText overload that takes no font.
    currentFont_ = font.GetHandle();
    const QFontMetrics metrics(currentFont_);
    QString string = ToQString(text);
    const int flags = ToQtTextFlags(format);
    // Text is shortened with an ellipsis only when it is single-line with kEndEllipsis, to fit the
    // rectangle's width.
    if ((format & text_format::kSingleLine) && (format & text_format::kEndEllipsis)) {
        string = metrics.elidedText(string, Qt::ElideRight, rect.GetWidth());
    }
    const QRect bounds = metrics.boundingRect(ToQRect(rect), flags, string);
    // Measuring only: usedRect keeps the rectangle's top-left corner with the measured size, and
    // nothing is drawn.
    if (format & text_format::kCalculateRect) {
        if (usedRect != nullptr) {
            *usedRect = Rect{rect.left, rect.top, rect.left + bounds.width(), rect.top + bounds.height()};
        }
        return bounds.height();
    }
    if (usedRect != nullptr) {
        *usedRect =
            Rect{bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
    }
    if (surface_ == nullptr || string.isEmpty()) {
        return bounds.height();
    }
    QPainter& painter = BeginPainting();
    // Opaque text paints the background over the text's bounds, clipped to the rectangle unless
    // kNoClip is set.
    if (!transparentText_) {
        const QRect cell = (format & text_format::kNoClip) ? bounds : bounds.intersected(ToQRect(rect));
        painter.fillRect(cell, QColor::fromRgb(backColor_.ToPixel()));
    }
    painter.setFont(currentFont_);
    painter.setPen(QColor::fromRgb(textColor_.ToPixel()));
    painter.drawText(ToQRect(rect), flags, string);
    return bounds.height();
}

// Text that already fits is left as it is. Otherwise characters are kept while the prefix plus
// "..." stays narrower than the rectangle. If even the first character fails that test, the result
// is just "...".
void Canvas::EllipsizeText(std::u16string& text, const Rect& rect, const Font& font) const {
    const int width = rect.GetWidth();
    if (MeasureText(font, text).width <= width) {
        return;
    }
    static constexpr std::u16string_view kEllipsis = u"...";
    const int ellipsisWidth = MeasureText(font, kEllipsis).width;
    size_t kept = 0;
    while (kept < text.size()) {
        // A surrogate pair is one character: never split it.
        size_t next = kept + 1;
        if (IsHighSurrogate(text[kept]) && next < text.size() && IsLowSurrogate(text[next])) {
            ++next;
        }
        if (MeasureText(font, std::u16string_view(text).substr(0, next)).width + ellipsisWidth >= width) {
            break;
        }
        kept = next;
    }
    text.resize(kept);
    text += kEllipsis;
}

// A copy always runs on the target, which writes the pixels.
void Canvas::CopyTo(Canvas& target, const Rect& rect, int sourceX, int sourceY,
                    RasterOperation operation) const {
    target.CopyFrom(*this, rect, sourceX, sourceY, operation);
}

void Canvas::CopyFrom(const Canvas& source, const Rect& rect, int sourceX, int sourceY,
                      RasterOperation operation) {
    if (surface_ == nullptr || source.surface_ == nullptr) {
        return;
    }
    EndPainting();
    // Both surfaces are flushed, since either may have painting still open.
    source.EndPainting();
    SurfacePixels(*surface_, GetRect())
        .Blit(rect, *source.surface_, source.GetRect(), Point{sourceX, sourceY}, operation);
}

void Canvas::CopyFrom(const Canvas& source, Point destination) {
    // The whole source is copied with its top-left at destination.
    const Size size = source.GetSize();
    CopyFrom(source,
             Rect{destination.x, destination.y, destination.x + size.width, destination.y + size.height}, 0,
             0, RasterOperation::Copy);
}

void Canvas::StretchFrom(const Canvas& source, const Rect& target, const Rect& sourceRect) {
    if (surface_ == nullptr || source.surface_ == nullptr || target.IsEmpty() || sourceRect.IsEmpty()) {
        return;
    }
    source.EndPainting();
    const QRect sourcePixels = ToQRect(DeviceScale::Of(*source.surface_).ToDevice(sourceRect));
    // Drawing a surface onto itself needs a copy of the part that is read.
    const QImage picture = source.surface_ == surface_ ? surface_->copy(sourcePixels) : QImage();
    QPainter& painter = BeginPainting();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (picture.isNull()) {
        painter.drawImage(ToQRect(target), *source.surface_, sourcePixels);
    } else {
        painter.drawImage(ToQRect(target), picture);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// The surface's logical area is drawn onto the target from its full device pixels, so a surface
// with a high ratio keeps its detail.
void Canvas::Present(QPainter& target) const {
    if (surface_ == nullptr) {
        return;
    }
    EndPainting();
    const Size size = GetSize();
    const Size device = DeviceScale::Of(*surface_).ToDevice(size);
    target.drawImage(QRect(0, 0, size.width, size.height), *surface_,
                     QRect(0, 0, device.width, device.height));
}

// A plain canvas cannot make its own surface; BufferedCanvas overrides this.
bool Canvas::CreateBuffer(int, int) {
    return false;
}

void Canvas::ReleaseBuffer() {}

} // namespace quillan
