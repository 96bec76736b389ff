/*
 * Builds a QFont at a pixel height and records that height, which also serves as the created flag.
 * Create converts points through the canvas's vertical dots per inch, while the constructor takes
 * pixels as they are; both go through MakeHandle. Release resets the font and the height together.
 */
#include "ui/Font.h"

#include "ui/Canvas.h"

#include <algorithm>
#include <cstdint>

namespace quillan {

Font::Font(std::string_view faceName, int pixelHeight, int weight, bool italic) {
    // An empty name or a height of zero or less leaves the font uncreated, with height 0.
    if (!faceName.empty() && pixelHeight > 0) {
        MakeHandle(faceName, pixelHeight, weight, italic);
    }
}

bool Font::Create(const Canvas& context, std::string_view faceName, int pointSize, int weight, bool italic) {
    // Released first, so a failed call leaves no earlier font behind.
    Release();
    const int pixelHeight = PointsToPixels(pointSize, context.GetVerticalDotsPerInch());
    if (faceName.empty() || pixelHeight <= 0) {
        return false;
    }
    MakeHandle(faceName, pixelHeight, weight, italic);
    return true;
}

void Font::Release() {
    handle_ = QFont();
    height_ = 0;
}

int Font::PointsToPixels(int pointSize, int dotsPerInch) {
    // The product is 64-bit so that point size times dots per inch cannot overflow int before the
    // division.
    const int64_t product = int64_t(pointSize) * dotsPerInch;
    const int64_t half = 36;
    // Adding or subtracting half of 72 before the truncating division rounds half away from zero:
    // 9 pt at 96 dpi gives (864 + 36) / 72 = 12, and 10 pt gives 996 / 72 = 13.
    return int((product >= 0 ? product + half : product - half) / 72);
}

void Font::MakeHandle(std::string_view faceName, int pixelHeight, int weight, bool italic) {
    handle_ = QFont(QString::fromUtf8(faceName.data(), qsizetype(faceName.size())));
    handle_.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    handle_.setPixelSize(pixelHeight);
    // A weight of zero or less becomes normal (400); any other weight is clamped to 1 to 1000, the
    // range QFont::Weight takes.
    handle_.setWeight(QFont::Weight(weight <= 0 ? kNormal : std::clamp(weight, 1, 1000)));
    handle_.setItalic(italic);
    height_ = pixelHeight;
}

} // namespace quillan
