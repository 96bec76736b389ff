#pragma once

#include "ui/AnimationTimer.h"
#include "ui/HostWindow.h"

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

namespace quillan {

class Widget;

// The platform window of a widget tree: it shows the top widget's surface, hands Qt's input to the
// top widget as the handheld's messages, and owns the animation timer. The widgets draw at the
// device pixel ratio of the window's screen, and are drawn anew when the window moves to a screen
// of another ratio.
class WidgetWindow : public QWidget, public HostWindow {
public:
    explicit WidgetWindow(QWidget* parent = nullptr);

    // The widget that receives input and whose surface fills the window (not owned; may be null).
    void SetTopWidget(Widget* widget);
    Widget* GetTopWidget() const { return topWidget_; }
    AnimationTimer& GetAnimationTimer() { return animationTimer_; }
    // When input last arrived, on the GetTickCount clock.
    uint32_t GetLastActivity() const { return lastActivity_; }

    // HostWindow:
    void RequestRepaint() override { update(); }
    uint32_t GetTickCount() const override { return uint32_t(clock_.elapsed()); }
    // The ratio the widgets draw at, followed as the window moves between screens.
    double GetDevicePixelRatio() const override { return devicePixelRatio_; }

protected:
    // The device pixel ratio to draw at: the window's screen's. Tests may give another.
    virtual double GetScreenDevicePixelRatio() const { return devicePixelRatioF(); }
    // Takes up the screen's ratio; when it changed, re-makes the widgets' surfaces and repaints.
    void FollowDevicePixelRatio();

    // QWidget:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The display's rotation from its natural orientation, in degrees.
    int GetRotation() const;
    // Pen messages other than moves pause the animation timer around their dispatch.
    void DispatchPointer(uint32_t message, QMouseEvent* event);

    QElapsedTimer clock_;
    AnimationTimer animationTimer_;
    Widget* topWidget_ = nullptr;
    uint32_t lastActivity_ = 0;
    double devicePixelRatio_ = 1.0;
};

} // namespace quillan
