#pragma once

#include <cstdint>

namespace quillan {

// One colour in the 0x00BBGGRR form used throughout the program's drawing code.
class Color {
public:
    constexpr Color() = default;
    constexpr explicit Color(uint32_t value) : value_(value & 0x00FFFFFFu) {}
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue)
        : value_(uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16) {}

    constexpr uint32_t GetValue() const { return value_; }
    constexpr uint8_t GetRed() const { return uint8_t(value_ & 0xFF); }
    constexpr uint8_t GetGreen() const { return uint8_t((value_ >> 8) & 0xFF); }
    constexpr uint8_t GetBlue() const { return uint8_t((value_ >> 16) & 0xFF); }

    // Adds the signed deltas channel by channel, each clamped to 0..255: lighter and darker shades.
    void Adjust(int deltaRed, int deltaGreen, int deltaBlue);

    // The colour as a 32-bit pixel of the drawing surfaces (0xFFRRGGBB) and back.
    constexpr uint32_t ToPixel() const {
        return 0xFF000000u | uint32_t(GetRed()) << 16 | uint32_t(GetGreen()) << 8 | GetBlue();
    }
    static constexpr Color FromPixel(uint32_t pixel) {
        return Color(uint8_t((pixel >> 16) & 0xFF), uint8_t((pixel >> 8) & 0xFF), uint8_t(pixel & 0xFF));
    }

    friend constexpr bool operator==(const Color&, const Color&) = default;

private:
    uint32_t value_ = 0;
};

} // namespace quillan
