/*
 * A horizontal bar that fills a value out of a maximum. The setters keep 0 <= value <= maximum,
 * and Paint draws a gradient inside a one-pixel frame.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cstdint>

namespace quillan {

ProgressBar::ProgressBar() = default;

void ProgressBar::SetValue(int value, bool redraw) {
    // A value past either end is held at that end: 150 with a maximum of 100 gives 100.
    value = std::clamp(value, 0, maximum_);
    if (value != value_) {
        value_ = value;
    }
    if (redraw) {
        Invalidate(true);
    }
}

void ProgressBar::SetMaximum(int maximum, bool redraw) {
    maximum = std::max(maximum, 0);
    if (maximum != maximum_) {
        maximum_ = maximum;
        // A lower maximum pulls the value down with it.
        value_ = std::min(value_, maximum_);
    }
    if (redraw) {
        Invalidate(true);
    }
}

void ProgressBar::SetColors(Color border, Color dark, Color light) {
    border_ = border;
    dark_ = dark;
    light_ = light;
}

void ProgressBar::ResetState() {
    Widget::ResetState();
    value_ = 0;
    maximum_ = 100;
    border_ = Color(0x208C20);
    dark_ = Color(0x309030);
    light_ = Color(0x38B638);
}

int ProgressBar::GetFilledWidth(int width) const {
    if (maximum_ <= 0 || width <= 2) {
        return 0;
    }
    // The bar fills inside a one-pixel border on each side: at width 102, a value of 25 out of 100
    // fills 25 pixels. The 64-bit product keeps width times value from overflowing.
    return int(int64_t(width - 2) * value_ / maximum_);
}

void ProgressBar::Paint(Canvas& canvas, const Rect&) {
    const Rect area = canvas.GetRect();
    Color track = GetBackColor();
    track.Adjust(-48, -48, -48);
    canvas.FillRect(area, Brush(track));
    const int filled = GetFilledWidth(area.GetWidth());
    if (filled > 0) {
        const Rect inner{area.left + 1, area.top + 1, area.left + 1 + filled, area.bottom - 1};
        canvas.GradientFill(light_, dark_, inner, true);
    }
    canvas.FrameRect(border_, area);
}

} // namespace quillan
