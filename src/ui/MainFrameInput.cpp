/*
 * Routes key and pen input for the main frame. Each handler first gives the event to the Widget
 * base and returns that result when CanAct refuses it. Left and Right keys, and taps on the header
 * arrows, move along the chain through Fire. Taps on A or B post the current view's commands to
 * the listener, or go to the player while its strip is shown. All other events go to the current
 * view, with the point shifted into the view's coordinates. A seek drag started by a pen down
 * takes over pen moves until the pen is lifted.
 */
#include "ui/MainFrame.h"

// The input of the main frame: the header's taps and the Left and Right keys move along the chain
// of views; everything else goes to the current view.
namespace quillan {

namespace {

// Character events are excluded, so a typed character whose code equals a key code is not taken
// for that key.
bool IsKey(const KeyEvent& event, uint32_t code) {
    return !event.IsCharacter() && event.GetKeyCode() == code;
}

} // namespace

// The flash is set before acting, so the button highlights even when GoBack or GoForward finds no
// view to move to.
void MainFrame::Fire(HeaderButton button) {
    buttonFlash_[size_t(button)] = kFlashStart;
    switch (button) {
    case HeaderButton::Back:
        GoBack(true);
        break;
    case HeaderButton::Forward:
        GoForward(true);
        break;
    case HeaderButton::A:
    case HeaderButton::B:
        // With no listener or no current view, A and B only flash and repaint.
        if (listener_ != nullptr && IsValidIndex(current_)) {
            const ViewEntry& entry = views_[size_t(current_)];
            listener_->OnCommand(button == HeaderButton::A ? entry.buttonA : entry.buttonB);
        }
        break;
    }
    Invalidate(true);
}

bool MainFrame::OnKeyDown(KeyEvent& event) {
    const bool used = Widget::OnKeyDown(event);
    if (!CanAct(event)) {
        return used;
    }
    // Left and Right belong to the frame: they move along the chain.
    if (IsKey(event, key_code::kLeft) || IsKey(event, key_code::kRight)) {
        // Left and Right are consumed even when their arrow is hidden, so the current view never
        // receives them.
        const bool back = event.GetKeyCode() == key_code::kLeft;
        if (back ? backShown_ : forwardShown_) {
            Fire(back ? HeaderButton::Back : HeaderButton::Forward);
        }
        event.SetHandled();
        return true;
    }
    Widget* view = GetCurrentWidget();
    // A key reaches the view only while the view is active; otherwise the base result stands.
    return view != nullptr && view->IsActive() ? view->OnKeyDown(event) : used;
}

bool MainFrame::OnKeyUp(KeyEvent& event) {
    const bool used = Widget::OnKeyUp(event);
    if (!CanAct(event)) {
        return used;
    }
    // Key-ups of Left and Right are swallowed as their key-downs were.
    if (IsKey(event, key_code::kLeft) || IsKey(event, key_code::kRight)) {
        event.SetHandled();
        return true;
    }
    Widget* view = GetCurrentWidget();
    return view != nullptr && view->IsActive() ? view->OnKeyUp(event) : used;
}

bool MainFrame::OnChar(KeyEvent& event) {
    const bool used = Widget::OnChar(event);
    if (!CanAct(event)) {
        return used;
    }
    Widget* view = GetCurrentWidget();
    return view != nullptr && view->IsActive() ? view->OnChar(event) : used;
}

bool MainFrame::ForwardToView(PointerEvent& event, bool (Widget::*handler)(PointerEvent&)) {
    Widget* view = GetCurrentWidget();
    if (view == nullptr || !view->IsActive()) {
        return false;
    }
    const Point point = event.GetPoint();
    // Moves the point into the view's coordinates. With the view at strip position 240, offset 240
    // and header bottom 28, a pen at (50, 100) reaches the view as (50, 72). The original point is
    // restored afterwards for the caller.
    const int left = GetStripPosition(current_) - offset_;
    event.SetPoint(Point{point.x - left, point.y - GetHeaderBottom()});
    const bool used = (view->*handler)(event);
    event.SetPoint(point);
    return used;
}

bool MainFrame::OnPenDown(PointerEvent& event) {
    const bool used = Widget::OnPenDown(event);
    if (!CanAct(event)) {
        return used;
    }
    const Point point = event.GetPoint();
    // Anything at or below the header's bottom, including the player strip's bottom edge, belongs
    // to the current view.
    if (point.y >= GetHeaderBottom()) {
        return ForwardToView(event, &Widget::OnPenDown);
    }
    // The two arrows overlap by two pixels: a tap there counts for Back, tested first.
    if (backShown_ && current_ >= 1 && GetButtonRect(HeaderButton::Back).Contains(point)) {
        Fire(HeaderButton::Back);
    } else if (forwardShown_ && current_ < GetViewCount() - 1 &&
               GetButtonRect(HeaderButton::Forward).Contains(point)) {
        Fire(HeaderButton::Forward);
    } else if (playerShown_) {
        if (!OnPlayerPenDown(point)) {
            return used;
        }
    } else if (IsValidIndex(current_) && views_[size_t(current_)].buttonA != 0 &&
               GetButtonRect(HeaderButton::A).Contains(point)) {
        Fire(HeaderButton::A);
    } else if (IsValidIndex(current_) && views_[size_t(current_)].buttonB != 0 &&
               GetButtonRect(HeaderButton::B).Contains(point)) {
        Fire(HeaderButton::B);
    } else {
        return used;
    }
    event.SetHandled();
    return true;
}

bool MainFrame::OnPenMove(PointerEvent& event) {
    const bool used = Widget::OnPenMove(event);
    // During a seek drag, moves seek wherever the pen is and never reach the view.
    if (CanAct(event) && seekBar_.IsDragging()) {
        SeekAt(event.GetPoint().x);
        event.SetHandled();
        return true;
    }
    return CanAct(event) ? ForwardToView(event, &Widget::OnPenMove) : used;
}

bool MainFrame::OnPenUp(PointerEvent& event) {
    const bool used = Widget::OnPenUp(event);
    // Lifting the pen ends the drag, and that pen-up is not passed to the view.
    if (CanAct(event) && seekBar_.IsDragging()) {
        seekBar_.SetDragging(false);
        event.SetHandled();
        return true;
    }
    return CanAct(event) ? ForwardToView(event, &Widget::OnPenUp) : used;
}

bool MainFrame::OnDoubleTap(PointerEvent& event) {
    const bool used = Widget::OnDoubleTap(event);
    // Double taps on the header are ignored; only those below it go to the view.
    if (!CanAct(event) || event.GetPoint().y < GetHeaderBottom()) {
        return used;
    }
    return ForwardToView(event, &Widget::OnDoubleTap);
}

bool MainFrame::OnWheel(PointerEvent& event) {
    const bool used = Widget::OnWheel(event);
    return CanAct(event) ? ForwardToView(event, &Widget::OnWheel) : used;
}

} // namespace quillan
