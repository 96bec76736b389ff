/*
 * Implements the clamped channel shift of a colour by rebuilding it from its three adjusted
 * channels.
 */
#include "ui/Color.h"

#include <algorithm>

namespace quillan {

namespace {

uint8_t AddClamped(uint8_t channel, int delta) {
    // For example, channel 230 with delta +40 gives 270, which clamps to 255, and 10 with delta
    // -40 clamps to 0.
    return uint8_t(std::clamp(int(channel) + delta, 0, 255));
}

} // namespace

void Color::Adjust(int deltaRed, int deltaGreen, int deltaBlue) {
    *this = Color(AddClamped(GetRed(), deltaRed), AddClamped(GetGreen(), deltaGreen),
                  AddClamped(GetBlue(), deltaBlue));
}

} // namespace quillan
