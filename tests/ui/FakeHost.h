#pragma once

#include "ui/HostWindow.h"

#include <cstdint>

namespace quillan::test {

// A window for widget tests: counts repaint requests and tells the time from a clock the test sets.
class FakeHost : public HostWindow {
public:
    void RequestRepaint() override { ++repaints; }
    uint32_t GetTickCount() const override { return now; }

    int repaints = 0;
    uint32_t now = 1000;
};

} // namespace quillan::test
