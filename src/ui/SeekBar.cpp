/*
 * Draws a position out of a maximum as a filled groove with a thumb at the fill's end. The setters
 * compare the fill end before and after a change and repaint only when it moved a pixel.
 * GetPercentAt turns a pen's x into a percent, and SetPercent turns a percent into a position.
 */
#include "ui/SeekBar.h"

#include "ui/Brush.h"

#include <algorithm>
#include <cstdint>

namespace quillan {

namespace {

constexpr Color kTrack{0x202020};
constexpr Color kTrackBorder{0x5C5C5C};
constexpr Color kFillLight{0x38B638};
constexpr Color kFillDark{0x208C20};
constexpr Color kThumb{0xFFFFFF};
constexpr Color kThumbDragging{0x33FFFF};

} // namespace

SeekBar::SeekBar() {
    SetBackColor(Color(0x303030));
}

void SeekBar::SetDragging(bool dragging) {
    if (dragging != dragging_) {
        dragging_ = dragging;
        Invalidate(true);
    }
}

void SeekBar::SetMaximum(int maximum) {
    if (maximum != maximum_) {
        const int oldFillEnd = GetFillEnd();
        maximum_ = maximum;
        Update(oldFillEnd);
    }
}

void SeekBar::SetPosition(int position) {
    if (position != position_) {
        const int oldFillEnd = GetFillEnd();
        position_ = position;
        Update(oldFillEnd);
    }
}

void SeekBar::SetPercent(int percent) {
    // Special-cased so the end is reached exactly whatever the float rounding; otherwise 50 of
    // 360000 gives 180000.
    if (percent == 100) {
        SetPosition(maximum_);
        return;
    }
    SetPosition(int(float(percent) * 0.01f * float(maximum_)));
}

void SeekBar::Update(int oldFillEnd) {
    // A position that moves within one pixel draws nothing new: a playing podcast repaints the
    // bar only when the fill grows by a pixel.
    if (GetFillEnd() != oldFillEnd) {
        Invalidate(true);
    }
}

Rect SeekBar::GetTrackRect() const {
    const Size size = GetSize();
    // The right edge never falls left of the inset: a bar 6 wide gives a track from 4 to 4, empty
    // rather than negative.
    return Rect{kTrackInset, 0, std::max(size.width - kTrackInset, kTrackInset), size.height};
}

int SeekBar::GetPercentAt(int x) const {
    const Rect track = GetTrackRect();
    if (x < track.left) {
        return 0;
    }
    if (x >= track.right || track.GetWidth() <= 0) {
        return 100;
    }
    // Bar width 100 gives track 4..96, width 92; x 50 gives 46 / 92 x 100 = 50.
    return int(float(x - track.left) / float(track.GetWidth()) * 100.0f);
}

int SeekBar::GetFillEnd() const {
    const Rect track = GetTrackRect();
    // Without a maximum nothing is filled.
    if (maximum_ <= 0) {
        return track.left;
    }
    // Clamped to 0..maximum and widened to 64 bits so position x width cannot overflow; position
    // 90000 of 360000 over width 92 gives left + 23.
    const int64_t position = std::clamp(position_, 0, maximum_);
    return track.left + int(position * track.GetWidth() / maximum_);
}

void SeekBar::ResetState() {
    Widget::ResetState();
    dragging_ = false;
    maximum_ = 100;
    position_ = 0;
}

void SeekBar::Paint(Canvas& canvas, const Rect&) {
    const Rect area = canvas.GetRect();
    canvas.FillRect(area, Brush(GetBackColor()));
    const Rect track = GetTrackRect();
    const Rect groove{track.left, area.top + 3, track.right, area.bottom - 3};
    if (groove.IsEmpty()) {
        return;
    }
    canvas.FillRect(groove, Brush(kTrack));
    const int fillEnd = GetFillEnd();
    if (fillEnd > groove.left) {
        canvas.GradientFill(kFillLight, kFillDark, Rect{groove.left, groove.top, fillEnd, groove.bottom},
                            true);
    }
    canvas.FrameRect(kTrackBorder, groove);
    // The thumb: a small upright bar standing over the whole height at the fill's end.
    const int thumbLeft = std::clamp(fillEnd - 1, area.left, area.right - 3);
    canvas.FillRect(Rect{thumbLeft, area.top + 1, thumbLeft + 3, area.bottom - 1},
                    Brush(dragging_ ? kThumbDragging : kThumb));
}

} // namespace quillan
