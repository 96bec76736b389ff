/*
 * Keeps a position within a range and maps it to a thumb in a strip as tall as the widget, and
 * maps a pen drag on the thumb back to a position. GetThumbRect and OnPenMove both go through
 * GetScale, so drawing and dragging agree. The bar starts hidden.
 */
#include "ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

namespace quillan {

namespace {

// The thumb never shrinks below this, so that it stays visible and can be grabbed on long lists.
constexpr int kShortestThumb = 6;

} // namespace

ScrollBar::ScrollBar() {
    SetVisible(false);
}

void ScrollBar::SetRange(int minimum, int maximum, int page, int position) {
    minimum_ = minimum;
    maximum_ = maximum;
    page_ = page;
    position_ = ClampPosition(position);
}

int ScrollBar::ClampPosition(int position) const {
    // min comes before max, so a page larger than the range yields minimum. With 0..100 and page
    // 10, 95 becomes 90 and -3 becomes 0.
    return std::max(std::min(position, maximum_ - page_), minimum_);
}

bool ScrollBar::SetPosition(int position) {
    position = ClampPosition(position);
    if (position == position_) {
        return false;
    }
    position_ = position;
    Invalidate(true);
    return true;
}

float ScrollBar::GetScale() const {
    if (maximum_ == minimum_) {
        return 0.0f;
    }
    return float(GetSize().height) / float(maximum_ - minimum_);
}

Rect ScrollBar::GetThumbRect() const {
    const float scale = GetScale();
    const int height = GetSize().height;
    if (scale <= 0.0f || height <= 0) {
        return Rect{};
    }
    // Length is the page in pixels, kept between kShortestThumb and the strip height. With height
    // 200 and range 0..1000 (scale 0.2), page 10 gives 2, raised to 6, and position 500 starts at
    // 100.
    const int length = std::min(std::max(int(float(page_) * scale), kShortestThumb), height);
    const int start =
        std::clamp(int(float(std::min(position_, maximum_ - page_) - minimum_) * scale), 0, height - length);
    return Rect{0, start, kWidth, start + length};
}

void ScrollBar::Paint(Canvas& canvas, const Rect&) {
    const Rect track = canvas.GetRect();
    Color trackColor = GetColor2();
    trackColor.Adjust(24, 24, 24);
    canvas.FillRect(track, Brush(trackColor));
    canvas.FillRect(Rect{track.left, track.top, track.left + 1, track.bottom}, Brush(GetColor2()));
    const Rect thumb = GetThumbRect();
    if (thumb.IsEmpty()) {
        return;
    }
    Color light = dragging_ ? GetColor3() : GetColor1();
    Color dark = light;
    dark.Adjust(-96, -96, -96);
    const Rect face{thumb.left + 2, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
    canvas.GradientFill(light, dark, face, false);
    canvas.FrameRect(dark, face);
}

void ScrollBar::SetVisible(bool visible) {
    if (!visible) {
        dragging_ = false;
    }
    Widget::SetVisible(visible);
}

bool ScrollBar::OnPenDown(PointerEvent& event) {
    const bool used = Widget::OnPenDown(event);
    if (!CanAct(event)) {
        return used;
    }
    const Point point = event.GetPoint();
    const Rect thumb = GetThumbRect();
    // A pen down off the thumb does nothing here; the track has no paging.
    if (thumb.Contains(point)) {
        dragging_ = true;
        // Remembering where in the thumb the pen grabbed keeps that spot under the pen while
        // dragging.
        grabOffset_ = point.y - thumb.top;
        event.SetHandled();
        Invalidate(true);
    }
    return event.IsHandled();
}

bool ScrollBar::OnPenMove(PointerEvent& event) {
    const bool used = Widget::OnPenMove(event);
    if (!CanAct(event) || !dragging_) {
        return used;
    }
    const float scale = GetScale();
    if (scale > 0.0f) {
        // Inverse of GetThumbRect's start: y 150 with grab offset 50 at scale 0.2 gives minimum +
        // 500, which SetPosition then clamps.
        SetPosition(minimum_ + int(std::lround(float(event.GetPoint().y - grabOffset_) / scale)));
    }
    event.SetHandled();
    return true;
}

bool ScrollBar::OnPenUp(PointerEvent& event) {
    const bool used = Widget::OnPenUp(event);
    if (!CanAct(event) || !dragging_) {
        return used;
    }
    dragging_ = false;
    event.SetHandled();
    Invalidate(true);
    return true;
}

} // namespace quillan
