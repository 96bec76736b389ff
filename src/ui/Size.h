#pragma once

namespace quillan {

// A pixel extent: width and height.
struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace quillan
