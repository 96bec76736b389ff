#pragma once

#include "ui/Widget.h"

namespace quillan {

// A horizontal bar that shows a value out of a maximum in three greens.
class ProgressBar : public Widget {
public:
    ProgressBar();

    // Clamps to 0 .. maximum, stores when changed and repaints when asked.
    virtual void SetValue(int value, bool redraw);
    virtual int GetValue() const { return value_; }
    // Stores when changed (never below 0), lowers the value to it when above, repaints when asked.
    virtual void SetMaximum(int maximum, bool redraw);
    virtual int GetMaximum() const { return maximum_; }
    // The border, the fill's dark and its light colour.
    virtual void SetColors(Color border, Color dark, Color light);

    // Widget:
    void Paint(Canvas& canvas, const Rect& clip) override;
    bool Tick() override { return false; }
    // Value 0 of 100 in the created bar's greens.
    void ResetState() override;

protected:
    Color GetBorderColor() const { return border_; }
    Color GetDarkColor() const { return dark_; }
    Color GetLightColor() const { return light_; }
    // The width of the filled part for the canvas width.
    int GetFilledWidth(int width) const;

private:
    int value_ = 0;
    int maximum_ = 100;
    Color border_{0x20A020};
    Color dark_{0x309030};
    Color light_{0x38B638};
};

} // namespace quillan
