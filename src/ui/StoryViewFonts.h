#pragma once

#include "ui/CharacterWidths.h"
#include "ui/Font.h"

namespace quillan {

class Canvas;

// The Story view's five "Tahoma" fonts for a text size, with the advance tables of the two that
// wrap text.
class StoryViewFonts {
public:
    enum class Kind { Title, Body, Small, Medium, Large };

    // Title and body at 8, 10 or 12 points and the small font at 6, 8 or 10 for sizes 0 to 2 (other
    // sizes count as 1); the medium and large fonts are 14 and 24 points bold at every size.
    bool Create(const Canvas& canvas, int textSize);

    const Font& Get(Kind kind) const;
    // The distance from one line of the font to the next.
    int GetLineHeight(Kind kind) const;
    CharacterWidths& GetWidths(Kind kind) { return kind == Kind::Title ? titleWidths_ : bodyWidths_; }

    static constexpr int kTitlePoints[3] = {8, 10, 12};
    static constexpr int kSmallPoints[3] = {6, 8, 10};
    static constexpr int kMediumPoints = 14;
    static constexpr int kLargePoints = 24;

private:
    Font title_;
    Font body_;
    Font small_;
    Font medium_;
    Font large_;
    CharacterWidths titleWidths_;
    CharacterWidths bodyWidths_;
};

} // namespace quillan
