#pragma once

#include "ui/Color.h"

#include <QBrush>

namespace quillan {

// A solid fill colour with the graphics brush made from it; a default brush is hollow (fills nothing).
class Brush {
public:
    Brush() = default;
    explicit Brush(Color color);

    // Re-makes the graphics brush only when the colour changes (a hollow brush becomes solid).
    void SetColor(Color color);
    Color GetColor() const { return color_; }
    bool IsHollow() const { return hollow_; }
    const QBrush& GetHandle() const { return handle_; }

private:
    Color color_;
    bool hollow_ = true;
    QBrush handle_{Qt::NoBrush};
};

} // namespace quillan
