#pragma once

#include <QFont>
#include <string_view>

namespace quillan {

class Canvas;

// A text face at a pixel height, with the graphics font made from it.
class Font {
public:
    Font() = default;
    // Takes the pixel height as it stands (no conversion from points).
    Font(std::string_view faceName, int pixelHeight, int weight = kNormal, bool italic = false);

    // Makes the font for the canvas: pixel height = point size x the canvas's vertical dots per inch
    // / 72, rounded to the nearest pixel. Fails, leaving the font released, for an empty face name or
    // a size that comes to no pixels.
    bool Create(const Canvas& context, std::string_view faceName, int pointSize, int weight, bool italic);
    void Release();

    bool IsCreated() const { return height_ > 0; }
    // The pixel height (0 when released).
    int GetHeight() const { return height_; }
    const QFont& GetHandle() const { return handle_; }

    // Point size to pixel height at the given dots per inch, rounded half away from zero.
    static int PointsToPixels(int pointSize, int dotsPerInch);

    static constexpr int kNormal = 400;
    static constexpr int kBold = 700;

private:
    void MakeHandle(std::string_view faceName, int pixelHeight, int weight, bool italic);

    QFont handle_;
    int height_ = 0;
};

} // namespace quillan
