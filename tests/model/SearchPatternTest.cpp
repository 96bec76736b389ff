/*
 * Tests two matchers: WildcardPattern, which matches a whole text against an fnmatch-style glob
 * and ignores case, and SearchPattern, which looks for a pattern in any run of a story text.
 * Tables of MatchCase rows go through each matcher one row at a time, and Describe labels each
 * failing row. Further tests check the token list that Anywhere anchoring builds and a many-star
 * pattern over a long text. A last test checks that only the empty search is flagged as matching
 * everything.
 */
#include "model/SearchPattern.h"

#include "model/WildcardPattern.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan {

namespace {

// One table row: the pattern, the text, and whether the pattern should match the whole text
// (WildcardPattern) or some run of it (SearchPattern).
struct MatchCase {
    std::u16string pattern;
    std::u16string text;
    bool matches;
};

std::string Describe(const MatchCase& testCase) {
    std::string text;
    for (const char16_t character : testCase.pattern + u" / " + testCase.text) {
        // Narrowing a char16_t to char keeps its value only below 0x80, so every wider unit is
        // shown as '#' rather than as a stray byte.
        text += character < 0x80 ? char(character) : '#';
    }
    return text;
}

} // namespace

TEST(WildcardPatternTest, WholeTextMatchesFollowFnmatch) {
    // The rows cover empty patterns and texts, stars, question marks, bracket expressions with
    // ranges, negation and POSIX classes, unclosed brackets and backslashes taken literally, and
    // case folding beyond ASCII.
    const MatchCase cases[] = {
        {u"", u"", true},
        {u"", u"a", false},
        {u"*", u"", true},
        {u"*", u"anything at all", true},
        {u"?", u"", false},
        {u"?", u"x", true},
        {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},
        {u"a*c", u"ac", true},
        {u"a*c", u"abbbbc", true},
        {u"a*c", u"abbbbd", false},
        {u"*.xml", u"feed.xml", true},
        {u"*.xml", u"feed.xml.bak", false},
        {u"**a**", u"xxaxx", true},
        {u"*a*b", u"aaaaaaaaaaaab", true},
        {u"*a*b", u"aaaaaaaaaaaaa", false},
        {u"*ab*ab", u"abxabyab", true},
        // Bracket expressions.
        {u"[abc]", u"b", true},
        {u"[abc]", u"d", false},
        {u"[a-z]x", u"qx", true},
        {u"[a-z]", u"5", false},
        {u"[!x]", u"y", true},
        {u"[!x]", u"x", false},
        {u"[^x]", u"x", false},
        {u"[]]", u"]", true},
        {u"[!]]", u"]", false},
        {u"[a-]", u"-", true},
        {u"[\\]]", u"]", true},
        {u"[[:digit:]][[:alpha:]]", u"7q", true},
        {u"[[:digit:]]", u"q", false},
        {u"[[:space:]]", u"\t", true},
        {u"[[:punct:]]", u"!", true},
        {u"[[:punct:]]", u"a", false},
        {u"[[:xdigit:]]", u"F", true},
        {u"[[:xdigit:]]", u"g", false},
        {u"[[:upper:]]", u"q", true}, // case is ignored, so either case is both
        {u"[[:alnum:]_]", u"_", true},
        // Unclosed brackets and escapes are ordinary characters.
        {u"[", u"[", true},
        {u"[abc", u"[abc", true},
        {u"[abc", u"a", false},
        {u"a[", u"a[", true},
        {u"\\*", u"*", true},
        {u"\\*", u"x", false},
        {u"\\?", u"?", true},
        {u"a\\", u"a\\", true},
        // Case, in bracket ranges too.
        {u"HELLO", u"hello", true},
        {u"[A-Z]", u"b", true},
        {u"[a-z]", u"B", true},
        {u"[A-z]", u"_", true},
        {u"\u00C9t\u00C9", u"\u00E9t\u00E9", true},
        {u"\u0391", u"\u03B1", true},
        {u"\u0416", u"\u0436", true},
        {u"\u0141", u"\u0142", true},
    };
    // EXPECT rather than ASSERT, so every failing row is reported, not only the first.
    for (const auto& testCase : cases) {
        EXPECT_EQ(WildcardPattern(testCase.pattern).Matches(testCase.text), testCase.matches)
            << Describe(testCase);
    }
}

TEST(WildcardPatternTest, AnywhereAnchoringMatchesAnyRunOfTheText) {
    // "b?d" finds the run "bcd" inside "abcde", but "abde" has no three-character run of that
    // shape. The five tokens are an AnyRun at each end around the three tokens of "b?d", so
    // matching anywhere becomes a whole-text match.
    const WildcardPattern pattern(u"b?d", WildcardPattern::Anchoring::Anywhere);
    EXPECT_TRUE(pattern.Matches(u"abcde"));
    EXPECT_FALSE(pattern.Matches(u"abde"));
    ASSERT_EQ(pattern.GetTokens().size(), 5u);
    EXPECT_EQ(pattern.GetTokens().front().kind, WildcardPattern::Token::Kind::AnyRun);
    EXPECT_EQ(pattern.GetTokens().back().kind, WildcardPattern::Token::Kind::AnyRun);
}

TEST(WildcardPatternTest, PathologicalStarsOverALongTextFinishAndAnswerRightly) {
    // Twenty thousand 'a's against eight "*a" groups and no 'b'. A naive backtracking matcher
    // would try a vast number of ways to split the text among the stars. The test needs a prompt
    // false here, then true once a 'b' is appended.
    const std::u16string text(20000, u'a');
    EXPECT_FALSE(WildcardPattern(u"*a*a*a*a*a*a*a*a*b").Matches(text));
    EXPECT_TRUE(WildcardPattern(u"*a*a*a*a*a*a*a*a*b").Matches(text + u"b"));
}

TEST(SearchPatternTest, SearchTextsMatchStoryTexts) {
    // "Heavy RAIN tonight!" fails because the pattern must fit inside the text, not the reverse.
    // "[0-9][0-9]%" fails on "1%" because only one digit comes before the percent sign.
    const MatchCase cases[] = {
        // Empty text and a lone star match everything.
        {u"", u"", true},
        {u"", u"any title", true},
        {u"*", u"", true},
        {u"*", u"any title", true},
        // Plain text is a substring, without regard to case.
        {u"rain", u"Heavy RAIN tonight", true},
        {u"rain", u"Heavy RAI", false},
        {u"Heavy RAIN tonight!", u"Heavy RAIN tonight", false},
        {u"e", u"", false},
        // Wildcards may match any run of the text.
        {u"r?in", u"Heavy rain tonight", true},
        {u"heavy*tonight", u"Heavy rain tonight", true},
        {u"tonight*heavy", u"Heavy rain tonight", false},
        {u"[0-9][0-9]%", u"Prices up 12% again", true},
        {u"[0-9][0-9]%", u"Prices up 1% again", false},
        {u"[Rr]ain", u"Heavy rain", true},
        {u"[!a-z]ain", u"Heavy rain", false},
        {u"[!a-z]ain", u"Heavy 9ain", true},
        {u"[", u"a [bracket]", true},
        {u"[", u"no bracket", false},
        // Typographic apostrophes, quotes and a no-break space are their plain forms, on both sides.
        {u"don't", u"I don\u2019t know", true},
        {u"don\u2019t", u"I don't know", true},
        {u"don\u2018t", u"I don\u2019t know", true},
        {u"\"quoted\"", u"a \u201Cquoted\u201D word", true},
        {u"new york", u"New\u00A0York", true},
        {u"new\u00A0york", u"New York", true},
        {u"don?t", u"I don\u2019t know", true},
        {u"don[']t", u"I don\u2019t know", true},
    };
    // Each row builds its own SearchPattern, so no state carries from one row to the next.
    for (const auto& testCase : cases) {
        EXPECT_EQ(SearchPattern(testCase.pattern).Matches(testCase.text), testCase.matches)
            << Describe(testCase);
    }
}

TEST(SearchPatternTest, OnlyEmptyTextMatchesEverythingWithoutLooking) {
    // A lone "*" matches every text in the table above, yet it is not flagged; only the empty
    // pattern is.
    EXPECT_TRUE(SearchPattern(u"").MatchesEverything());
    EXPECT_FALSE(SearchPattern(u"a").MatchesEverything());
    EXPECT_FALSE(SearchPattern(u"*").MatchesEverything());
}

} // namespace quillan
