/*
 * Tests conversion between UTF-8 and UTF-16: valid text of one to four bytes per character
 * round-trips, and each malformed UTF-8 sequence or lone UTF-16 surrogate becomes U+FFFD.
 */
#include "platform/Utf.h"

#include <gtest/gtest.h>

namespace quillan {

TEST(UtfTest, RoundTripsEveryPlane) {
    // The three non-ASCII characters take two, three and four bytes; the last becomes a surrogate
    // pair in UTF-16.
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\xB0";
    const std::u16string wide = ToUtf16(text);
    EXPECT_EQ(wide, u"caf\u00E9 \u20AC \U0001F4F0");
    EXPECT_EQ(ToUtf8(wide), text);
}

TEST(UtfTest, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string input;
        std::u16string expected;
    };
    // Each malformed sequence yields exactly one U+FFFD, and decoding goes on with the following
    // byte.
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                   // byte that never starts a sequence
        {"a\xC3", u"a\uFFFD"},           // truncated at the end
        {"\xC0\xAF", u"\uFFFD"},         // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},     // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // above U+10FFFF
        {"\xE2\x82"
         "x",
         u"\uFFFDx"}, // sequence cut by an ASCII byte
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ToUtf16(testCase.input), testCase.expected) << testCase.input;
    }
}

TEST(UtfTest, LoneSurrogatesBecomeReplacementCharacters) {
    const std::u16string lone = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    // U+FFFD takes three bytes in UTF-8, EF BF BD.
    EXPECT_EQ(ToUtf8(lone), "a\xEF\xBF\xBD"
                            "b\xEF\xBF\xBD");
}

} // namespace quillan
