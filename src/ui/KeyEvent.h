#pragma once

#include "ui/InputCodes.h"
#include "ui/InputEvent.h"

namespace quillan {

// A key down, key up or character message: the key code (or character) and the repeat count.
class KeyEvent : public InputEvent {
public:
    KeyEvent(uint32_t message, uint32_t keyCode, uint32_t repeatCount = 1)
        : InputEvent(message, keyCode, repeatCount) {}

    uint32_t GetKeyCode() const { return GetFirstParameter(); }
    uint32_t GetRepeatCount() const { return GetSecondParameter() & 0x7FFF; }
    bool IsCharacter() const { return GetMessage() == WM_CHAR; }
    char16_t GetCharacter() const { return char16_t(GetFirstParameter() & 0xFFFF); }
};

} // namespace quillan
