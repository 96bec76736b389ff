#pragma once

#include "ui/Widget.h"

namespace quillan {

// The player strip's progress bar: a position out of a maximum (both in hundredths of a second
// while a podcast plays) that the pen drags to seek.
class SeekBar : public Widget {
public:
    static constexpr int kHeight = 12;
    // The track is the bar less this much on the left and on the right.
    static constexpr int kTrackInset = 4;

    SeekBar();

    // Each stores the value; the bar repaints only when what it draws changed.
    virtual void SetDragging(bool dragging);
    virtual void SetMaximum(int maximum);
    virtual void SetPosition(int position);
    // 100 puts the position at the maximum exactly; any other percent at percent x 0.01 x maximum
    // in single precision, truncated.
    virtual void SetPercent(int percent);

    bool IsDragging() const { return dragging_; }
    int GetMaximum() const { return maximum_; }
    int GetPosition() const { return position_; }
    // The percent for a pen at x (the bar's own coordinates): 0 left of the track, 100 at or right
    // of its end, in between (x - track left) / track width x 100 in single precision, truncated.
    int GetPercentAt(int x) const;
    Rect GetTrackRect() const;

    // Widget:
    void Paint(Canvas& canvas, const Rect& clip) override;
    bool Tick() override { return false; }
    void ResetState() override;

private:
    // The pixel where the filled part of the track ends.
    int GetFillEnd() const;
    void Update(int oldFillEnd);

    bool dragging_ = false;
    int maximum_ = 100;
    int position_ = 0;
};

} // namespace quillan
