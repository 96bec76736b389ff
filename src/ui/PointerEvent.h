#pragma once

#include "ui/InputCodes.h"
#include "ui/InputEvent.h"
#include "ui/Point.h"

#include <cstdint>

namespace quillan {

// A pen message: the point is packed into the second parameter, x in the low and y in the high
// 16 bits, both signed.
class PointerEvent : public InputEvent {
public:
    // The first parameter carries the button state (1 while the pen is down).
    PointerEvent(uint32_t message, Point point, uint32_t buttons = 0)
        : InputEvent(message, buttons, PackPoint(point)) {}

    bool IsPenDown() const { return GetMessage() == WM_LBUTTONDOWN; }
    Point GetPoint() const {
        const uint32_t packed = GetSecondParameter();
        return Point{int16_t(packed & 0xFFFF), int16_t(packed >> 16)};
    }
    // Moves the point, as when the event is handed to a child in the child's coordinates.
    void SetPoint(Point point) { SetSecondParameter(PackPoint(point)); }

    // A wheel message's signed distance, 120 for one notch away from the user.
    int GetWheelDelta() const { return int16_t(GetFirstParameter() >> 16); }
    // The first parameter of a wheel message that carries the distance.
    static uint32_t PackWheelDelta(int delta) { return uint32_t(uint16_t(int16_t(delta))) << 16; }

    static uint32_t PackPoint(Point point) {
        return uint32_t(uint16_t(int16_t(point.x))) | uint32_t(uint16_t(int16_t(point.y))) << 16;
    }
};

} // namespace quillan
