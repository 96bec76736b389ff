#pragma once

#include "ui/Color.h"
#include "ui/HostWindow.h"
#include "ui/KeyEvent.h"
#include "ui/PointerEvent.h"
#include "ui/PooledCanvas.h"
#include "ui/Rect.h"
#include "ui/Size.h"

namespace quillan {

// An element of the retained widget tree: it paints itself into its own off-screen canvas when
// invalidated and hands the result up to its parent; input events travel up the tree until an
// active widget keeps them.
class Widget {
public:
    Widget();
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Gives up any old canvas, records the parent, the window and the size, makes the canvas (at
    // the window's device pixel ratio) and runs OnCreate; on success resets the state and paints.
    // Fails on a null window.
    virtual bool Create(HostWindow* window, Widget* parent, int width, int height);
    // Re-makes the canvas at a new size or at the window's new device pixel ratio (when visible) and
    // repaints when asked. Does nothing before Create. When the canvas cannot be made the widget
    // keeps its old size.
    virtual void Resize(int width, int height, bool redraw);
    // Draws the widget's content into the canvas.
    virtual void Paint(Canvas& canvas, const Rect& clip) = 0;
    // 0 small, 1 medium, 2 large: re-runs OnCreate so that the widget re-makes its fonts.
    virtual bool SetTextSize(int value, bool redraw);
    // One step of animation; true while something still moves.
    virtual bool Tick() = 0;
    // Inactive, visible, enabled.
    virtual void ResetState();
    // Copies the canvas onto the target at the position, when visible.
    virtual void Present(Canvas& target, Point position);
    // Repaints the canvas (re-made first when the window's device pixel ratio changed) and every
    // ancestor's; the top widget asks the window to repaint when `redraw` is set. False when the
    // widget is not ready or hidden.
    virtual bool Invalidate(bool redraw);
    // Has a window and, when visible, a canvas.
    virtual bool IsReady() const;

    // Event handlers. The base swallows events while disabled, keeps them while active (or
    // handled) and otherwise passes them to the parent. They return whether the event was used.
    virtual bool OnKeyDown(KeyEvent& event);
    virtual bool OnKeyUp(KeyEvent& event);
    virtual bool OnChar(KeyEvent& event);
    virtual bool OnPenMove(PointerEvent& event);
    virtual bool OnPenDown(PointerEvent& event);
    virtual bool OnPenUp(PointerEvent& event);
    virtual bool OnDoubleTap(PointerEvent& event);

    virtual Canvas& GetCanvas() { return canvas_; }
    // Fails when hidden; repaints when the flag changes.
    virtual bool SetActive(bool active);
    // Hiding clears the active flag and gives up the canvas; showing makes it again.
    virtual void SetVisible(bool visible);
    virtual Size GetSize() const { return Size{width_, height_}; }
    // Disabling also deactivates; repaints when the flag changes.
    virtual void SetEnabled(bool enabled);
    // Creates fonts, child widgets and metrics; the base has nothing to make.
    virtual bool OnCreate(HostWindow* window);
    // The mouse wheel, routed like the pen events; the lists scroll by it.
    virtual bool OnWheel(PointerEvent& event);

    bool IsActive() const { return active_; }
    bool IsVisible() const { return visible_; }
    bool IsEnabled() const { return enabled_; }
    int GetTextSize() const { return textSize_; }
    HostWindow* GetHostWindow() const { return hostWindow_; }
    Widget* GetParent() const { return parent_; }
    Color GetBackColor() const { return backColor_; }
    void SetBackColor(Color color) { backColor_ = color; }
    Color GetColor1() const { return color1_; }
    Color GetColor2() const { return color2_; }
    Color GetColor3() const { return color3_; }

protected:
    // True when a subclass handler may act on the event: still unhandled, and this widget has a
    // window and is enabled and active.
    bool CanAct(const InputEvent& event) const;
    uint32_t GetTickCount() const { return hostWindow_ == nullptr ? 0 : hostWindow_->GetTickCount(); }
    double GetDevicePixelRatio() const {
        return hostWindow_ == nullptr ? 1.0 : hostWindow_->GetDevicePixelRatio();
    }

private:
    template <typename Event> bool Route(Event& event, bool (Widget::*handler)(Event&));
    // Makes the canvas at the recorded size and the window's device pixel ratio.
    bool MakeCanvas(int width, int height);
    bool HasWindowRatio() const;

    HostWindow* hostWindow_ = nullptr;
    Widget* parent_ = nullptr;
    Color backColor_{0x999999};
    Color color1_;
    Color color2_;
    Color color3_;
    PooledCanvas canvas_;
    bool active_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    int textSize_ = 1;
    int width_ = 0;
    int height_ = 0;
};

} // namespace quillan
