/*
 * Checks how Color packs its three channels into one value and a pixel, and that Adjust clamps
 * each channel to 0 through 255.
 */
#include "ui/Color.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(ColorTest, PacksChannelsAsBlueGreenRed) {
    const Color color(0x12, 0x34, 0x56);
    // Red goes in the low byte: red 0x12, green 0x34 and blue 0x56 pack as 0x563412. ToPixel
    // reverses that order and adds an opaque 0xFF alpha byte.
    EXPECT_EQ(color.GetValue(), 0x563412u);
    EXPECT_EQ(color.GetRed(), 0x12);
    EXPECT_EQ(color.GetGreen(), 0x34);
    EXPECT_EQ(color.GetBlue(), 0x56);
    EXPECT_EQ(color.ToPixel(), 0xFF123456u);
    EXPECT_EQ(Color::FromPixel(0xFF123456u), color);
}

TEST(ColorTest, AdjustClampsEachChannel) {
    struct Case {
        uint32_t value;
        int red, green, blue;
        uint32_t expected;
    };
    // Second case: red is the low byte 0xF0, and 0xF0 + 0x20 = 0x110, which clamps to 0xFF. Third
    // case: every channel ends at zero or below, so all clamp to 0.
    const Case cases[] = {
        {0x102030, 0x10, 0x10, 0x10, 0x203040},  // within range
        {0xF0F0F0, 0x20, 0x00, -0x10, 0xE0F0FF}, // red clamps at 255, blue goes down
        {0x050505, -0x10, -0x05, -0x06, 0x000000},
        {0x123456, 0, 0, 0, 0x123456},
    };
    for (const Case& test : cases) {
        Color color(test.value);
        color.Adjust(test.red, test.green, test.blue);
        // Streaming in hex names the failing case by its starting value.
        EXPECT_EQ(color.GetValue(), test.expected) << std::hex << test.value;
    }
}

} // namespace
} // namespace quillan
