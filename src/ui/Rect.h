/*
 * A value type for half-open pixel rectangles with size, containment, offset and intersection
 * helpers.
 */
#pragma once

#include "ui/Point.h"

#include <algorithm>

namespace quillan {

// A pixel rectangle; left and top are inside it, right and bottom just outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int GetWidth() const { return right - left; }
    int GetHeight() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    Rect Offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
    // Non-overlapping rectangles give an inverted result: {0,0,5,5} with {10,0,20,5} gives left
    // 10, right 5, which IsEmpty counts as empty.
    Rect Intersect(const Rect& other) const {
        return Rect{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                    std::min(bottom, other.bottom)};
    }
    bool Intersects(const Rect& other) const { return !Intersect(other).IsEmpty(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace quillan
