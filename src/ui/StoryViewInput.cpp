/*
 * Turns keys, characters, pen strokes and the wheel into actions on the Story view. Each handler
 * first gives the event to Widget, then acts only when CanAct allows it. Key presses go through
 * HandleCommonKey and then the key set of the current mode. A held sentence key is recorded here,
 * and Tick repeats it through RepeatHeldSentenceKey. A pen drag is tracked across OnPenDown,
 * OnPenMove and OnPenUp by dragging_ or barDragging_.
 */
#include "ui/StoryView.h"

#include <algorithm>

namespace quillan {

namespace {

using namespace key_code;

// Matches the named key, the digit key or the keypad digit, so Up, "2" and pad 2 act alike.
bool IsKey(uint32_t key, uint32_t named, int digit) {
    return key == named || key == Digit(digit) || key == Pad(digit);
}

} // namespace

// Checked before the mode's own keys in both modes, so "4", "6", star and pound always change the
// story.
bool StoryView::HandleCommonKey(uint32_t key) {
    if (key == Digit(4) || key == Pad(4) || key == kStar) {
        Step(-1);
        return true;
    }
    if (key == Digit(6) || key == Pad(6) || key == kPound) {
        Step(+1);
        return true;
    }
    return false;
}

bool StoryView::HandlePageKey(uint32_t key) {
    const int line = fonts_.GetLineHeight(StoryViewFonts::Kind::Body);
    // A page keeps one line of overlap but never moves less than a line: a 200-pixel view with
    // 15-pixel lines scrolls 185.
    const int page = std::max(GetVisibleHeight() - line, line);
    if (IsKey(key, kUp, 2)) {
        ScrollBy(-line);
    } else if (IsKey(key, kDown, 8)) {
        ScrollBy(line);
    } else if (IsKey(key, kPageUp, 1)) {
        ScrollBy(-page);
    } else if (IsKey(key, kPageDown, 7)) {
        ScrollBy(page);
    } else if (IsKey(key, kHome, 3)) {
        SetScrollOffset(0);
    } else if (IsKey(key, kEnd, 9)) {
        // Asks for the full page height so that SetScrollOffset, which keeps the offset within the
        // page, lands on the bottom.
        SetScrollOffset(page_.GetHeight());
    } else {
        return false;
    }
    return true;
}

bool StoryView::HandleReadingKey(uint32_t key) {
    if (IsKey(key, kUp, 2)) {
        // The speed is first brought into 0 to 3, then moved one step, stopping at 3: speed 1
        // becomes 2, and speed 3 stays 3.
        SetReadingSpeed(std::min(std::max(readingSpeed_, 0) + 1, kFastestSpeed));
    } else if (IsKey(key, kDown, 8)) {
        SetReadingSpeed(std::max(std::min(readingSpeed_, kFastestSpeed) - 1, 0));
    } else if (IsKey(key, kPageUp, 1) || IsKey(key, kPageDown, 7)) {
        // The window's own key repeat is ignored while the key is held; the tick repeats instead.
        if (key != heldKey_) {
            // Repeats of the key already held are ignored. A different sentence key takes over the
            // hold and steps at once.
            heldKey_ = key;
            heldDirection_ = IsKey(key, kPageUp, 1) ? -1 : +1;
            heldSince_ = heldStep_ = Now();
            StepSentence(heldDirection_);
        }
    } else if (IsKey(key, kHome, 3)) {
        ShowWord(0);
    } else if (IsKey(key, kEnd, 9)) {
        ShowWord(reader_.GetWordCount() - 1);
    } else {
        return false;
    }
    return true;
}

bool StoryView::RepeatHeldSentenceKey(uint64_t now) {
    if (heldKey_ == 0) {
        return false;
    }
    // Steps only after the hold delay and then once every repeat interval. A key pressed at 0
    // steps at 0, 500, 800 and 1100.
    if (now - heldSince_ >= kHoldDelayMilliseconds && now - heldStep_ >= kHoldRepeatMilliseconds) {
        heldStep_ = now;
        StepSentence(heldDirection_);
    }
    // Returns true while the key is held, even between steps.
    return true;
}

bool StoryView::OnKeyDown(KeyEvent& event) {
    const bool used = Widget::OnKeyDown(event);
    if (!CanAct(event) || story_ == nullptr) {
        return used;
    }
    const uint32_t key = event.GetKeyCode();
    const bool handled =
        HandleCommonKey(key) || (readingMode_ == kPageMode ? HandlePageKey(key) : HandleReadingKey(key));
    if (handled) {
        event.SetHandled();
    }
    return event.IsHandled();
}

bool StoryView::OnKeyUp(KeyEvent& event) {
    const bool used = Widget::OnKeyUp(event);
    // The hold is cleared before any other check, so a release is still seen after the view stops
    // acting or the mode changes. Otherwise Tick would go on stepping sentences.
    if (event.GetKeyCode() == heldKey_) {
        heldKey_ = 0;
    }
    if (!CanAct(event) || story_ == nullptr || readingMode_ != kSpeedReadingMode) {
        return used;
    }
    const uint32_t key = event.GetKeyCode();
    // Pause and resume happen on key up, so a held Enter does not toggle again with each repeat.
    if (key == kEnter || key == Digit(5) || key == Pad(5)) {
        SetPlaying(!reader_.IsPlaying());
        event.SetHandled();
    }
    return event.IsHandled();
}

bool StoryView::HandleCharacter(char16_t character) {
    switch (character) {
    case u' ':
        // Outside speed reading the space bar is left to others.
        if (readingMode_ != kSpeedReadingMode) {
            return false;
        }
        SetPlaying(!reader_.IsPlaying());
        return true;
    case u'+':
        // The speed keys work in page mode too, so the stored speed can change there.
        SetReadingSpeed(std::min(std::max(readingSpeed_, 0) + 1, kFastestSpeed));
        return true;
    case u'-':
        SetReadingSpeed(std::max(std::min(readingSpeed_, kFastestSpeed) - 1, 0));
        return true;
    case u'b':
    case u'B':
        // "B" counts as handled even when Browse refuses the link.
        Browse();
        return true;
    case u'm':
    case u'M':
        SetReadingMode(readingMode_ == kPageMode ? kSpeedReadingMode : kPageMode);
        return true;
    default:
        return false;
    }
}

bool StoryView::OnChar(KeyEvent& event) {
    const bool used = Widget::OnChar(event);
    if (!CanAct(event) || story_ == nullptr) {
        return used;
    }
    if (HandleCharacter(event.GetCharacter())) {
        event.SetHandled();
    }
    return event.IsHandled();
}

bool StoryView::OnPenDown(PointerEvent& event) {
    const bool used = Widget::OnPenDown(event);
    if (!CanAct(event) || story_ == nullptr) {
        return used;
    }
    const Point point = event.GetPoint();
    if (readingMode_ == kSpeedReadingMode) {
        const Rect bar = GetSentenceBarRect();
        // The tap is measured from the bar's left edge. A tap outside the bar, or before the
        // reader is laid out, toggles reading instead.
        if (reader_.IsBuilt() && bar.Contains(point)) {
            ShowWord(sentenceBar_.GetWordAt(point.x - bar.left));
        } else {
            SetPlaying(!reader_.IsPlaying());
        }
        event.SetHandled();
        return true;
    }
    if (scrollBar_.IsVisible() && point.x >= GetSize().width - ScrollBar::kWidth) {
        // The point is moved into the scroll bar's own coordinates for the bar and restored
        // afterwards, because the same event goes on to others.
        event.SetPoint(Point{point.x - (GetSize().width - ScrollBar::kWidth), point.y});
        scrollBar_.OnPenDown(event);
        event.SetPoint(point);
        // A bar drag starts only if the bar itself took the pen.
        barDragging_ = scrollBar_.IsDragging();
    } else {
        dragging_ = true;
        dragStartY_ = point.y;
        dragStartOffset_ = scrollOffset_;
    }
    event.SetHandled();
    return true;
}

bool StoryView::OnPenMove(PointerEvent& event) {
    const bool used = Widget::OnPenMove(event);
    // Only the drag flags are checked here, not the story, so a drag begun on a story keeps
    // working until pen up.
    if (!CanAct(event) || (!dragging_ && !barDragging_)) {
        return used;
    }
    const Point point = event.GetPoint();
    if (barDragging_) {
        event.SetPoint(Point{point.x - (GetSize().width - ScrollBar::kWidth), point.y});
        scrollBar_.OnPenMove(event);
        event.SetPoint(point);
        SetScrollOffset(scrollBar_.GetPosition());
    } else {
        // The page follows the pen: starting at offset 100, a pen moved from y 50 to y 80 gives
        // offset 70.
        SetScrollOffset(dragStartOffset_ - (point.y - dragStartY_));
    }
    event.SetHandled();
    return true;
}

bool StoryView::OnPenUp(PointerEvent& event) {
    const bool used = Widget::OnPenUp(event);
    if (!CanAct(event) || (!dragging_ && !barDragging_)) {
        return used;
    }
    if (barDragging_) {
        const Point point = event.GetPoint();
        event.SetPoint(Point{point.x - (GetSize().width - ScrollBar::kWidth), point.y});
        // The bar is given the pen up so it can end its own drag.
        scrollBar_.OnPenUp(event);
        event.SetPoint(point);
    }
    dragging_ = false;
    barDragging_ = false;
    event.SetHandled();
    return true;
}

bool StoryView::OnDoubleTap(PointerEvent& event) {
    const bool used = Widget::OnDoubleTap(event);
    if (!CanAct(event) || story_ == nullptr || readingMode_ != kPageMode) {
        return used;
    }
    const Point point = event.GetPoint();
    // The title rectangle is in page coordinates, so the tap is moved down by the scroll offset
    // before the test.
    if (page_.GetTitleRect().Contains(Point{point.x, point.y + scrollOffset_})) {
        Browse();
        event.SetHandled();
    }
    return event.IsHandled();
}

bool StoryView::OnWheel(PointerEvent& event) {
    const bool used = Widget::OnWheel(event);
    if (!CanAct(event) || story_ == nullptr || readingMode_ != kPageMode) {
        return used;
    }
    constexpr int kNotch = 120;
    // Partial wheel deltas build up until they reach a whole notch.
    wheelRemainder_ += event.GetWheelDelta();
    // Division rounds toward zero, so a remainder of either sign carries over: -180 gives one
    // notch down and leaves -60.
    const int notches = wheelRemainder_ / kNotch;
    wheelRemainder_ -= notches * kNotch;
    // A positive delta scrolls toward the top, three body lines per notch.
    ScrollBy(-notches * kWheelLines * fonts_.GetLineHeight(StoryViewFonts::Kind::Body));
    event.SetHandled();
    return true;
}

} // namespace quillan
