#pragma once

#include "ui/Point.h"

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace quillan {

// Turns Qt's key and pointer input into the handheld's key codes and rules: which keys reach the
// widgets on key down and how arrows turn with the display.
class InputTranslator {
public:
    // The handheld key code of a Qt key (0 when it has none). Digits and "*" typed on the numeric
    // pad get the pad codes.
    static uint32_t ToKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
    static uint32_t ToKeyCode(const QKeyEvent& event);
    // The keys handed to the widgets on key down: Enter, Escape, the paging, Home/End and arrow
    // keys, "1" to "9", pad 1-4, pad 6-9, the multiply key, star and pound. Others take the
    // window's default handling.
    static bool IsWidgetKey(uint32_t keyCode);
    // Arrow keys as the rotated display sees them: at 90 and 270 degrees alike Left->Up, Up->Right,
    // Right->Down, Down->Left; at 180 degrees reversed; other keys and 0 degrees unchanged.
    static uint32_t RemapArrowKey(uint32_t keyCode, int rotationDegrees);
};

} // namespace quillan
