#pragma once

#include "ui/Color.h"

#include <QPen>

namespace quillan {

// A line style, width and colour with the graphics pen made from them.
class Pen {
public:
    // Line styles, numbered as the platform numbers them.
    enum class Style { Solid = 0, Dash = 1, Dot = 2, None = 5 };

    Pen() : Pen(Style::Solid, 1, Color()) {}
    Pen(Style style, int width, Color color);

    // Re-makes the graphics pen only when the colour changes.
    void SetColor(Color color);
    Color GetColor() const { return color_; }
    Style GetStyle() const { return style_; }
    int GetWidth() const { return width_; }
    const QPen& GetHandle() const { return handle_; }

private:
    void MakeHandle();

    Style style_ = Style::Solid;
    int width_ = 1;
    Color color_;
    QPen handle_;
};

} // namespace quillan
