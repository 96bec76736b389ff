#pragma once

#include "ui/Rect.h"

namespace quillan {

// The single-line edit control over the header where the search text is typed.
class SearchBox {
public:
    virtual ~SearchBox() = default;

    // Places the box at the rectangle (window coordinates), shows it, gives it the keyboard focus
    // and lets the Back key edit its text.
    virtual void Show(const Rect& rect) = 0;
    // Hides the box, gives the Back key back to the menu bar and the focus back to the window.
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
    // Moves the box without showing or hiding it.
    virtual void Move(const Rect& rect) = 0;
};

} // namespace quillan
