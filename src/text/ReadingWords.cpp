/*
 * Prepares a text for word-by-word reading. SplitReadingWords cuts the text into ReadingWord
 * entries and marks sentence ends and capitals. ComputeWordTimes then fills in each entry's
 * display time from its length, those marks and its place within its sentence. Splitting can be
 * done piece by piece into one vector, with growing offsets, before the times are computed over
 * the whole vector.
 */
#include "text/ReadingWords.h"

#include "platform/LetterCase.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace quillan {

namespace {

bool IsWhiteSpace(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == 0xA0 ||
           (unit >= 0x2000 && unit <= 0x200B) || unit == 0x2028 || unit == 0x2029 || unit == 0x3000;
}

bool IsSentenceMark(char16_t unit) {
    return unit == u'.' || unit == u'!' || unit == u'?';
}

// Letters and digits of every script count, except the punctuation and symbol blocks that a
// sentence end is often followed by (closing quotes, dashes, ellipses).
bool IsLetterOrDigit(char16_t unit) {
    if (unit < 0x80) {
        return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') ||
               (unit >= u'A' && unit <= u'Z');
    }
    if (unit < 0xC0) {
        return unit == 0xAA || unit == 0xB5 || unit == 0xBA;
    }
    if (unit == 0xD7 || unit == 0xF7) {
        return false;
    }
    // Units from 0xC0 upward count as letters outside the excluded ranges, so a letter of another
    // script after a mark cancels the sentence end just as an ASCII letter does.
    return !(unit >= 0x2000 && unit <= 0x2BFF) && !(unit >= 0x3000 && unit <= 0x303F) &&
           !(unit >= 0xFE30 && unit <= 0xFE4F) && !(unit >= 0xFF00 && unit <= 0xFF0F);
}

bool IsUpperCase(char16_t unit) {
    return ToLowerCodeUnit(unit) != unit;
}

} // namespace

bool SplitReadingWords(std::u16string_view text, uint32_t offset, std::vector<ReadingWord>& words) {
    const size_t firstWord = words.size();
    ReadingWord word;
    bool open = false;
    try {
        for (size_t index = 0; index < text.size(); ++index) {
            const char16_t unit = text[index];
            if (IsWhiteSpace(unit)) {
                if (open) {
                    word.length = offset + uint32_t(index) - word.start;
                    words.push_back(word);
                    open = false;
                }
                continue;
            }
            if (!open) {
                word = ReadingWord{};
                word.start = offset + uint32_t(index);
                open = true;
            }
            // Other characters, such as a closing quote or bracket after the mark, leave the flag
            // unchanged, so "end.)" still ends its sentence.
            if (IsSentenceMark(unit)) {
                word.sentenceEnd = true;
            } else if (IsLetterOrDigit(unit)) {
                word.sentenceEnd = false;
                word.capital = word.capital || IsUpperCase(unit);
            }
        }
        if (open) {
            word.length = offset + uint32_t(text.size()) - word.start;
            words.push_back(word);
        }
        // Trailing white space does not keep the text's last sentence open.
        if (words.size() > firstWord) {
            words.back().sentenceEnd = true;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

ReadingPace GetReadingPace(int speed) {
    switch (speed) {
    case 0:
        // Aggregate order is factor, then base, so speed 0 has factor 8 and base 75.
        return ReadingPace{8, 75};
    case 2:
        return ReadingPace{6, 45};
    case 3:
        return ReadingPace{5, 25};
    default:
        return ReadingPace{6, 60};
    }
}

void ComputeWordTimes(std::span<ReadingWord> words, int speed) {
    const ReadingPace pace = GetReadingPace(speed);
    size_t runStart = 0;
    while (runStart < words.size()) {
        size_t runEnd = runStart;
        // A run ends at the first word that closes a sentence, or at the last word however that
        // word ends.
        while (runEnd + 1 < words.size() && !words[runEnd].sentenceEnd) {
            ++runEnd;
        }
        const size_t count = runEnd - runStart + 1;
        const float step = 1.0f / float(count);
        float position = 0.0f;
        float easing = 0.0f;
        for (size_t k = 0; k < count; ++k) {
            ReadingWord& word = words[runStart + k];
            // `easing` here holds the value for this word's position k/count, computed at the end
            // of the previous step. Both the truncation and the division by 3 round down. In a run
            // of 10 words, the last (k = 9, easing about 0.98) gets 8.8, which truncates to 8 and
            // divides to 2 units. Reaching the cap of 9 takes a run of about 29 words.
            const uint32_t extra = std::min(uint32_t(float(k) * easing) / 3, uint32_t(9));
            // Example at speed 1 (factor 6, base 60): a five-unit word with no marks at k = 0 gets
            // 60 + 5 x 6 / 3 = 70. The same word closing its sentence gets 60 + 8 x 6 / 3 = 76.
            const uint32_t weight = word.sentenceEnd ? extra + 3 : extra + (word.capital ? 1 : 0);
            // A word of thousands of characters would otherwise overflow; no one reads that long.
            const uint64_t time = pace.base + (uint64_t(word.length) + weight) * pace.factor / 3;
            word.displayTime = uint32_t(std::min<uint64_t>(time, UINT32_MAX));
            position += step;
            easing = (1.0f - std::cos(std::numbers::pi_v<float> * position)) / 2.0f;
        }
        runStart = runEnd + 1;
    }
}

} // namespace quillan
