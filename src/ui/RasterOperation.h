#pragma once

#include <cstdint>

namespace quillan {

// How a block copy combines source pixels with the target, numbered as the platform numbers the
// raster operations.
enum class RasterOperation : uint32_t {
    Copy = 0x00CC0020,   // target = source
    And = 0x008800C6,    // target = target AND source
    Invert = 0x00660046, // target = target XOR source
    Paint = 0x00EE0086,  // target = target OR source
};

} // namespace quillan
