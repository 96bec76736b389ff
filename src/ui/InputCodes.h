#pragma once

#include <cstdint>

// The input messages and key codes the widgets receive, numbered as the handheld numbers them.
namespace quillan {

inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
// The wheel turned: the signed distance in the high half of the first parameter, 120 a notch.
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

namespace key_code {

inline constexpr uint32_t kBackspace = 8;
inline constexpr uint32_t kTab = 9;
inline constexpr uint32_t kEnter = 13;
inline constexpr uint32_t kEscape = 27;
inline constexpr uint32_t kSpace = 32;
inline constexpr uint32_t kPageUp = 33;
inline constexpr uint32_t kPageDown = 34;
inline constexpr uint32_t kEnd = 35;
inline constexpr uint32_t kHome = 36;
inline constexpr uint32_t kLeft = 37;
inline constexpr uint32_t kUp = 38;
inline constexpr uint32_t kRight = 39;
inline constexpr uint32_t kDown = 40;
inline constexpr uint32_t kInsert = 45;
inline constexpr uint32_t kDelete = 46;
// "0" to "9" are 48 to 57, "A" to "Z" 65 to 90.
inline constexpr uint32_t kDigit0 = 48;
inline constexpr uint32_t kLetterA = 65;
// Numeric pad 0 to 9 are 96 to 105.
inline constexpr uint32_t kPad0 = 96;
inline constexpr uint32_t kMultiply = 106;
// F1 is 112; F8 and F9 double as the phone's star and pound keys.
inline constexpr uint32_t kF1 = 112;
inline constexpr uint32_t kStar = 119;
inline constexpr uint32_t kPound = 120;

constexpr uint32_t Digit(int digit) {
    return kDigit0 + uint32_t(digit);
}
constexpr uint32_t Pad(int digit) {
    return kPad0 + uint32_t(digit);
}

} // namespace key_code

} // namespace quillan
