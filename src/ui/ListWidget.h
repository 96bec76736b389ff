#pragma once

#include "ui/ListItem.h"
#include "ui/PooledCanvas.h"
#include "ui/ScrollBar.h"
#include "ui/Widget.h"

#include <cstdint>
#include <vector>

namespace quillan {

// A vertically scrolling list of fixed-height rows with a selection, keyboard and pen navigation,
// smooth scrolling, key auto-repeat, a busy indicator and a scroll bar. Rows render once into a
// cache surface and are copied from it while they keep their identity. Subclasses supply the items
// and keep each item's flag word.
class ListWidget : public Widget {
public:
    ListWidget();

    // Widget:
    void Resize(int width, int height, bool redraw) override;
    void Paint(Canvas& canvas, const Rect& clip) override;
    // Moves the slide on by one step, runs key auto-repeat and animates the busy indicator.
    bool Tick() override;
    bool OnKeyDown(KeyEvent& event) override;
    // Besides the scrolling keys: the activation keys, the character "D" or "d" and a double tap
    // on a row (which selects it first) reach OnActivate.
    bool OnKeyUp(KeyEvent& event) override;
    bool OnChar(KeyEvent& event) override;
    bool OnDoubleTap(PointerEvent& event) override;
    bool OnPenMove(PointerEvent& event) override;
    bool OnPenDown(PointerEvent& event) override;
    bool OnPenUp(PointerEvent& event) override;
    // Scrolls by the wheel's distance (ScrollByWheel).
    bool OnWheel(PointerEvent& event) override;
    // Reads the row size and makes the row cache and the scroll bar; subclasses make their fonts
    // first and then call this.
    bool OnCreate(HostWindow* window) override;

    virtual void SetScrollBarEnabled(bool enabled, bool redraw);
    virtual bool IsScrollBarEnabled() const { return scrollBarEnabled_; }
    virtual int GetCurrent() const { return current_; }
    // Selects the row (-1: none) and scrolls it into view.
    virtual void SetCurrent(int index);
    // Moves the selection, clamped to the first and last row.
    virtual void MoveCurrent(int delta);
    virtual void SelectFirst() { SetCurrent(0); }
    virtual void SelectLast() { SetCurrent(GetItemCount() - 1); }
    // Moves the selection by a page less one row in the direction (-1 or +1).
    virtual void MovePage(int direction) { MoveCurrent((GetVisibleRowCount() - 1) * direction); }
    virtual void EnsureVisible(int index, bool redraw);
    virtual bool IsScrolling() const { return pendingScroll_ != 0; }
    // Forgets selection, top, slide, busy state and auto-repeat, hides the scroll bar and empties
    // the row cache.
    virtual void Clear();
    virtual void RefreshRowSize();
    // Makes the row the first shown, sliding the content from its old place unless the jump is
    // longer than two pages.
    virtual void SetTop(int index);
    virtual int GetTop() const { return top_; }
    virtual Size GetRowSize() const = 0;
    virtual int GetRowHeight() const { return rowHeight_; }
    virtual int GetWidth() const { return GetSize().width; }
    virtual int GetHeight() const { return GetSize().height; }
    virtual int GetItemCount() const = 0;
    // Whole rows that fit the list's height.
    virtual int GetVisibleRowCount() const;
    // The row's rectangle in the list before the pending slide is applied.
    virtual Rect ComputeRowRect(int index) const;
    // How far one tick slides for the remaining distance: 4/9 of a row, more when far.
    virtual int ScrollStep(int distance) const;
    virtual ListItem* GetItem(int index) = 0;
    virtual uint32_t GetItemFlags(int index) const = 0;
    virtual void SetItemFlags(int index, uint32_t flags) = 0;
    // The row under the point, or -1.
    virtual int HitTest(int x, int y) const;
    // Hides the scroll bar when it is off or the list fits; otherwise shows the range {0, count,
    // visible rows, top}.
    virtual void UpdateScrollBar();

    // A busy list shows the busy indicator and does not scroll.
    void SetBusy(bool busy, bool redraw);
    bool IsBusy() const { return busy_; }
    Color GetSelectionColor() const { return selectionColor_; }
    void SetSelectionColor(Color color) { selectionColor_ = color; }
    int GetPendingScroll() const { return pendingScroll_; }
    // 0 none, 1 up, 2 down.
    int GetRepeatMode() const { return repeatMode_; }
    const ScrollBar& GetScrollBar() const { return scrollBar_; }

    // Item flag bits of the selected row and of the first row shown.
    static constexpr uint32_t kSelectedFlag = 0x00000001;
    static constexpr uint32_t kTopFlag = 0x00020000;
    // Auto-repeat: the selection clears after this long, then the lead grows to 2, 4, 6 rows.
    static constexpr uint32_t kRepeatDelay = 500;
    // One notch of a mouse wheel, in the wheel's units, and the rows it scrolls.
    static constexpr int kWheelNotch = 120;
    static constexpr int kRowsPerNotch = 3;

    // Scrolls the rows by a wheel's distance (a touchpad gives parts of a notch, which add up),
    // clamped to the first and the last page; the selection stays.
    void ScrollByWheel(int delta);

    // Whether the key chooses the selected row: Enter, or 5 on the keys or the keypad.
    static bool IsActivationKey(const KeyEvent& event);

protected:
    // The ways the selected row is chosen.
    enum class Activation { kKey, kCharacter, kDoubleTap };
    // The selected row was chosen; true when the list acted on it (the event is then handled).
    // By default a list does nothing.
    virtual bool OnActivate(Activation) { return false; }
    // Selects the row under the event's point; the row, or -1 when the point is on none.
    int SelectRowAt(const PointerEvent& event);
    // A list whose items keep the two marks in other bits (the Guide's tree).
    void SetMarkFlags(uint32_t selected, uint32_t top);

private:
    struct RowSlot {
        int itemIndex = -1;
        uint32_t identity = 0;
        uint32_t flags = 0;
        int top = 0;
        int width = 0;
        int bottom = 0;
        uint32_t spare = 0;
    };

    bool MakeRowCache();
    // The slot that holds the item with this identity, or one taken and rendered for it.
    RowSlot& FindOrRenderSlot(int index, ListItem& item);
    void PaintBusyIndicator(Canvas& canvas);
    void ChangeFlag(int index, uint32_t flag, bool set);
    // Hands a pen event to the scroll bar in its coordinates and lets the top follow its position.
    void ForwardToScrollBar(PointerEvent& event, bool (ScrollBar::*handler)(PointerEvent&));
    bool IsInScrollStrip(Point point) const;
    void StartRepeat(int delta, int mode);
    void EndRepeat(int mode);

    int rowWidth_ = 0;
    int rowHeight_ = 0;
    int current_ = -1;
    int top_ = -1;
    int pendingScroll_ = 0;
    int wheelRemainder_ = 0;
    Color selectionColor_{0xCC6666};
    PooledCanvas rowCanvas_;
    bool busy_ = false;
    bool scrollBarEnabled_ = true;
    uint32_t repeatStart_ = 0;
    int repeatMode_ = 0;
    ScrollBar scrollBar_;
    std::vector<RowSlot> rowSlots_;
    uint32_t selectedFlag_ = kSelectedFlag;
    uint32_t topFlag_ = kTopFlag;
};

} // namespace quillan
