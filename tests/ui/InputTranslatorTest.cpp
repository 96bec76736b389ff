/*
 * Table-driven checks of InputTranslator's three static functions. ToKeyCode turns a Qt key and
 * its modifiers into a numeric key code, with 0 for keys it does not map. IsWidgetKey decides
 * which codes are passed on to widgets on key down. RemapArrowKey turns arrow codes to follow the
 * rotation of the display.
 */
#include "ui/InputTranslator.h"

#include "ui/InputCodes.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(InputTranslatorTest, QtKeysBecomeHandheldKeyCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        uint32_t expected;
    };
    // The keypad modifier selects separate codes: Key_5 gives 53 plainly and 101 on the keypad,
    // and an asterisk maps only from the keypad. Shift does not change a letter's code, and an
    // unmapped key such as VolumeUp yields 0.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_PageUp, Qt::NoModifier, 33},
        {Qt::Key_PageDown, Qt::NoModifier, 34},
        {Qt::Key_End, Qt::NoModifier, 35},
        {Qt::Key_Home, Qt::NoModifier, 36},
        {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},
        {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_9, Qt::KeypadModifier, 105},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Asterisk, Qt::NoModifier, 0},
        {Qt::Key_D, Qt::ShiftModifier, 68},
        {Qt::Key_F8, Qt::NoModifier, 119},
        {Qt::Key_F9, Qt::NoModifier, 120},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
    };
    for (const Case& test : cases) {
        // The Qt key is printed in hex in any failure message.
        EXPECT_EQ(InputTranslator::ToKeyCode(test.qtKey, test.modifiers), test.expected)
            << std::hex << test.qtKey;
    }
}

TEST(InputTranslatorTest, OnlyTheNavigationKeysReachTheWidgetsOnKeyDown) {
    for (uint32_t code = 0; code < 256; ++code) {
        // This covers every code below 256. The keypad run skips 101, the code the table above
        // gives for keypad 5, which agrees with the Pad(5) check below.
        const bool expected = code == 13 || code == 27 || (code >= 33 && code <= 40) ||
                              (code >= 49 && code <= 57) || (code >= 97 && code <= 100) ||
                              (code >= 102 && code <= 106) || code == 119 || code == 120;
        EXPECT_EQ(InputTranslator::IsWidgetKey(code), expected) << code;
    }
    EXPECT_FALSE(InputTranslator::IsWidgetKey(key_code::Digit(0)));
    EXPECT_FALSE(InputTranslator::IsWidgetKey(key_code::Pad(5)));
}

TEST(InputTranslatorTest, ArrowsTurnWithTheDisplay) {
    using namespace key_code;
    // Each turn table is the arrows array rotated: a quarter turn maps left to up, up to right,
    // right to down and down to left, and a half turn moves each arrow two places.
    const uint32_t arrows[] = {kLeft, kUp, kRight, kDown};
    const uint32_t quarterTurn[] = {kUp, kRight, kDown, kLeft};
    const uint32_t halfTurn[] = {kRight, kDown, kLeft, kUp};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(InputTranslator::RemapArrowKey(arrows[index], 0), arrows[index]);
        EXPECT_EQ(InputTranslator::RemapArrowKey(arrows[index], 90), quarterTurn[index]);
        // 270 degrees behaves exactly as 90.
        EXPECT_EQ(InputTranslator::RemapArrowKey(arrows[index], 270), quarterTurn[index]);
        EXPECT_EQ(InputTranslator::RemapArrowKey(arrows[index], 180), halfTurn[index]);
    }
    // Codes that are not arrows pass through unchanged at any angle.
    EXPECT_EQ(InputTranslator::RemapArrowKey(kEnter, 90), kEnter);
}

} // namespace
} // namespace quillan
