#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quillan {

// One line of wrapped text: a range of code units of the text it was cut from.
struct TextLine {
    uint32_t start = 0;
    uint32_t length = 0;
};

// The advance of one character (a code point) in pixels.
using CharacterWidth = std::function<int(char32_t)>;

// Wraps the text to lines no wider than `width`, in one pass: each "\n", "\r\n" or "\r" ends a
// line (an empty paragraph gives an empty line); a line breaks at the last white space that lets it
// fit, and a word wider than a whole line is cut between characters (never inside a surrogate
// pair). White space at a break belongs to neither line. Appends to `lines`; false, with the lines
// gathered so far, when memory runs out.
bool BreakLines(std::u16string_view text, int width, const CharacterWidth& widthOf,
                std::vector<TextLine>& lines);

} // namespace quillan
