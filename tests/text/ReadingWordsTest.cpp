/*
 * Tests the reading-speed code: SplitReadingWords, GetReadingPace and ComputeWordTimes.
 * SplitReadingWords appends ReadingWord spans to a vector, offset by a given start and flagged for
 * sentence end and a capital. GetReadingPace gives a factor and base for a speed. ComputeWordTimes
 * sets displayTime from them. The expected numbers follow base + (length + extras) x factor / 3.
 * The extras are one for a capital, three for a sentence end, and an easing term that grows along
 * each sentence and starts again after each end.
 */
#include "text/ReadingWords.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {

namespace {

// The defaulted equality lets a whole vector of split results be compared with the expected list
// in one check.
struct WordFacts {
    std::u16string text;
    bool sentenceEnd;
    bool capital;
    friend bool operator==(const WordFacts&, const WordFacts&) = default;
};

std::vector<WordFacts> Split(std::u16string_view text) {
    std::vector<ReadingWord> words;
    EXPECT_TRUE(SplitReadingWords(text, 0, words));
    std::vector<WordFacts> facts;
    for (const ReadingWord& word : words) {
        facts.push_back(
            WordFacts{std::u16string(text.substr(word.start, word.length)), word.sentenceEnd, word.capital});
    }
    return facts;
}

// Builds words with only length and sentenceEnd set, for timing tests that need no text.
std::vector<ReadingWord> Words(std::initializer_list<std::pair<uint32_t, bool>> lengthsAndEnds) {
    std::vector<ReadingWord> words;
    for (const auto& [length, end] : lengthsAndEnds) {
        ReadingWord word;
        word.length = length;
        word.sentenceEnd = end;
        words.push_back(word);
    }
    return words;
}

} // namespace

// A word is capital when any of its letters is upper case, in Latin, Greek or Cyrillic. White
// space includes the no-break space and the ideographic space. A text with no words gives an empty
// list.
TEST(ReadingWordsTest, SplitsAtWhiteSpaceWithSentenceAndCapitalFlags) {
    struct Case {
        std::u16string text;
        std::vector<WordFacts> expected;
    };
    const Case cases[] = {
        // No sentence mark at all: one sentence, closed by its last word.
        {u"no end here", {{u"no", false, false}, {u"end", false, false}, {u"here", true, false}}},
        {u"Hello world. next one!",
         {{u"Hello", false, true},
          {u"world.", true, false},
          {u"next", false, false},
          {u"one!", true, false}}},
        // A letter or digit after the mark within the word takes the end back.
        {u"pi is 3.14 or e.g so",
         {{u"pi", false, false},
          {u"is", false, false},
          {u"3.14", false, false},
          {u"or", false, false},
          {u"e.g", false, false},
          {u"so", true, false}}},
        // Punctuation after the mark keeps it.
        {u"\"Stop.\" then?\u201D why",
         {{u"\"Stop.\"", true, true}, {u"then?\u201D", true, false}, {u"why", true, false}}},
        {u"iPhone \u00C9lan \u00E9lan \u0391\u03B2 \u0436\u0416 123",
         {{u"iPhone", false, true},
          {u"\u00C9lan", false, true},
          {u"\u00E9lan", false, false},
          {u"\u0391\u03B2", false, true},
          {u"\u0436\u0416", false, true},
          {u"123", true, false}}},
        {u"\t a\u00A0b\r\nc\u3000 ", {{u"a", false, false}, {u"b", false, false}, {u"c", true, false}}},
        {u"", {}},
        {u" \r\n ", {}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(Split(item.text), item.expected) << std::string(item.text.begin(), item.text.end());
    }
}

TEST(ReadingWordsTest, StartsCountFromTheOffsetAndAppendToTheWordsThere) {
    std::vector<ReadingWord> words;
    ASSERT_TRUE(SplitReadingWords(u"Title", 0, words));
    // The second text starts at offset 6, so "body" at index 1 starts at 7 and "text" at index 6
    // starts at 12.
    ASSERT_TRUE(SplitReadingWords(u" body text", 6, words));
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].start, 0u);
    EXPECT_TRUE(words[0].sentenceEnd); // the title is closed at its own end
    EXPECT_EQ(words[1].start, 7u);
    EXPECT_EQ(words[1].length, 4u);
    EXPECT_EQ(words[2].start, 12u);
}

TEST(ReadingWordsTest, EachSpeedHasItsFactorAndBase) {
    struct Case {
        int speed;
        uint32_t factor;
        uint32_t base;
    };
    // Speeds 4 and -1 get the same pace as speed 1, eight-sixths... rather 6 and 60, so values
    // outside 0 to 3 fall back to it.
    const Case cases[] = {{0, 8, 75}, {1, 6, 60}, {2, 6, 45}, {3, 5, 25}, {4, 6, 60}, {-1, 6, 60}};
    for (const Case& item : cases) {
        const ReadingPace pace = GetReadingPace(item.speed);
        EXPECT_EQ(pace.factor, item.factor) << item.speed;
        EXPECT_EQ(pace.base, item.base) << item.speed;
    }
}

TEST(ReadingWordsTest, ASentenceEasesFromShortFirstWordsToALongerEnd) {
    // "The cat sat." at speed 1: the capital adds a unit to the first word; the easing is still
    // below one unit for so short a run; the end adds three.
    std::vector<ReadingWord> words;
    ASSERT_TRUE(SplitReadingWords(u"The cat sat.", 0, words));
    ComputeWordTimes(words, 1);
    // 60 + (3 + 1) x 6 / 3 = 68 for "The"; "sat." is four characters long, giving 60 + (4 + 3) x 6
    // / 3 = 74.
    EXPECT_EQ(words[0].displayTime, 60u + (3 + 1) * 6 / 3);
    EXPECT_EQ(words[1].displayTime, 60u + 3 * 6 / 3);
    EXPECT_EQ(words[2].displayTime, 60u + (4 + 3) * 6 / 3);
}

TEST(ReadingWordsTest, TheEasingExtraGrowsAlongALongRunUpToNine) {
    std::vector<ReadingWord> words(100);
    for (ReadingWord& word : words) {
        word.length = 1;
    }
    words.back().sentenceEnd = true;
    ComputeWordTimes(words, 0);
    // At speed 0 the factor is 8 and the base 75, so the first word gets 75 + 8 / 3 = 77 in
    // integer division.
    EXPECT_EQ(words[0].displayTime, 75u + 1 * 8 / 3);            // extra 0: the first word is shortest
    EXPECT_EQ(words[50].displayTime, 75u + (1 + 8) * 8 / 3);     // trunc(50 x 0.5) / 3 = 8
    EXPECT_EQ(words[98].displayTime, 75u + (1 + 9) * 8 / 3);     // capped at 9
    EXPECT_EQ(words[99].displayTime, 75u + (1 + 9 + 3) * 8 / 3); // and the end's three
    // Within one run the times never fall, checked up to the word before the end.
    for (size_t index = 1; index < 99; ++index) {
        EXPECT_GE(words[index].displayTime, words[index - 1].displayTime) << index;
    }
}

TEST(ReadingWordsTest, EveryRunStartsItsEasingAfresh) {
    std::vector<ReadingWord> words =
        Words({{2, false}, {2, false}, {2, false}, {2, false}, {2, false}, {2, true}, {2, false}, {2, true}});
    // Speed 3 uses factor 5 and base 25. Word 6 opens the second run, so its easing is back to
    // zero, as for word 0.
    ComputeWordTimes(words, 3);
    EXPECT_EQ(words[6].displayTime, words[0].displayTime);
    EXPECT_GT(words[4].displayTime, words[0].displayTime); // trunc(4 x 0.9) / 3 = 1
}

} // namespace quillan
