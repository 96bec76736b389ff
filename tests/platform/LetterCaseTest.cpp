/*
 * Tests case-insensitive comparison and case mapping on UTF-16 and narrow strings. The Ascii
 * variants fold only A to Z, while ToLowerCodeUnit and the LetterCase variants also fold capitals
 * of Latin-1, Latin Extended-A, Greek and Cyrillic, one code unit at a time.
 */
#include "platform/LetterCase.h"

#include <gtest/gtest.h>
#include <utility>

namespace quillan {

TEST(LetterCaseTest, ComparesAsciiLettersWithoutCase) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"numItems", u"NUMITEMS"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase(u"", u""));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"folder", u"folders"));
    // Accented letters differ because only ASCII letters fold here.
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u00E9", u"\u00C9"));
    // '[' and '{' differ by 0x20 like a letter pair but are not letters, so they must not match;
    // '@' and '`' below are the same case.
    EXPECT_FALSE(EqualsIgnoringAsciiCase(u"[", u"{"));
}

TEST(LetterCaseTest, NarrowNamesCompareWithoutAsciiCase) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase(std::string_view("RefreshOption"), "refreshoption"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(std::string_view("Refresh"), "RefreshOption"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase(std::string_view("@"), "`"));
    EXPECT_TRUE(StartsWithIgnoringAsciiCase(u"Audio/MPEG", u"audio"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase(u"aud", u"audio"));
    // Non-ASCII letters pass through unchanged.
    EXPECT_EQ(ToLowerAscii(u"HeLLo \u00C9"), u"hello \u00C9");
    EXPECT_EQ(ToUpperAscii(u"img src"), u"IMG SRC");
}

TEST(LetterCaseTest, LowerCasesTheCapitalsOfTheCommonScripts) {
    // Units without a single-unit lower case, such as 0xD7, 0xDF and a CJK ideograph, map to
    // themselves, and 0x178 maps outside its own block to 0xFF.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'A', u'a'},   {u'Z', u'z'},   {u'a', u'a'},   {u'_', u'_'},     {0xC0, 0xE0},   {0xDE, 0xFE},
        {0xD7, 0xD7},   {0xDF, 0xDF},   {0x100, 0x101}, {0x101, 0x101},   {0x139, 0x13A}, {0x14A, 0x14B},
        {0x178, 0xFF},  {0x17D, 0x17E}, {0x391, 0x3B1}, {0x3A3, 0x3C3},   {0x3AB, 0x3CB}, {0x388, 0x3AD},
        {0x38F, 0x3CE}, {0x410, 0x430}, {0x401, 0x451}, {0x4E00, 0x4E00},
    };
    for (const auto& [upper, lower] : cases) {
        EXPECT_EQ(ToLowerCodeUnit(upper), lower) << static_cast<int>(upper);
    }
    EXPECT_TRUE(EqualsIgnoringLetterCase(u"\u00C9t\u00C9 NEWS", u"\u00E9t\u00E9 news"));
    EXPECT_FALSE(EqualsIgnoringLetterCase(u"News", u"New"));
    // Case is folded before ordering, so "apple" comes before "Banana" though 'B' is below 'a' in
    // code order.
    EXPECT_TRUE(LessIgnoringLetterCase(u"apple", u"Banana"));
    // Equal after folding means neither is less.
    EXPECT_FALSE(LessIgnoringLetterCase(u"Apple", u"apple"));
}

} // namespace quillan
