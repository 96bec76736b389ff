/*
 * Keeps a colour and the QBrush made from it in step, making a new QBrush only when the colour
 * changes or a hollow brush becomes solid.
 */
#include "ui/Brush.h"

namespace quillan {

Brush::Brush(Color color) : color_(color), hollow_(false), handle_(QColor::fromRgb(color.ToPixel())) {}

void Brush::SetColor(Color color) {
    if (!hollow_ && color == color_) {
        return;
    }
    color_ = color;
    hollow_ = false;
    handle_ = QBrush(QColor::fromRgb(color.ToPixel()));
}

} // namespace quillan
