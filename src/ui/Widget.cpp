/*
 * Implements the base widget: its lifecycle, painting into a pooled canvas, and routing input up
 * the parent chain. The canvas exists only while the widget is visible. It is made again whenever
 * its device pixel ratio differs from the window's. Invalidate paints this widget and then
 * invalidates each ancestor; the root asks the host window to repaint. Hiding or disabling clears
 * the active flag, and Route swallows input while the widget is disabled.
 */
#include "ui/Widget.h"

#include "ui/DeviceScale.h"
#include "ui/Palette.h"

namespace quillan {

// The three colours are read from the shared palette once, at construction.
Widget::Widget()
    : color1_(Palette::GetShared().GetColor(PaletteColor::White)),
      color2_(Palette::GetShared().GetColor(PaletteColor::Charcoal)),
      color3_(Palette::GetShared().GetColor(PaletteColor::Yellow)) {}

bool Widget::Create(HostWindow* window, Widget* parent, int width, int height) {
    // Released before the null-window check, so even a failed Create leaves no old buffer behind.
    canvas_.ReleaseBuffer();
    parent_ = parent;
    if (window == nullptr) {
        return false;
    }
    hostWindow_ = window;
    width_ = width;
    height_ = height;
    // OnCreate runs only once the canvas exists. On failure the window is cleared, so IsReady
    // stays false, while width_ and height_ keep the new values.
    if (!MakeCanvas(width, height) || !OnCreate(window)) {
        canvas_.ReleaseBuffer();
        hostWindow_ = nullptr;
        return false;
    }
    ResetState();
    Invalidate(true);
    return true;
}

void Widget::Resize(int width, int height, bool redraw) {
    if (!IsReady()) {
        return;
    }
    const Size current = canvas_.GetSize();
    const bool sizeChanged = current.width != width || current.height != height;
    // An unchanged size is still re-made when the ratio moved, for example after the window goes
    // to another screen.
    if (sizeChanged || !HasWindowRatio()) {
        const int oldWidth = width_;
        const int oldHeight = height_;
        width_ = width;
        height_ = height;
        // A hidden widget only records the new size; SetVisible makes the canvas later.
        if (visible_ && !MakeCanvas(width, height)) {
            width_ = oldWidth;
            height_ = oldHeight;
            // Restores the old canvas; if even that fails, the visible widget has no surface and
            // is no longer ready.
            MakeCanvas(oldWidth, oldHeight);
            return;
        }
        if (!sizeChanged && !redraw && visible_) {
            // Re-made at a new ratio only: the same picture is drawn again at once, since a parent
            // that presents the widget before repainting it expects it unchanged.
            Paint(canvas_, canvas_.GetRect());
        }
    }
    if (redraw) {
        Invalidate(true);
    }
}

bool Widget::SetTextSize(int value, bool redraw) {
    // The same value succeeds without re-running OnCreate.
    if (value == textSize_) {
        return true;
    }
    if (hostWindow_ == nullptr) {
        return false;
    }
    const int oldValue = textSize_;
    textSize_ = value;
    if (OnCreate(hostWindow_)) {
        const Size size = GetSize();
        // The size is unchanged, so Resize re-makes the canvas only for a new ratio and otherwise
        // just invalidates when redraw is set.
        Resize(size.width, size.height, redraw);
        return true;
    }
    // The old size is restored after OnCreate failed.
    textSize_ = oldValue;
    if (redraw) {
        Invalidate(true);
    }
    return false;
}

void Widget::ResetState() {
    active_ = false;
    visible_ = true;
    enabled_ = true;
}

void Widget::Present(Canvas& target, Point position) {
    if (visible_) {
        target.CopyFrom(canvas_, position);
    }
}

bool Widget::Invalidate(bool redraw) {
    if (!IsReady() || !visible_) {
        return false;
    }
    // Re-makes the canvas at the window's ratio before painting; when that fails nothing is
    // painted.
    if (!HasWindowRatio() && !MakeCanvas(width_, height_)) {
        return false;
    }
    Paint(canvas_, canvas_.GetRect());
    if (parent_ != nullptr) {
        // The parent's result becomes this call's result, so only the root asks the window to
        // repaint.
        return parent_->Invalidate(redraw);
    }
    if (redraw) {
        hostWindow_->RequestRepaint();
    }
    return true;
}

bool Widget::IsReady() const {
    // A hidden widget with a window counts as ready even though it has no canvas.
    return hostWindow_ != nullptr && (!visible_ || canvas_.HasSurface());
}

// Shared by every handler. Without a window the result is false. A disabled widget swallows the
// event (true). A handled event returns true, and an active widget keeps an unhandled event
// (false, not passed up). Otherwise the same handler runs on the parent, and a root returns false.
template <typename Event> bool Widget::Route(Event& event, bool (Widget::*handler)(Event&)) {
    if (hostWindow_ == nullptr) {
        return false;
    }
    if (!enabled_) {
        return true;
    }
    if (event.IsHandled() || active_) {
        return event.IsHandled();
    }
    if (parent_ != nullptr) {
        return (parent_->*handler)(event);
    }
    return false;
}

bool Widget::OnKeyDown(KeyEvent& event) {
    return Route(event, &Widget::OnKeyDown);
}

bool Widget::OnKeyUp(KeyEvent& event) {
    return Route(event, &Widget::OnKeyUp);
}

bool Widget::OnChar(KeyEvent& event) {
    return Route(event, &Widget::OnChar);
}

bool Widget::OnPenMove(PointerEvent& event) {
    return Route(event, &Widget::OnPenMove);
}

bool Widget::OnPenDown(PointerEvent& event) {
    return Route(event, &Widget::OnPenDown);
}

bool Widget::OnPenUp(PointerEvent& event) {
    return Route(event, &Widget::OnPenUp);
}

bool Widget::OnDoubleTap(PointerEvent& event) {
    return Route(event, &Widget::OnDoubleTap);
}

bool Widget::OnWheel(PointerEvent& event) {
    return Route(event, &Widget::OnWheel);
}

bool Widget::CanAct(const InputEvent& event) const {
    // Subclass handlers check this before acting, so only the active, enabled widget reacts.
    return hostWindow_ != nullptr && !event.IsHandled() && enabled_ && active_;
}

bool Widget::SetActive(bool active) {
    // A hidden widget cannot change its active flag; repeating the current value still succeeds.
    if (!visible_) {
        return false;
    }
    if (active != active_) {
        active_ = active;
        Invalidate(true);
    }
    return true;
}

void Widget::SetVisible(bool visible) {
    const bool wasVisible = visible_;
    visible_ = visible;
    // Hiding gives up the canvas at once; no repaint is requested here.
    if (!visible) {
        active_ = false;
        canvas_.ReleaseBuffer();
        return;
    }
    if (!canvas_.HasSurface()) {
        // Without a window only the flag changes, and Create makes the canvas later.
        if (hostWindow_ == nullptr) {
            return;
        }
        if (!MakeCanvas(width_, height_)) {
            // When the canvas cannot be made the widget keeps its old visibility.
            visible_ = wasVisible;
            return;
        }
        Invalidate(true);
    } else if (!wasVisible) {
        Invalidate(true);
    }
}

void Widget::SetEnabled(bool enabled) {
    // Disabling drops the active flag even when the widget was already disabled.
    if (!enabled) {
        active_ = false;
    }
    if (enabled != enabled_) {
        enabled_ = enabled;
        Invalidate(true);
    }
}

bool Widget::MakeCanvas(int width, int height) {
    // The ratio is set before the buffer is made, so the buffer matches the window's current
    // ratio.
    canvas_.SetDevicePixelRatio(GetDevicePixelRatio());
    return canvas_.CreateBuffer(width, height);
}

bool Widget::HasWindowRatio() const {
    // With no canvas the ratio counts as matching, so only a change of size re-makes it. Ratios
    // are compared as DeviceScale values, not as raw doubles.
    return !canvas_.HasSurface() ||
           DeviceScale(canvas_.GetDevicePixelRatio()) == DeviceScale(GetDevicePixelRatio());
}

// The base has nothing to create and always succeeds.
bool Widget::OnCreate(HostWindow*) {
    return true;
}

} // namespace quillan
