#pragma once

#include "ui/Canvas.h"
#include "ui/Color.h"
#include "ui/Widget.h"

namespace quillan {

// A view slot whose view is not part of the program yet: it shows the list background and does
// nothing else.
class EmptyView : public Widget {
public:
    // Widget:
    void Paint(Canvas& canvas, const Rect&) override { canvas.Clear(Color(0xFFFFFF)); }
    bool Tick() override { return false; }
};

} // namespace quillan
