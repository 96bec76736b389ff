/*
 * Implements the list: the top row and the pending slide distance together place every row, Tick
 * moves the slide toward zero a step at a time, and Paint copies each visible row out of a cache
 * surface that is the list's height plus three rows. Keys, pen, wheel and scroll bar all end in
 * SetCurrent or SetTop. These move the two flag marks on the items and update the scroll bar, and
 * SetTop also adds to the slide. A held up or down key runs an auto-repeat that Tick drives from
 * the moment of the key-down until OnKeyUp ends it. OnCreate must run before painting, since it
 * reads the row size and builds the cache.
 */
#include "ui/ListWidget.h"

#include "ui/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillan {

namespace {

// StartRepeat stores one of these in repeatMode_, and OnKeyUp ends the repeat only on a key of the
// same direction.
constexpr int kRepeatUp = 1;
constexpr int kRepeatDown = 2;
// With a 125 ms period and eight dots, the lit dot goes once round in one second.
constexpr int kBusyIndicatorSize = 28;
constexpr int kBusyCorner = 8;
constexpr int kBusyDots = 8;
constexpr uint32_t kBusyDotPeriod = 125;
// Row cache slots: bit set on the slots that the paint in progress has copied from.
constexpr uint32_t kSlotPainted = 0x1;

// Up is the arrow key or 2 on the digit keys or the keypad; down, below, uses 8.
bool IsUpKey(uint32_t key) {
    return key == key_code::kUp || key == key_code::Digit(2) || key == key_code::Pad(2);
}

bool IsDownKey(uint32_t key) {
    return key == key_code::kDown || key == key_code::Digit(8) || key == key_code::Pad(8);
}

} // namespace

ListWidget::ListWidget() = default;

// Only later changes use the new bits; marks already set under the old bits stay in the items.
void ListWidget::SetMarkFlags(uint32_t selected, uint32_t top) {
    selectedFlag_ = selected;
    topFlag_ = top;
}

bool ListWidget::OnCreate(HostWindow* window) {
    RefreshRowSize();
    // A slide in progress was measured in the old row height.
    pendingScroll_ = 0;
    // A zero row height would divide by zero in MakeRowCache's slot count, so creation fails
    // instead.
    if (rowHeight_ <= 0 || !MakeRowCache()) {
        return false;
    }
    if (!scrollBar_.Create(window, this, ScrollBar::kWidth, GetHeight())) {
        return false;
    }
    scrollBar_.SetVisible(false);
    UpdateScrollBar();
    return true;
}

// Lays the cache out as a column of row-sized slots. For example, a 300-pixel list with 36-pixel
// rows gets a 408-pixel surface and 11 slots.
bool ListWidget::MakeRowCache() {
    rowSlots_.clear();
    const Size size = GetSize();
    if (rowHeight_ <= 0 || size.width <= 0 || size.height < 0) {
        return false;
    }
    const int cacheHeight = size.height + 3 * rowHeight_;
    // Rows are rendered at the list's device pixel ratio, so that copying them keeps them sharp.
    if (!rowCanvas_.CreateBuffer(GetCanvas(), size.width, cacheHeight)) {
        return false;
    }
    // Pixels left over below the last whole slot are unused.
    const int slotCount = cacheHeight / rowHeight_;
    rowSlots_.resize(size_t(slotCount));
    for (int slot = 0; slot < slotCount; ++slot) {
        RowSlot& record = rowSlots_[size_t(slot)];
        record.top = slot * rowHeight_;
        record.width = size.width;
        record.bottom = record.top + rowHeight_;
    }
    return true;
}

// The cache is rebuilt only when the size really changed and OnCreate has run. The rebuild empties
// every slot, so all rows render again on the next paint.
void ListWidget::Resize(int width, int height, bool redraw) {
    const Size before = GetSize();
    Widget::Resize(width, height, false);
    const Size after = GetSize();
    if (after != before && IsReady()) {
        MakeRowCache();
        scrollBar_.Resize(ScrollBar::kWidth, after.height, false);
        UpdateScrollBar();
    }
    if (redraw) {
        Invalidate(true);
    }
}

void ListWidget::RefreshRowSize() {
    const Size size = GetRowSize();
    rowWidth_ = size.width;
    rowHeight_ = size.height;
}

int ListWidget::GetVisibleRowCount() const {
    return rowHeight_ > 0 ? GetHeight() / rowHeight_ : 0;
}

// Example: top 5 and 20-pixel rows put row 7 at y 40 to 60; rows above the top get a negative y.
Rect ListWidget::ComputeRowRect(int index) const {
    const int y = (index - top_) * rowHeight_;
    return Rect{0, y, GetWidth(), y + rowHeight_};
}

// Example: 36-pixel rows give a base of 16. It becomes 20 beyond two rows of distance, 24 beyond
// three and 32 beyond four.
int ListWidget::ScrollStep(int distance) const {
    const int base = int(float(rowHeight_) * 0.44444445f);
    const int magnitude = std::abs(distance);
    int step = base;
    if (magnitude > 4 * rowHeight_) {
        step = base * 2;
    } else if (magnitude > 3 * rowHeight_) {
        step = int(float(base) * 1.5f);
    } else if (magnitude > 2 * rowHeight_) {
        step = int(float(base) * 1.25f);
    }
    // Rows under three pixels tall would otherwise never finish sliding.
    return std::max(step, 1);
}

// Out-of-range indices, including -1 for no selection or no top, are ignored, so callers need not
// check them first.
void ListWidget::ChangeFlag(int index, uint32_t flag, bool set) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    const uint32_t flags = GetItemFlags(index);
    SetItemFlags(index, set ? flags | flag : flags & ~flag);
}

void ListWidget::SetScrollBarEnabled(bool enabled, bool redraw) {
    if (enabled != scrollBarEnabled_) {
        scrollBarEnabled_ = enabled;
        UpdateScrollBar();
    }
    Invalidate(redraw);
}

// Indices below -1 mean no selection. An index past the last row leaves everything as it was. The
// old mark is cleared before the new one is set, so selecting the same row keeps its mark.
void ListWidget::SetCurrent(int index) {
    const int count = GetItemCount();
    if (index < -1) {
        index = -1;
    }
    if (index >= count) {
        return;
    }
    const bool changed = index != current_;
    ChangeFlag(current_, selectedFlag_, false);
    current_ = index;
    ChangeFlag(current_, selectedFlag_, true);
    UpdateScrollBar();
    // A changed selection forces a redraw even when the row was already in view.
    if (index >= 0) {
        EnsureVisible(index, changed);
    } else if (changed) {
        Invalidate(true);
    }
}

void ListWidget::MoveCurrent(int delta) {
    const int count = GetItemCount();
    if (count <= 0) {
        return;
    }
    // Example: 10 items, current 7, delta 7: the selection stops at row 9.
    SetCurrent(std::clamp(current_ + delta, 0, count - 1));
}

// With no top yet, the list starts at 0 when the row is on the first page, else the row goes on
// the last visible line; 8 visible rows and index 10 give top 3. Otherwise the top moves only as
// far as needed.
void ListWidget::EnsureVisible(int index, bool redraw) {
    const int visible = GetVisibleRowCount();
    const int oldTop = top_;
    if (top_ < 0) {
        SetTop(index < visible ? 0 : index - visible + 1);
    } else if (index < top_) {
        SetTop(index);
    } else if (index >= top_ + visible) {
        SetTop(index - visible + 1);
    }
    if (redraw || top_ != oldTop) {
        Invalidate(true);
    }
}

// Item flags are cleared before current_ and top_ are reset, because ChangeFlag needs the old
// indices.
void ListWidget::Clear() {
    ChangeFlag(current_, selectedFlag_, false);
    ChangeFlag(top_, topFlag_, false);
    scrollBar_.SetVisible(false);
    scrollBarEnabled_ = true;
    current_ = -1;
    top_ = -1;
    pendingScroll_ = 0;
    busy_ = false;
    repeatStart_ = 0;
    repeatMode_ = 0;
    // Slots forget their items but keep their band of the cache surface, so the next paint renders
    // every row again.
    for (RowSlot& slot : rowSlots_) {
        slot.itemIndex = -1;
        slot.identity = 0;
        slot.flags = 0;
    }
}

// The index is clamped to the items; an empty list or an unchanged top does nothing.
void ListWidget::SetTop(int index) {
    const int count = GetItemCount();
    if (count <= 0) {
        return;
    }
    index = std::clamp(index, 0, count - 1);
    if (index == top_) {
        return;
    }
    const int oldTop = top_;
    ChangeFlag(oldTop, topFlag_, false);
    ChangeFlag(index, topFlag_, true);
    top_ = index;
    // The first top ever set lands without a slide.
    if (oldTop >= 0) {
        // Positive when the content still has to move down to its place, negative when up.
        pendingScroll_ -= (index - oldTop) * rowHeight_;
        // Example: 36-pixel rows and 8 visible rows allow 576 pixels of slide; a longer jump lands
        // at once.
        if (std::abs(pendingScroll_) > rowHeight_ * GetVisibleRowCount() * 2) {
            pendingScroll_ = 0;
        }
    }
    UpdateScrollBar();
}

int ListWidget::HitTest(int x, int y) const {
    const int count = GetItemCount();
    const int visible = GetVisibleRowCount();
    if (top_ < 0) {
        return -1;
    }
    const Rect area{0, 0, GetWidth(), GetHeight()};
    // Rows from a page above the top to two pages below are tested, since a pending slide can
    // shift rows that far. The intersection with the list keeps points outside it from hitting
    // rows drawn beyond it.
    for (int index = std::max(top_ - visible, 0); index <= std::min(top_ + 2 * visible, count - 1); ++index) {
        if (ComputeRowRect(index).Offset(0, -pendingScroll_).Intersect(area).Contains(Point{x, y})) {
            return index;
        }
    }
    return -1;
}

void ListWidget::UpdateScrollBar() {
    const int count = GetItemCount();
    const int visible = GetVisibleRowCount();
    // When the top is past 0, the bar stays shown even if every row would fit.
    if (!scrollBarEnabled_ || top_ == -1 || (top_ == 0 && count <= visible)) {
        if (scrollBar_.IsVisible()) {
            scrollBar_.SetVisible(false);
        }
        return;
    }
    scrollBar_.SetRange(0, count, visible, top_);
    if (scrollBar_.IsVisible()) {
        scrollBar_.Invalidate(true);
    } else {
        scrollBar_.SetVisible(true);
    }
    scrollBar_.SetActive(true);
}

void ListWidget::SetBusy(bool busy, bool redraw) {
    if (busy != busy_) {
        busy_ = busy;
    }
    if (redraw) {
        Invalidate(true);
    }
}

// Works together with Paint, which clears kSlotPainted on every slot before it asks for rows.
ListWidget::RowSlot& ListWidget::FindOrRenderSlot(int index, ListItem& item) {
    const uint32_t identity = item.GetIdentity();
    RowSlot* chosen = nullptr;
    for (RowSlot& slot : rowSlots_) {
        // A slot is reused only when both index and identity match; a changed identity means a
        // changed look and forces a render.
        if (slot.itemIndex == index && slot.identity == identity) {
            slot.flags |= kSlotPainted;
            return slot;
        }
    }
    // Take an empty slot, else the one whose row lies farthest from the top, sparing the slots
    // this paint has already used.
    int farthest = -1;
    for (RowSlot& slot : rowSlots_) {
        if (slot.itemIndex == -1) {
            chosen = &slot;
            break;
        }
        // Slots not yet copied from in this paint get 2^30 added, so they are taken before any
        // painted one; among them, the one farthest from the top goes. Example: top 10 and
        // unpainted slots for rows 3 and 14 score 2^30+7 and 2^30+4, so row 3's slot is taken.
        const int distance = std::abs(slot.itemIndex - top_) + ((slot.flags & kSlotPainted) ? 0 : 1 << 30);
        if (distance > farthest) {
            farthest = distance;
            chosen = &slot;
        }
    }
    // The slot keeps its fixed band of the surface; only its contents change.
    chosen->itemIndex = index;
    chosen->identity = identity;
    chosen->flags = kSlotPainted;
    item.Render(rowCanvas_, Rect{0, chosen->top, chosen->width, chosen->bottom});
    return *chosen;
}

void ListWidget::Paint(Canvas& canvas, const Rect& clip) {
    const int count = GetItemCount();
    const int width = GetWidth();
    const int height = GetHeight();
    const Brush background(GetBackColor());
    // These bound the band covered by drawn rows. Starting inverted means that when no row is
    // drawn, the whole list is filled with background.
    int paintedTop = height;
    int paintedBottom = 0;
    if (rowCanvas_.GetDevicePixelRatio() != canvas.GetDevicePixelRatio()) {
        // The window moved to a screen of another ratio: the cached rows are rendered anew.
        MakeRowCache();
    }
    if (top_ >= 0 && count > 0 && rowHeight_ > 0 && !rowSlots_.empty()) {
        // Clearing the marks first lets FindOrRenderSlot tell the slots this paint relies on from
        // leftovers.
        for (RowSlot& slot : rowSlots_) {
            slot.flags &= ~kSlotPainted;
        }
        const int visible = GetVisibleRowCount();
        // Rows from two pages above the top to three below are considered, so a slide in either
        // direction still finds its rows; only those meeting the clip are drawn.
        const int first = std::max(top_ - 2 * visible, 0);
        const int last = std::min(top_ + 3 * visible, count - 1);
        for (int index = first; index <= last; ++index) {
            const Rect row = ComputeRowRect(index).Offset(0, -pendingScroll_);
            if (!row.Intersects(clip)) {
                continue;
            }
            ListItem* item = GetItem(index);
            if (item == nullptr) {
                canvas.FillRect(row, background);
            } else {
                const RowSlot& slot = FindOrRenderSlot(index, *item);
                // Copies the slot's band of the cache to the row's place in the list.
                canvas.CopyFrom(rowCanvas_, row, 0, slot.top, RasterOperation::Copy);
            }
            paintedTop = std::min(paintedTop, row.top);
            paintedBottom = std::max(paintedBottom, row.bottom);
        }
    }
    if (paintedTop >= paintedBottom) {
        canvas.FillRect(Rect{0, 0, width, height}, background);
    } else {
        canvas.FillRect(Rect{0, 0, width, paintedTop}, background);
        canvas.FillRect(Rect{0, paintedBottom, width, height}, background);
    }
    // Drawn over the rows and before the scroll bar, which stays on top at the right edge.
    if (busy_) {
        PaintBusyIndicator(canvas);
    }
    scrollBar_.Present(canvas, Point{width - ScrollBar::kWidth, 0});
}

void ListWidget::PaintBusyIndicator(Canvas& canvas) {
    const Palette& palette = Palette::GetShared();
    const int left = (GetWidth() - kBusyIndicatorSize) / 2;
    const int top = (GetHeight() - kBusyIndicatorSize) / 2;
    canvas.RoundRect(*palette.GetPen(PaletteColor::Silver), *palette.GetBrush(PaletteColor::Charcoal),
                     Rect{left, top, left + kBusyIndicatorSize, top + kBusyIndicatorSize}, kBusyCorner,
                     kBusyCorner);
    // Eight dots round the middle; the bright one walks clockwise with the clock.
    const int lit = int(GetTickCount() / kBusyDotPeriod % kBusyDots);
    const uint32_t options = canvas.GetOptions();
    canvas.SetOptions(options | Canvas::kAntiAlias);
    const int centerX = left + kBusyIndicatorSize / 2;
    const int centerY = top + kBusyIndicatorSize / 2;
    for (int dot = 0; dot < kBusyDots; ++dot) {
        // Angle 0 points up. Because x comes from the sine and y from the negative cosine, the
        // dots go clockwise on screen; dot 2 sits 8 pixels right of the centre.
        const double angle = dot * 2.0 * 3.14159265358979 / kBusyDots;
        const int x = centerX + int(std::lround(8.0 * std::sin(angle)));
        const int y = centerY - int(std::lround(8.0 * std::cos(angle)));
        const Pen pen(Pen::Style::Solid, 1,
                      palette.GetColor(dot == lit ? PaletteColor::White : PaletteColor::DimGrey));
        // A 5-by-5 box around the dot's point.
        canvas.FillCircle(pen, Rect{x - 2, y - 2, x + 3, y + 3});
    }
    // Restores the canvas options, so anti-aliasing does not leak into later drawing.
    canvas.SetOptions(options);
}

bool ListWidget::Tick() {
    // While busy only the indicator animates; auto-repeat and the slide wait.
    if (busy_) {
        Invalidate(true);
        return true;
    }
    bool moving = false;
    if (repeatMode_ != 0) {
        const uint32_t held = GetTickCount() - repeatStart_;
        // During the first half second nothing moves beyond the single step StartRepeat took.
        if (held >= kRepeatDelay) {
            // The first tick past the delay only clears the selection and returns; scrolling
            // starts on the next tick, and EndRepeat later picks a row.
            if (current_ != -1) {
                SetCurrent(-1);
                return true;
            }
            // Example: held 1500 ms with 36-pixel rows gives a 144-pixel lead. With 40 pixels of
            // slide left, (144-40)/36 = 2 rows are added to the top, keeping the slide about the
            // lead ahead.
            const int factor = held < 1000 ? 2 : held < 2000 ? 4 : 6;
            const int lead = factor * rowHeight_;
            if (std::abs(pendingScroll_) < lead && rowHeight_ > 0) {
                const int rows = (lead - std::abs(pendingScroll_)) / rowHeight_;
                SetTop(top_ + (repeatMode_ == kRepeatUp ? -rows : rows));
            }
        }
        moving = true;
    }
    if (pendingScroll_ != 0) {
        // The step never passes zero: with 10 pixels left and a step of 16, the slide ends
        // exactly.
        const int step = std::min(ScrollStep(pendingScroll_), std::abs(pendingScroll_));
        pendingScroll_ += pendingScroll_ > 0 ? -step : step;
        moving = true;
    }
    if (moving) {
        Invalidate(true);
        return true;
    }
    // Scroll bar animation runs only when the list itself is still.
    if (scrollBar_.IsVisible() && scrollBar_.Tick()) {
        Invalidate(true);
        return true;
    }
    return false;
}

// A held key sends repeated key-downs, and only the first starts the repeat; the rest are dropped
// until OnKeyUp. If the move leaves no selection, as in an empty list, no repeat starts.
void ListWidget::StartRepeat(int delta, int mode) {
    if (repeatMode_ != 0) {
        return;
    }
    repeatStart_ = GetTickCount();
    MoveCurrent(delta);
    repeatMode_ = current_ != -1 ? mode : 0;
}

// If the repeat cleared the selection, the top row is selected going up, or the last visible row
// going down, clamped to the last item.
void ListWidget::EndRepeat(int mode) {
    if (current_ == -1) {
        const int count = GetItemCount();
        if (mode == kRepeatUp) {
            SetCurrent(top_);
        } else {
            SetCurrent(std::min(top_ + GetVisibleRowCount() - 1, count - 1));
        }
    }
    repeatMode_ = 0;
}

bool ListWidget::OnKeyDown(KeyEvent& event) {
    const bool used = Widget::OnKeyDown(event);
    if (!CanAct(event)) {
        return used;
    }
    const uint32_t key = event.GetKeyCode();
    const int count = GetItemCount();
    const int visible = GetVisibleRowCount();
    using namespace key_code;
    // Escape pages up as well.
    if (key == kEscape || key == kPageUp || key == Digit(1) || key == Pad(1)) {
        MovePage(-1);
    } else if (key == kPageDown || key == Digit(7) || key == Pad(7)) {
        MovePage(+1);
    } else if (key == kHome || key == Digit(3) || key == Pad(3)) {
        SelectFirst();
    } else if (key == kEnd || key == Digit(9) || key == Pad(9)) {
        SelectLast();
    } else if (IsUpKey(key)) {
        StartRepeat(-1, kRepeatUp);
    } else if (IsDownKey(key)) {
        StartRepeat(+1, kRepeatDown);
    } else if (key == Digit(4) || key == Pad(4)) {
        // Selects the row half a page below the top; when that is past the end, the row halfway
        // from the top to the end. Example: top 10, 8 visible rows, 12 items: 14 is past the end,
        // so row 11.
        if (count > 0 && top_ >= 0) {
            int target = top_ + std::max(visible / 2, 1);
            if (target >= count) {
                target = top_ + (count - top_) / 2;
            }
            SetCurrent(target);
        }
    } else if (key == Digit(6) || key == Pad(6)) {
        // Centres the list on the middle item: 100 items and 8 visible rows give top 46 and row 50
        // selected.
        if (count > 0) {
            SetTop(std::max(count / 2 - visible / 2, 0));
            SetCurrent(count / 2);
        }
    } else {
        return false;
    }
    event.SetHandled();
    return true;
}

bool ListWidget::OnKeyUp(KeyEvent& event) {
    const bool used = Widget::OnKeyUp(event);
    if (!CanAct(event)) {
        return used;
    }
    const uint32_t key = event.GetKeyCode();
    // Only the release of a key of the held direction ends the repeat; other keys fall through to
    // activation.
    if ((repeatMode_ == kRepeatUp && IsUpKey(key)) || (repeatMode_ == kRepeatDown && IsDownKey(key))) {
        EndRepeat(repeatMode_);
        event.SetHandled();
        return true;
    }
    // Activation happens on key release, after the repeat check.
    if (IsActivationKey(event) && OnActivate(Activation::kKey)) {
        event.SetHandled();
        return true;
    }
    return used;
}

bool ListWidget::OnChar(KeyEvent& event) {
    const bool used = Widget::OnChar(event);
    const char16_t character = event.GetCharacter();
    if (CanAct(event) && (character == u'D' || character == u'd') && OnActivate(Activation::kCharacter)) {
        event.SetHandled();
        return true;
    }
    return used;
}

bool ListWidget::OnDoubleTap(PointerEvent& event) {
    const bool used = Widget::OnDoubleTap(event);
    if (CanAct(event) && SelectRowAt(event) >= 0 && OnActivate(Activation::kDoubleTap)) {
        event.SetHandled();
        return true;
    }
    return used;
}

bool ListWidget::IsInScrollStrip(Point point) const {
    return scrollBarEnabled_ && scrollBar_.IsVisible() && point.x >= GetWidth() - ScrollBar::kWidth;
}

// The event's point is moved into the scroll bar's coordinates for the call and restored
// afterwards, so later handlers see list coordinates. A changed bar position moves the top through
// SetTop, which slides the content.
void ListWidget::ForwardToScrollBar(PointerEvent& event, bool (ScrollBar::*handler)(PointerEvent&)) {
    const Point point = event.GetPoint();
    event.SetPoint(Point{point.x - (GetWidth() - ScrollBar::kWidth), point.y});
    (scrollBar_.*handler)(event);
    event.SetPoint(point);
    event.SetHandled();
    if (scrollBar_.GetPosition() != top_) {
        SetTop(scrollBar_.GetPosition());
        Invalidate(true);
    }
}

bool ListWidget::OnPenDown(PointerEvent& event) {
    const bool used = Widget::OnPenDown(event);
    if (!CanAct(event)) {
        return used;
    }
    const Point point = event.GetPoint();
    // A press in the scroll strip never selects a row.
    if (IsInScrollStrip(point)) {
        ForwardToScrollBar(event, &ScrollBar::OnPenDown);
        return true;
    }
    const int row = HitTest(point.x, point.y);
    if (row >= 0) {
        SetCurrent(row);
        event.SetHandled();
    }
    return event.IsHandled();
}

bool ListWidget::OnPenMove(PointerEvent& event) {
    const bool used = Widget::OnPenMove(event);
    // Moves and releases matter only while the scroll bar is being dragged.
    if (!CanAct(event) || !scrollBar_.IsDragging()) {
        return used;
    }
    ForwardToScrollBar(event, &ScrollBar::OnPenMove);
    return true;
}

bool ListWidget::OnPenUp(PointerEvent& event) {
    const bool used = Widget::OnPenUp(event);
    if (!CanAct(event) || !scrollBar_.IsDragging()) {
        return used;
    }
    ForwardToScrollBar(event, &ScrollBar::OnPenUp);
    return true;
}

// Example: three touchpad deltas of 40 make one notch and move the top 3 rows toward row 0.
// Integer division truncates toward zero, so a total of -130 gives -1 notch and keeps -10 for
// later.
void ListWidget::ScrollByWheel(int delta) {
    wheelRemainder_ += delta;
    const int notches = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= notches * kWheelNotch;
    if (notches == 0 || GetItemCount() == 0) {
        return;
    }
    // The last top that still fills the list; 20 items and 8 visible rows give 12.
    const int lastTop = std::max(GetItemCount() - GetVisibleRowCount(), 0);
    const int top = std::clamp(GetTop() - notches * kRowsPerNotch, 0, lastTop);
    if (top != GetTop()) {
        SetTop(top);
        Invalidate(true);
    }
}

bool ListWidget::OnWheel(PointerEvent& event) {
    const bool used = Widget::OnWheel(event);
    if (!CanAct(event)) {
        return used;
    }
    ScrollByWheel(event.GetWheelDelta());
    event.SetHandled();
    return true;
}

bool ListWidget::IsActivationKey(const KeyEvent& event) {
    const uint32_t key = event.GetKeyCode();
    return !event.IsCharacter() &&
           (key == key_code::kEnter || key == key_code::Digit(5) || key == key_code::Pad(5));
}

int ListWidget::SelectRowAt(const PointerEvent& event) {
    const Point point = event.GetPoint();
    const int row = HitTest(point.x, point.y);
    if (row >= 0) {
        SetCurrent(row);
    }
    return row;
}

} // namespace quillan
