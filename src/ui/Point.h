#pragma once

namespace quillan {

// A pixel position on a canvas or in a widget.
struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace quillan
