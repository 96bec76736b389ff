#pragma once

#include <cstdint>

namespace quillan {

// An input message on its way through the widget tree: its number, its two parameters and whether
// a widget has used it. Made on the stack for one dispatch, never stored.
class InputEvent {
public:
    InputEvent(uint32_t message, uint32_t firstParameter, uint32_t secondParameter)
        : message_(message), firstParameter_(firstParameter), secondParameter_(secondParameter) {}

    bool IsHandled() const { return handled_; }
    void SetHandled(bool handled = true) { handled_ = handled; }
    uint32_t GetMessage() const { return message_; }
    uint32_t GetFirstParameter() const { return firstParameter_; }
    void SetFirstParameter(uint32_t value) { firstParameter_ = value; }
    uint32_t GetSecondParameter() const { return secondParameter_; }
    void SetSecondParameter(uint32_t value) { secondParameter_ = value; }
    uint32_t GetExtra() const { return extra_; }

private:
    bool handled_ = false;
    uint32_t message_ = 0;
    uint32_t firstParameter_ = 0;
    uint32_t secondParameter_ = 0;
    uint32_t extra_ = 0;
};

} // namespace quillan
