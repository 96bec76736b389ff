/*
 * Maps Qt keys to the handheld's key codes and applies the handheld's rules to them. Every
 * function is static and keeps no state. ToKeyCode gives the code, IsWidgetKey decides whether
 * that code reaches the widgets, and RemapArrowKey turns arrow keys for a rotated display.
 */
#include "ui/InputTranslator.h"

#include "ui/InputCodes.h"

#include <QKeyEvent>

namespace quillan {

uint32_t InputTranslator::ToKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    using namespace key_code;
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // The keypad flag picks the range: Qt's "5" gives 101 on the numeric pad and 53 elsewhere.
        return (keypad ? kPad0 : kDigit0) + uint32_t(qtKey - Qt::Key_0);
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return kLetterA + uint32_t(qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // F keys count up from 112, so F8 gives 119 and F9 gives 120, the star and pound codes.
        return kF1 + uint32_t(qtKey - Qt::Key_F1);
    }
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return kEscape;
    case Qt::Key_PageUp:
        return kPageUp;
    case Qt::Key_PageDown:
        return kPageDown;
    case Qt::Key_End:
        return kEnd;
    case Qt::Key_Home:
        return kHome;
    case Qt::Key_Left:
        return kLeft;
    case Qt::Key_Up:
        return kUp;
    case Qt::Key_Right:
        return kRight;
    case Qt::Key_Down:
        return kDown;
    case Qt::Key_Asterisk:
        // Only the keypad's asterisk has a code; the main keyboard's asterisk gives 0.
        return keypad ? kMultiply : 0;
    case Qt::Key_Space:
        return kSpace;
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Tab:
        return kTab;
    case Qt::Key_Insert:
        return kInsert;
    case Qt::Key_Delete:
        return kDelete;
    default:
        return 0;
    }
}

uint32_t InputTranslator::ToKeyCode(const QKeyEvent& event) {
    return ToKeyCode(event.key(), event.modifiers());
}

bool InputTranslator::IsWidgetKey(uint32_t keyCode) {
    using namespace key_code;
    // 33 to 40 covers the paging keys, End, Home and the arrows. Pad 6 to the multiply key is 102
    // to 106. Pad 0, pad 5 and digit 0 are left out.
    return keyCode == kEnter || keyCode == kEscape || (keyCode >= kPageUp && keyCode <= kDown) ||
           (keyCode >= Digit(1) && keyCode <= Digit(9)) || (keyCode >= Pad(1) && keyCode <= Pad(4)) ||
           (keyCode >= Pad(6) && keyCode <= kMultiply) || keyCode == kStar || keyCode == kPound;
}

uint32_t InputTranslator::RemapArrowKey(uint32_t keyCode, int rotationDegrees) {
    using namespace key_code;
    if (keyCode < kLeft || keyCode > kDown) {
        return keyCode;
    }
    // Brings any angle, negative ones included, into 0 to 359: -90 gives 270, and 450 gives 90.
    const int rotation = ((rotationDegrees % 360) + 360) % 360;
    if (rotation == 90 || rotation == 270) {
        // The same table for both quarter turns.
        switch (keyCode) {
        case kLeft:
            return kUp;
        case kUp:
            return kRight;
        case kRight:
            return kDown;
        default:
            return kLeft;
        }
    }
    if (rotation == 180) {
        switch (keyCode) {
        case kLeft:
            return kRight;
        case kUp:
            return kDown;
        case kRight:
            return kLeft;
        default:
            return kUp;
        }
    }
    // Any angle other than 90, 180 or 270, including 0, leaves the key unchanged.
    return keyCode;
}

} // namespace quillan
