/*
 * Tests BreakLines, which fills a vector of TextLine spans (start and length into the text) for a
 * pixel width, measuring each character with a caller's width function. Lines break after the last
 * space run that fits, and words wider than a line are cut.
 */
#include "text/LineBreaks.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {

namespace {

// Every character 10 pixels wide, but "i" only 4.
int FixedWidth(char32_t character) {
    // With 'i' at 4 pixels, "iiiii iiiii" measures 5x4 + 10 + 5x4 = 50 and so fits a 50-pixel line
    // exactly.
    return character == U'i' ? 4 : 10;
}

// Uses EXPECT rather than ASSERT so that a failed call still returns the pieces for comparison.
std::vector<std::u16string> Break(std::u16string_view text, int width) {
    std::vector<TextLine> lines;
    EXPECT_TRUE(BreakLines(text, width, FixedWidth, lines));
    std::vector<std::u16string> pieces;
    for (const TextLine& line : lines) {
        pieces.emplace_back(text.substr(line.start, line.length));
    }
    return pieces;
}

} // namespace

// At width 50, ten-pixel characters fit five to a line, so "abcdefghijkl" is cut 5, 5, 2. Each of
// "\r\n", "\n" and "\r" ends one line, and an empty text still yields one empty line.
TEST(LineBreaksTest, WrapsAtTheLastSpaceThatFitsAndCutsWordsWiderThanALine) {
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {u"aaa bbb ccc", 50, {u"aaa", u"bbb", u"ccc"}},
        {u"aa bb cc", 50, {u"aa bb", u"cc"}}, // exactly the width fits
        {u"iiiii iiiii", 50, {u"iiiii iiiii"}},
        {u"abcdefghijkl", 50, {u"abcde", u"fghij", u"kl"}},
        {u"ab abcdefghijkl c", 50, {u"ab", u"abcde", u"fghij", u"kl c"}},
        {u"a    b", 30, {u"a", u"b"}}, // the space run goes with the break
        {u"a\r\n\r\nb\nc\rd", 50, {u"a", u"", u"b", u"c", u"d"}},
        {u"ab\U0001F600", 25, {u"ab", u"\U0001F600"}}, // a surrogate pair is one character
        {u"", 50, {u""}},
        {u"word", 0, {u"w", u"o", u"r", u"d"}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(Break(item.text, item.width), item.expected)
            << std::string(item.text.begin(), item.text.end());
    }
}

// At 10 pixels per character, 400 pixels hold 40 characters, giving 200000 / 40 = 5000 lines, with
// the last starting 40 before the end.
TEST(LineBreaksTest, AHugeTextWithoutSpacesIsCutIntoFullLines) {
    const std::u16string text(200000, u'x');
    std::vector<TextLine> lines;
    ASSERT_TRUE(BreakLines(text, 400, FixedWidth, lines));
    ASSERT_EQ(lines.size(), 200000u / 40);
    EXPECT_EQ(lines.back().start, 200000u - 40);
    EXPECT_EQ(lines.back().length, 40u);
}

} // namespace quillan
