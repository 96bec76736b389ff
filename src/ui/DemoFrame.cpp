/*
 * Lays out and drives the demonstration window: a painted header strip of seven glyph buttons and
 * a title, with the DemoList filling the area below it. The header height comes from the header
 * font at creation. It sets both the list's height and the vertical offset of every pen event
 * handed to the list. A press flashes its button and acts on the list; Tick fades the flashes and
 * advances the list's own animation. Key events reach the list whenever it is active; pen events
 * are first shifted into the list's coordinates.
 */
#include "ui/DemoFrame.h"

#include "ui/GlyphPainter.h"
#include "ui/SystemFonts.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <string>

namespace quillan {

namespace {

// A pressed button stays highlighted for 16 / 4 = 4 ticks: 12, 8, 4, then 0.
constexpr uint8_t kFlashStart = 16;
constexpr uint8_t kFlashStep = 4;
constexpr Color kButtonFace{0xB0B0B0};
constexpr Color kFlashFace{0x33FFFF};
constexpr Color kButtonBorder{0x202020};
constexpr Color kButtonSymbol{0xFFFFFF};

} // namespace

DemoFrame::DemoFrame(int rowCount) : list_(rowCount) {}

// Buttons are square, inset 4 pixels from the header's top and bottom. For a 28-pixel header and a
// width of 320, the side is 20. Next, at the right end, starts at 320 - 22 - 1 = 297. Previous
// starts at 275, Sort at 253, Refresh at 231 and Search at 209.
Rect DemoFrame::GetButtonRect(Button button) const {
    const int side = headerHeight_ - 8;
    const int right = GetSize().width;
    const int top = 4;
    int left = 0;
    switch (button) {
    case Button::Back:
        left = 4;
        break;
    case Button::Forward:
        left = side + 2;
        break;
    default:
        // The other buttons stand in a row from the right edge, two pixels apart.
        left = right - (int(Button::Next) - int(button) + 1) * (side + 2) - 1;
        break;
    }
    return Rect{left, top, left + side, top + side};
}

bool DemoFrame::OnCreate(HostWindow* window) {
    // Both fonts must exist before the header height is known, and that height must be known
    // before the list is sized beneath it.
    if (!headerFont_.Create(GetCanvas(), SystemFonts::kFaceName, 10, Font::kBold, false) ||
        !badgeFont_.Create(GetCanvas(), SystemFonts::kFaceName, 7, Font::kBold, false)) {
        return false;
    }
    // The header is at least 28 pixels high; a 17-pixel font height gives 30.
    headerHeight_ = std::max(28, headerFont_.GetHeight() + 13);
    const Size size = GetSize();
    // A list already attached to a host window is not created again; it is only given the current
    // text size.
    if (list_.GetHostWindow() != nullptr) {
        return list_.SetTextSize(GetTextSize(), false);
    }
    if (!list_.Create(window, this, size.width, size.height - headerHeight_)) {
        return false;
    }
    // A freshly created list starts active, scrolled to the top, with the first row current.
    list_.SetActive(true);
    list_.SetTop(0);
    list_.SetCurrent(0);
    return true;
}

void DemoFrame::Resize(int width, int height, bool redraw) {
    // The frame's own resize does not redraw, so the whole frame is invalidated once, after the
    // list has its new size.
    Widget::Resize(width, height, false);
    const Size size = GetSize();
    list_.Resize(size.width, size.height - headerHeight_, false);
    if (redraw) {
        Invalidate(true);
    }
}

void DemoFrame::PaintHeader(Canvas& canvas) {
    const int width = GetSize().width;
    canvas.GradientFill(Color(0x505050), Color(0x202020), Rect{0, 0, width, headerHeight_}, true);
    for (int index = 0; index < kButtonCount; ++index) {
        const Button button = Button(index);
        // A button is drawn in the flash colour until its countdown reaches zero.
        const GlyphPainter::Colors colors{flash_[size_t(index)] != 0 ? kFlashFace : kButtonFace,
                                          kButtonBorder, kButtonSymbol};
        const Rect rect = GetButtonRect(button);
        switch (button) {
        case Button::Back:
            GlyphPainter::DrawBackButton(canvas, colors, rect);
            break;
        case Button::Forward:
            GlyphPainter::DrawForwardButton(canvas, colors, rect);
            break;
        case Button::Search:
            GlyphPainter::DrawSearchButton(canvas, colors, rect);
            break;
        case Button::Refresh:
            GlyphPainter::DrawRefreshButton(canvas, colors, rect);
            break;
        case Button::Sort:
            GlyphPainter::DrawSortButton(canvas, colors, rect, list_.IsDescending());
            break;
        case Button::Previous:
            GlyphPainter::DrawPreviousButton(canvas, colors, rect);
            break;
        case Button::Next:
            GlyphPainter::DrawNextButton(canvas, colors, rect);
            break;
        }
    }
    // The title between the arrows and the buttons, with the selected row's number in a badge.
    const int titleLeft = GetButtonRect(Button::Forward).right + 6;
    const int titleRight = GetButtonRect(Button::Search).left - 6;
    // Centres the badge font's height plus 4 pixels vertically in the header.
    const int badgeTop = (headerHeight_ - badgeFont_.GetHeight() - 4) / 2;
    // The badge shows the current row counted from 1. The title is then clipped to end 4 pixels
    // left of wherever the badge was drawn.
    const Rect badge = GlyphPainter::DrawCountBadge(canvas, badgeFont_, list_.GetCurrent() + 1, titleRight,
                                                    badgeTop, Color(0x2925E3), Color(0xFFFFFF));
    const Rect titleRect{titleLeft, 0, badge.left - 4, headerHeight_};
    const std::string count = std::to_string(list_.GetItemCount());
    // The count is ASCII digits, so widening each char to char16_t is exact.
    std::u16string title = u"Widgets: " + std::u16string(count.begin(), count.end()) + u" rows";
    canvas.EllipsizeText(title, titleRect, headerFont_);
    canvas.SetTransparentText(true);
    canvas.DrawTextColored(headerFont_, Color(0xFFFFFF), Color(), titleRect, title,
                           text_format::kCenter | text_format::kVerticalCenter | text_format::kSingleLine);
}

void DemoFrame::Paint(Canvas& canvas, const Rect&) {
    PaintHeader(canvas);
    // The list is drawn below the header, offset by its height, which matches the shift
    // ForwardToList applies to pen events.
    list_.Present(canvas, Point{0, headerHeight_});
}

// Each tick lowers every non-zero flash by 4, stopping at 0. A fading button invalidates the frame
// here only when the list's Tick reported no motion.
bool DemoFrame::Tick() {
    bool flashing = false;
    for (uint8_t& flash : flash_) {
        if (flash != 0) {
            flash = uint8_t(flash > kFlashStep ? flash - kFlashStep : 0);
            flashing = true;
        }
    }
    const bool listMoving = list_.Tick();
    if (flashing && !listMoving) {
        Invalidate(true);
    }
    return flashing || listMoving;
}

void DemoFrame::Press(Button button) {
    // The flash starts before the action, so the highlighted face shows on the repaint requested
    // at the end.
    flash_[size_t(button)] = kFlashStart;
    switch (button) {
    case Button::Back:
        list_.MovePage(-1);
        break;
    case Button::Forward:
        list_.MovePage(+1);
        break;
    case Button::Search:
        list_.SelectFirst();
        break;
    case Button::Refresh:
        // Refresh only toggles the list's busy indicator; the frame's Invalidate below repaints
        // the header.
        list_.SetBusy(!list_.IsBusy(), false);
        break;
    case Button::Sort:
        list_.SetDescending(!list_.IsDescending());
        break;
    case Button::Previous:
        list_.MoveCurrent(-1);
        break;
    case Button::Next:
        list_.MoveCurrent(+1);
        break;
    }
    Invalidate(true);
}

bool DemoFrame::OnKeyDown(KeyEvent& event) {
    // The base handler always runs first. The list gets the key only when CanAct allows it and the
    // list is active, and then the list's answer is returned instead of the base one.
    const bool used = Widget::OnKeyDown(event);
    if (!CanAct(event) || !list_.IsActive()) {
        return used;
    }
    return list_.OnKeyDown(event);
}

bool DemoFrame::OnKeyUp(KeyEvent& event) {
    const bool used = Widget::OnKeyUp(event);
    if (!CanAct(event) || !list_.IsActive()) {
        return used;
    }
    return list_.OnKeyUp(event);
}

bool DemoFrame::OnChar(KeyEvent& event) {
    const bool used = Widget::OnChar(event);
    if (!CanAct(event) || !list_.IsActive()) {
        return used;
    }
    return list_.OnChar(event);
}

// The point is shifted up by the header height for the call and restored afterwards, so later
// handlers see frame coordinates. For example, a tap at y 50 under a 28-pixel header reaches the
// list at y 22. An inactive list takes nothing.
bool DemoFrame::ForwardToList(PointerEvent& event, bool (Widget::*handler)(PointerEvent&)) {
    if (!list_.IsActive()) {
        return false;
    }
    const Point point = event.GetPoint();
    event.SetPoint(Point{point.x, point.y - headerHeight_});
    const bool used = (list_.*handler)(event);
    event.SetPoint(point);
    return used;
}

bool DemoFrame::OnPenDown(PointerEvent& event) {
    const bool used = Widget::OnPenDown(event);
    if (!CanAct(event)) {
        return used;
    }
    const Point point = event.GetPoint();
    // Below the header, the list takes the event. Within the header, the first button containing
    // the point is pressed and the event is marked handled.
    if (point.y >= headerHeight_) {
        return ForwardToList(event, &Widget::OnPenDown);
    }
    for (int index = 0; index < kButtonCount; ++index) {
        if (GetButtonRect(Button(index)).Contains(point)) {
            Press(Button(index));
            event.SetHandled();
            break;
        }
    }
    return event.IsHandled();
}

bool DemoFrame::OnPenMove(PointerEvent& event) {
    const bool used = Widget::OnPenMove(event);
    // Moves and lifts are forwarded at any height, the header included, where y becomes negative
    // in the list's coordinates.
    return CanAct(event) ? ForwardToList(event, &Widget::OnPenMove) : used;
}

bool DemoFrame::OnPenUp(PointerEvent& event) {
    const bool used = Widget::OnPenUp(event);
    return CanAct(event) ? ForwardToList(event, &Widget::OnPenUp) : used;
}

bool DemoFrame::OnDoubleTap(PointerEvent& event) {
    const bool used = Widget::OnDoubleTap(event);
    // Double taps on the header are not forwarded. The tap's OnPenDown has already pressed any
    // button there.
    if (!CanAct(event) || event.GetPoint().y < headerHeight_) {
        return used;
    }
    return ForwardToList(event, &Widget::OnDoubleTap);
}

} // namespace quillan
