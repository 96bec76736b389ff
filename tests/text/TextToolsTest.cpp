/*
 * Tests the text helpers. DecodeEntities decodes named and numeric character references in place,
 * in one left-to-right pass. TrimSpace cuts ASCII white space from both ends. FindHtmlAttribute
 * returns the double-quoted value of an attribute in the first tag with a given name, or nothing.
 */
#include "text/TextTools.h"

#include "platform/Utf.h"

#include <gtest/gtest.h>

namespace quillan {

namespace {

// Both helpers take a copy, so the in-place functions leave the case tables unchanged.
std::u16string Decoded(std::u16string text) {
    DecodeEntities(text);
    return text;
}

std::u16string Trimmed(std::u16string text) {
    TrimSpace(text);
    return text;
}

} // namespace

// The built-in table wins over standard meanings. "&mdash;" and "&#8212;" both give U+2015,
// bullets give U+25CF, curly single quotes and "&#039;" give a plain apostrophe, and no-break
// spaces give a plain space.
TEST(DecodeEntitiesTest, TheTableDecidesWithItsOwnReplacements) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"&amp;", u"&"},
        {u"&lt;b&gt; &quot;x&quot; &apos;", u"<b> \"x\" '"},
        {u"&eacute;&unknownname;&deg;", u"\u00E9&unknownname;\u00B0"},
        {u"&EACUTE; &Amp;", u"\u00E9 &"}, // matched without regard to case
        {u"&mdash; &#8212;", u"\u2015 \u2015"},
        {u"&#8226;", u"\u25CF"},
        {u"&rsquo;&lsquo;&#8217;&#039;", u"''''"},
        {u"a&nbsp;b&#160;c", u"a b c"},
        {u"&euro;&#8364;&#8482;&#8240;&#8230;&#8225;&#8224;", u"\u20AC\u20AC\u2122\u2030\u2026\u2021\u2020"},
        {u"&#8222;&#8218;&#8216;&#8211;&#8220;&#8221;", u"\u201E\u201A\u2018\u2013\u201C\u201D"},
        {u"&copy;&reg;&infin;&#8734;&radic;&#8730;&agrave;", u"\u00A9\u00AE\u221E\u221E\u221A\u221A\u00E0"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(Decoded(testCase.input), testCase.expected) << ToUtf8(testCase.input);
    }
}

// Numbers in the C1 range are read as windows-1252 code points, so 150 gives an en dash and 0x93
// and 0x94 give curly double quotes.
TEST(DecodeEntitiesTest, DecodesCharacterReferencesAndHtml5Names) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"caf&#233;", u"caf\u00E9"},
        {u"caf&#xE9; caf&#Xe9;", u"caf\u00E9 caf\u00E9"},
        {u"&#x1F4F0;", u"\U0001F4F0"},
        {u"&#0000065;", u"A"},
        {u"&#150; &#x93;quoted&#x94;", u"\u2013 \u201Cquoted\u201D"}, // C1 numbers as windows-1252
        {u"&hellip; &Ntilde; &ntilde;", u"\u2026 \u00D1 \u00F1"},
        {u"&NotEqualTilde;", u"\u2242\u0338"},
        {u"&CounterClockwiseContourIntegral;", u"\u2233"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(Decoded(testCase.input), testCase.expected) << ToUtf8(testCase.input);
    }
}

// Zero, surrogates, values past U+10FFFF, overflowing digit runs and characters XML cannot carry
// all leave the reference as written.
TEST(DecodeEntitiesTest, LeavesMalformedAndUnknownReferencesAsWritten) {
    const std::u16string unchanged[] = {
        u"&lt", // shorter than 4 characters: never examined
        u"no ampersand; here",
        u"&amp and later;",        // the candidate runs to the later ';'
        u"&#; &#x; &#12a; &#xG1;", // no digits or stray characters
        u"&#0; &#xD800; &#x110000; &#99999999999999999999;",
        u"&#1; &#x1F; &#xFFFE;",          // characters XML cannot carry
        u"&hellip &HELLIP; &NoSuchName;", // HTML 5 names are case-sensitive and need their ';'
        u"& ;",
    };
    for (const auto& text : unchanged) {
        EXPECT_EQ(Decoded(text), text) << ToUtf8(text);
    }
}

// Decoded output is not scanned again, so "&amp;lt;" yields "&lt;". A '&' that starts no reference
// does not hide one at the next '&'.
TEST(DecodeEntitiesTest, DecodesOneLevelOnly) {
    EXPECT_EQ(Decoded(u"&amp;lt;b&amp;gt;"), u"&lt;b&gt;");
    EXPECT_EQ(Decoded(u"&amp;#233;"), u"&#233;");
    EXPECT_EQ(Decoded(u"&&lt;"), u"&<");
    EXPECT_EQ(Decoded(u"&lt;&&gt;&"), u"<&>&");
}

// 40000 undecodable candidates precede one "&eacute;". The expected text drops its 8 characters
// and appends é, so the earlier text must come through unchanged.
TEST(DecodeEntitiesTest, ManyUndecodableCandidatesInALongTextKeepTheText) {
    std::u16string text;
    for (int index = 0; index < 20000; ++index) {
        text += u"&nothing; and &#xZZ; ";
    }
    text += u"&eacute;";
    const std::u16string expected = text.substr(0, text.size() - 8) + u"\u00E9";
    DecodeEntities(text);
    EXPECT_EQ(text, expected);
}

// Only space, tab, CR, LF, vertical tab and form feed are trimmed. A no-break space stays, and
// all-space or empty input gives an empty string.
TEST(TrimSpaceTest, RemovesTheSixWhiteSpaceCharactersAtBothEnds) {
    EXPECT_EQ(Trimmed(u" \t\r\n\v\fword and word\f\v\n\r\t "), u"word and word");
    EXPECT_EQ(Trimmed(u"\u00A0kept\u00A0"), u"\u00A0kept\u00A0");
    EXPECT_EQ(Trimmed(u" \r\n "), u"");
    EXPECT_EQ(Trimmed(u""), u"");
}

// The value must be double-quoted and lie before the first matching tag's '>'. An empty value
// gives an empty string rather than nothing.
TEST(FindHtmlAttributeTest, FindsDoubleQuotedValuesOfTheFirstTag) {
    struct Case {
        std::u16string_view html;
        std::optional<std::u16string> expected;
    };
    const Case cases[] = {
        {u"text <img src=\"a.jpg\" alt=\"x\"> <img src=\"b.jpg\">", u"a.jpg"},
        {u"<IMG SRC=\"UPPER.PNG\">", u"UPPER.PNG"},
        {u"<img src=''single.jpg'>", std::nullopt},
        {u"<img src=unquoted.jpg>", std::nullopt},
        {u"<img alt=\"none\"> <p src=\"after.jpg\">", std::nullopt}, // the value lies beyond the tag's end
        {u"<p>no image here</p>", std::nullopt},
        {u"<img src=\"unterminated", std::nullopt},
        {u"<img src=\"\">", u""},
        {u"<img data-src=\"lazy.jpg\" src=\"b.jpg\">", u"lazy.jpg"}, // any occurrence of the word counts
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FindHtmlAttribute(u"img", u"src", testCase.html), testCase.expected)
            << ToUtf8(testCase.html);
    }
}

} // namespace quillan
