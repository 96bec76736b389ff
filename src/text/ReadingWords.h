#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillan {

// One word of a text read word by word: where it stands in the text, how it ends and how long it
// is shown.
struct ReadingWord {
    uint32_t start = 0;       // first code unit, counted from the start of the whole text
    uint32_t length = 0;      // code units
    bool sentenceEnd = false; // the word closes its sentence
    bool capital = false;     // the word holds an upper-case letter
    uint32_t displayTime = 0; // milliseconds, from ComputeWordTimes
};

// Splits the text into words at white space, in one pass, appending them to `words` with their
// starts offset by `offset`. "!", "." and "?" mark the end of the sentence unless a letter or digit
// follows within the same word ("3.14" ends nothing); the text's last word always ends its
// sentence, white space after it or not. Appends nothing more once memory runs out; false then.
bool SplitReadingWords(std::u16string_view text, uint32_t offset, std::vector<ReadingWord>& words);

// The pace of a reading speed: each word shows for base + (its weight x factor / 3) milliseconds.
struct ReadingPace {
    uint32_t factor = 6;
    uint32_t base = 60;
};

// Speeds 0 (slowest) to 3; any other value reads at speed 1.
ReadingPace GetReadingPace(int speed);

// The display time of every word at the speed. Words go in runs up to the next sentence end; along
// a run an easing value rises from 0 to 1, so that the first words of a sentence show shorter than
// the later ones (by at most 9 weight units); a sentence end adds 3 units and a capital 1.
void ComputeWordTimes(std::span<ReadingWord> words, int speed);

} // namespace quillan
