#pragma once

#include <cstdint>

namespace quillan {

// The platform window a widget tree lives in: it repaints on request and tells the time in
// milliseconds for animations and key auto-repeat (tests give a fake one with a fake clock).
class HostWindow {
public:
    virtual ~HostWindow() = default;
    // Repaints the whole window from the top widget's surface, soon and without erasing.
    virtual void RequestRepaint() = 0;
    // Milliseconds from an arbitrary start, wrapping at 2^32.
    virtual uint32_t GetTickCount() const = 0;
    // Device pixels per logical pixel of the screen the window is on: the widgets make their
    // surfaces at this ratio (layout stays in logical pixels).
    virtual double GetDevicePixelRatio() const { return 1.0; }
};

} // namespace quillan
