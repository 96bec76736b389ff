/*
 * Keeps a style, width and colour, and rebuilds the matching QPen in the constructor and on each
 * colour change, so GetHandle reflects the current values.
 */
#include "ui/Pen.h"

namespace quillan {

Pen::Pen(Style style, int width, Color color) : style_(style), width_(width), color_(color) {
    MakeHandle();
}

void Pen::SetColor(Color color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    MakeHandle();
}

void Pen::MakeHandle() {
    Qt::PenStyle qtStyle = Qt::SolidLine;
    switch (style_) {
    case Style::Solid:
        qtStyle = Qt::SolidLine;
        break;
    case Style::Dash:
        qtStyle = Qt::DashLine;
        break;
    case Style::Dot:
        qtStyle = Qt::DotLine;
        break;
    case Style::None:
        qtStyle = Qt::NoPen;
        break;
    }
    // Width 0 gives Qt's cosmetic one-pixel pen, so widths 0 and 1 both draw one pixel wide at any
    // scale.
    handle_ = QPen(QColor::fromRgb(color_.ToPixel()), width_ <= 1 ? 0 : width_, qtStyle, Qt::SquareCap,
                   Qt::MiterJoin);
}

} // namespace quillan
