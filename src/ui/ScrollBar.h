#pragma once

#include "ui/Widget.h"

namespace quillan {

// The thumb strip beside a list: a track as tall as the list and a thumb for the page shown, which
// the pen can drag.
class ScrollBar : public Widget {
public:
    ScrollBar();

    // Stores the range without repainting; the position is kept within minimum .. maximum - page.
    void SetRange(int minimum, int maximum, int page, int position);
    // Clamps to minimum .. maximum - page and repaints when it changed; returns whether it changed.
    bool SetPosition(int position);
    int GetPosition() const { return position_; }
    int GetMinimum() const { return minimum_; }
    int GetMaximum() const { return maximum_; }
    int GetPage() const { return page_; }
    bool IsDragging() const { return dragging_; }
    // Track pixels per unit of the range; 0 for an empty range.
    float GetScale() const;
    // The thumb's place in the strip (empty for an empty range).
    Rect GetThumbRect() const;

    // Widget:
    void Paint(Canvas& canvas, const Rect& clip) override;
    bool Tick() override { return false; }
    // Hiding ends any drag.
    void SetVisible(bool visible) override;
    // Pen down on the thumb starts a drag; moves while dragging set the position; pen up ends it.
    bool OnPenDown(PointerEvent& event) override;
    bool OnPenMove(PointerEvent& event) override;
    bool OnPenUp(PointerEvent& event) override;

    static constexpr int kWidth = 14;

private:
    int ClampPosition(int position) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int page_ = 10;
    int position_ = 0;
    bool dragging_ = false;
    int grabOffset_ = 0;
};

} // namespace quillan
