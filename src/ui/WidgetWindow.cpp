/*
 * Hosts a widget tree in a Qt window: paint events present the top widget's canvas, and resizes
 * and device pixel ratio changes resize the top widget. Qt key, mouse and wheel events are
 * translated into the handheld's window messages and handed to the top widget. Arrow keys are
 * remapped by the screen's rotation, and the animation timer is suspended around most dispatches
 * and resumed after them. Every input event stamps lastActivity_ with the window's millisecond
 * clock, which counts from construction.
 */
#include "ui/WidgetWindow.h"

#include "ui/InputTranslator.h"
#include "ui/Widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

namespace quillan {

namespace {

// The button state sent with pen messages: the pen is down.
constexpr uint32_t kPenButton = 0x0001;

} // namespace

WidgetWindow::WidgetWindow(QWidget* parent) : QWidget(parent) {
    // GetTickCount reads this clock, so ticks are milliseconds since the window was made.
    clock_.start();
    setFocusPolicy(Qt::StrongFocus);
    // The widgets paint every pixel; Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Read directly rather than through GetScreenDevicePixelRatio, since a virtual call in a
    // constructor does not reach a derived override; FollowDevicePixelRatio later acts only on a
    // change from this value.
    devicePixelRatio_ = devicePixelRatioF();
}

void WidgetWindow::SetTopWidget(Widget* widget) {
    topWidget_ = widget;
    animationTimer_.SetTopWidget(widget);
    // Only a change of ratio since it was last taken resizes the new widget here.
    FollowDevicePixelRatio();
    update();
}

int WidgetWindow::GetRotation() const {
    const QScreen* display = screen();
    if (display == nullptr) {
        return 0;
    }
    // angleBetween gives a multiple of 90 degrees, e.g. 90 for a display turned a quarter from its
    // native orientation; with no screen the rotation is 0.
    return display->angleBetween(display->nativeOrientation(), display->orientation());
}

void WidgetWindow::FollowDevicePixelRatio() {
    const double ratio = GetScreenDevicePixelRatio();
    // An exact comparison: any change of ratio, however small, re-makes the surfaces.
    if (ratio == devicePixelRatio_) {
        return;
    }
    devicePixelRatio_ = ratio;
    // Every widget re-makes its surface at the new ratio when it is resized or repainted.
    if (topWidget_ != nullptr && topWidget_->IsReady()) {
        topWidget_->Resize(width(), height(), true);
    }
    update();
}

bool WidgetWindow::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        FollowDevicePixelRatio();
    }
    return QWidget::event(event);
}

void WidgetWindow::paintEvent(QPaintEvent*) {
    // A change of ratio that came without a screen change (the platform's scale) shows here first.
    FollowDevicePixelRatio();
    QPainter painter(this);
    // A missing, unready or hidden top widget leaves the window filled with the palette's window
    // colour instead.
    if (topWidget_ != nullptr && topWidget_->IsReady() && topWidget_->IsVisible()) {
        topWidget_->GetCanvas().Present(painter);
        return;
    }
    painter.fillRect(rect(), palette().window());
}

void WidgetWindow::resizeEvent(QResizeEvent*) {
    // Before the widget is ready the new size is not passed on.
    if (topWidget_ != nullptr && topWidget_->IsReady()) {
        topWidget_->Resize(width(), height(), true);
    }
}

void WidgetWindow::keyPressEvent(QKeyEvent* event) {
    lastActivity_ = GetTickCount();
    const uint32_t keyCode =
        InputTranslator::RemapArrowKey(InputTranslator::ToKeyCode(*event), GetRotation());
    bool used = false;
    animationTimer_.Suspend();
    // Only keys the widgets take as keys get a key-down; the typed text is delivered separately
    // below.
    if (topWidget_ != nullptr && InputTranslator::IsWidgetKey(keyCode)) {
        KeyEvent keyDown(WM_KEYDOWN, keyCode, 1);
        used = topWidget_->OnKeyDown(keyDown);
    }
    if (topWidget_ != nullptr) {
        for (const QChar character : event->text()) {
            // Printable characters, carriage return and backspace go as WM_CHAR; other control
            // characters, such as tab or escape, are dropped.
            if (character.unicode() >= 0x20 || character.unicode() == '\r' || character.unicode() == '\b') {
                KeyEvent typed(WM_CHAR, character.unicode());
                // OnChar comes first so it runs for every character, even after an earlier one was
                // used.
                used = topWidget_->OnChar(typed) || used;
            }
        }
    }
    animationTimer_.Resume();
    // Keys that no handler used go to QWidget, so the parent can receive them.
    if (!used) {
        QWidget::keyPressEvent(event);
    }
}

void WidgetWindow::keyReleaseEvent(QKeyEvent* event) {
    lastActivity_ = GetTickCount();
    // Auto-repeat comes as release and press pairs; the widgets see only the final release.
    if (event->isAutoRepeat() || topWidget_ == nullptr) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const uint32_t keyCode =
        InputTranslator::RemapArrowKey(InputTranslator::ToKeyCode(*event), GetRotation());
    animationTimer_.Suspend();
    KeyEvent keyUp(WM_KEYUP, keyCode);
    // A key with no translation (code 0) is not sent and counts as unused.
    const bool used = keyCode != 0 && topWidget_->OnKeyUp(keyUp);
    animationTimer_.Resume();
    if (!used) {
        QWidget::keyReleaseEvent(event);
    }
}

void WidgetWindow::DispatchPointer(uint32_t message, QMouseEvent* event) {
    lastActivity_ = GetTickCount();
    // Only the left button acts as the pen; other buttons are ignored and not passed to QWidget.
    if (event->button() != Qt::LeftButton || topWidget_ == nullptr) {
        return;
    }
    // A tap also takes the keyboard focus, so later keys reach this window.
    if (message == WM_LBUTTONDOWN && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    const QPoint position = event->position().toPoint();
    PointerEvent pointer(message, Point{position.x(), position.y()},
                         message == WM_LBUTTONUP ? 0 : kPenButton);
    animationTimer_.Suspend();
    switch (message) {
    case WM_LBUTTONDOWN:
        topWidget_->OnPenDown(pointer);
        break;
    case WM_LBUTTONUP:
        topWidget_->OnPenUp(pointer);
        break;
    // Only mouseDoubleClickEvent sends any other message, so this is the double tap; Qt delivers
    // it after the press and release of the first click.
    default:
        topWidget_->OnDoubleTap(pointer);
        break;
    }
    animationTimer_.Resume();
}

void WidgetWindow::mousePressEvent(QMouseEvent* event) {
    DispatchPointer(WM_LBUTTONDOWN, event);
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent* event) {
    DispatchPointer(WM_LBUTTONUP, event);
}

void WidgetWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    DispatchPointer(WM_LBUTTONDBLCLK, event);
}

void WidgetWindow::mouseMoveEvent(QMouseEvent* event) {
    lastActivity_ = GetTickCount();
    if (topWidget_ == nullptr) {
        return;
    }
    const QPoint position = event->position().toPoint();
    PointerEvent pointer(WM_MOUSEMOVE, Point{position.x(), position.y()},
                         (event->buttons() & Qt::LeftButton) ? kPenButton : 0);
    // Moves, unlike other pen messages, run without suspending the animation timer.
    topWidget_->OnPenMove(pointer);
}

void WidgetWindow::wheelEvent(QWheelEvent* event) {
    lastActivity_ = GetTickCount();
    const int delta = event->angleDelta().y();
    // Only vertical wheel movement counts; a purely horizontal scroll has a y delta of 0 and is
    // ignored.
    if (topWidget_ == nullptr || delta == 0) {
        return;
    }
    const QPoint position = event->position().toPoint();
    PointerEvent wheel(WM_MOUSEWHEEL, Point{position.x(), position.y()}, PointerEvent::PackWheelDelta(delta));
    // As for the pen: a slide the wheel starts runs at once.
    animationTimer_.Suspend();
    topWidget_->OnWheel(wheel);
    animationTimer_.Resume();
}

} // namespace quillan
