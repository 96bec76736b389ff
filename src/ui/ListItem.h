#pragma once

#include "ui/Canvas.h"
#include "ui/Rect.h"

#include <cstdint>

namespace quillan {

// What a list shows in one row: it renders itself and names its look by an identity that changes
// whenever the look does, so that the list's row cache knows when to render it again.
class ListItem {
public:
    virtual ~ListItem() = default;
    virtual void Render(Canvas& canvas, const Rect& rect) = 0;
    virtual uint32_t GetIdentity() const = 0;
};

} // namespace quillan
