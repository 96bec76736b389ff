/*
 * Wraps text into lines for display. BreakLines cuts the text at each line end into paragraphs and
 * hands each one to BreakParagraph. BreakParagraph walks its paragraph once, measures every
 * character through the caller's width callback and appends TextLine ranges to the shared output
 * vector. The lines hold only a start and a length into the text, so they describe the text only
 * while it stays unchanged. If memory runs out while appending, the whole call ends with false.
 */
#include "text/LineBreaks.h"

#include <new>

namespace quillan {

namespace {

bool IsBreakableSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == 0x3000 ||
           (unit >= 0x2000 && unit <= 0x200B && unit != 0x2007);
}

bool IsLineEnd(char16_t unit) {
    return unit == u'\n' || unit == u'\r';
}

// One paragraph (no line ends inside) wrapped greedily. `wordStart` is where the word after the last
// space run begins and `widthAtWord` the line's width up to it, so that a break there costs nothing
// to measure again.
void BreakParagraph(std::u16string_view text, uint32_t begin, uint32_t end, int width,
                    const CharacterWidth& widthOf, std::vector<TextLine>& lines) {
    uint32_t lineStart = begin;
    uint32_t spaceStart = begin;
    uint32_t wordStart = begin;
    int64_t lineWidth = 0;
    int64_t widthAtWord = 0;
    bool inSpace = false;
    uint32_t index = begin;
    while (index < end) {
        const char16_t unit = text[index];
        if (IsBreakableSpace(unit)) {
            if (!inSpace) {
                spaceStart = index;
                inSpace = true;
            }
            // Every breakable space is measured as U+0020, whichever space unit it actually is.
            lineWidth += widthOf(U' ');
            ++index;
            continue;
        }
        if (inSpace) {
            inSpace = false;
            wordStart = index;
            widthAtWord = lineWidth;
        }
        uint32_t units = 1;
        char32_t character = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < end && text[index + 1] >= 0xDC00 &&
            text[index + 1] <= 0xDFFF) {
            character = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[index + 1]) - 0xDC00);
            units = 2;
        }
        const int advance = widthOf(character);
        // The `index > lineStart` test keeps at least one character on each line, so even a width
        // of zero or less makes progress. Example with every advance 1, width 8 and the text "ab
        // cd efgh": at 'g' the line would reach 9, so "ab cd" (start 0, length 5) is emitted. The
        // line then restarts at 'e' with width 8 - 6 = 2, 'g' brings it to 3, and "efgh" (start 6,
        // length 4) ends as the last line.
        if (lineWidth + advance > width && index > lineStart) {
            if (wordStart > lineStart) {
                lines.push_back(TextLine{lineStart, spaceStart - lineStart});
                lineStart = wordStart;
                lineWidth -= widthAtWord;
            }
            // When the line is still too wide after breaking at the space, or there was no space
            // to break at, the word itself is cut before this character. That character is always
            // a single unit or the first unit of a pair.
            if (lineWidth + advance > width && index > lineStart) {
                lines.push_back(TextLine{lineStart, index - lineStart});
                lineStart = index;
                wordStart = index;
                lineWidth = 0;
            }
            widthAtWord = 0;
        }
        lineWidth += advance;
        index += units;
    }
    // A paragraph that ends in spaces drops them from its last line.
    lines.push_back(TextLine{lineStart, (inSpace ? spaceStart : end) - lineStart});
}

} // namespace

bool BreakLines(std::u16string_view text, int width, const CharacterWidth& widthOf,
                std::vector<TextLine>& lines) {
    try {
        uint32_t begin = 0;
        const auto size = uint32_t(text.size());
        while (begin <= size) {
            uint32_t end = begin;
            while (end < size && !IsLineEnd(text[end])) {
                ++end;
            }
            BreakParagraph(text, begin, end, width, widthOf, lines);
            if (end == size) {
                break;
            }
            // A "\r\n" pair counts as one line end. Stopping when `begin` reaches the end means a
            // trailing line end adds no empty line after it, while an empty text still gives one
            // empty line.
            begin = end + (text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n' ? 2 : 1);
            if (begin == size) {
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace quillan
