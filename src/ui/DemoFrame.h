#pragma once

#include "ui/DemoList.h"
#include "ui/Font.h"
#include "ui/Widget.h"

#include <array>
#include <cstdint>

namespace quillan {

// The top widget of the widget demonstration: a header strip with the header glyphs above a long
// demonstration list. Header buttons page, step, reverse the numbering and show the busy indicator.
class DemoFrame : public Widget {
public:
    enum class Button { Back, Forward, Search, Refresh, Sort, Previous, Next };
    static constexpr int kButtonCount = 7;

    explicit DemoFrame(int rowCount);

    DemoList& GetList() { return list_; }
    int GetHeaderHeight() const { return headerHeight_; }
    Rect GetButtonRect(Button button) const;

    // Widget:
    bool OnCreate(HostWindow* window) override;
    void Resize(int width, int height, bool redraw) override;
    void Paint(Canvas& canvas, const Rect& clip) override;
    bool Tick() override;
    bool OnKeyDown(KeyEvent& event) override;
    bool OnKeyUp(KeyEvent& event) override;
    bool OnChar(KeyEvent& event) override;
    bool OnPenMove(PointerEvent& event) override;
    bool OnPenDown(PointerEvent& event) override;
    bool OnPenUp(PointerEvent& event) override;
    bool OnDoubleTap(PointerEvent& event) override;

private:
    void PaintHeader(Canvas& canvas);
    void Press(Button button);
    // Hands a pen event below the header to the list in the list's coordinates.
    bool ForwardToList(PointerEvent& event, bool (Widget::*handler)(PointerEvent&));

    DemoList list_;
    Font headerFont_;
    Font badgeFont_;
    int headerHeight_ = 28;
    // Per button: drawn highlighted while non-zero, lowered by 4 every tick.
    std::array<uint8_t, kButtonCount> flash_{};
};

} // namespace quillan
