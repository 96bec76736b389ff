/*
 * Case folding over UTF-16 text: whole-string ASCII folding built on the inline per-character
 * helpers, and per-code-unit lower-casing of Latin, Greek and Cyrillic capitals that
 * ToLowerCodeUnits and the case-blind comparisons share. Each unit is mapped on its own, so text
 * keeps its length and surrogates pass through unchanged.
 */
#include "platform/LetterCase.h"

#include <algorithm>

namespace quillan {

std::u16string ToLowerAscii(std::u16string_view text) {
    std::u16string lower(text);
    for (auto& character : lower) {
        character = ToLowerAscii(character);
    }
    return lower;
}

std::u16string ToUpperAscii(std::u16string_view text) {
    std::u16string upper(text);
    for (auto& character : upper) {
        character = ToUpperAscii(character);
    }
    return upper;
}

char16_t ToLowerCodeUnit(char16_t unit) {
    const auto shifted = [unit](int distance) { return static_cast<char16_t>(unit + distance); };
    // Capitals sit 0x20 below their small letters in ASCII and Latin-1; 0xD7, the multiplication
    // sign, has no small form and is left out.
    if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7)) {
        return shifted(0x20);
    }
    // Latin Extended-A pairs a capital with the small letter after it; the runs differ in parity.
    if ((unit >= 0x100 && unit <= 0x137 && unit % 2 == 0) ||
        (unit >= 0x139 && unit <= 0x148 && unit % 2 == 1) ||
        (unit >= 0x14A && unit <= 0x177 && unit % 2 == 0) ||
        (unit >= 0x179 && unit <= 0x17E && unit % 2 == 1)) {
        // Example: 0x100 is even and in the first run, so it becomes 0x101; 0x139 is odd in the
        // second run and becomes 0x13A.
        return shifted(1);
    }
    if (unit == 0x178) {
        // Capital Y with diaeresis has its small letter in Latin-1 at 0xFF, outside the pairing
        // above.
        return 0xFF;
    }
    // 0x3A2 is skipped because no Greek capital stands there.
    if ((unit >= 0x391 && unit <= 0x3AB && unit != 0x3A2) || (unit >= 0x410 && unit <= 0x42F)) {
        return shifted(0x20);
    }
    if (unit >= 0x400 && unit <= 0x40F) {
        // These Cyrillic capitals map 0x50 up, so 0x400 through 0x40F become 0x450 through 0x45F.
        return shifted(0x50);
    }
    switch (unit) {
    case 0x386:
        return 0x3AC;
    case 0x388:
    case 0x389:
    case 0x38A:
        // Greek capitals with tonos: 0x388 becomes 0x3AD here, and 0x38E becomes 0x3CD in the case
        // below.
        return shifted(0x25);
    case 0x38C:
        return 0x3CC;
    case 0x38E:
    case 0x38F:
        return shifted(0x3F);
    default:
        return unit;
    }
}

std::u16string ToLowerCodeUnits(std::u16string_view text) {
    std::u16string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), ToLowerCodeUnit);
    return lower;
}

bool EqualsIgnoringLetterCase(std::u16string_view left, std::u16string_view right) {
    // Sizes are compared first, since folding never changes a length.
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char16_t a, char16_t b) { return ToLowerCodeUnit(a) == ToLowerCodeUnit(b); });
}

bool LessIgnoringLetterCase(std::u16string_view left, std::u16string_view right) {
    // Folding each side before comparing makes the order case-blind: a and A compare alike, and a
    // sorts before B.
    return std::lexicographical_compare(
        left.begin(), left.end(), right.begin(), right.end(),
        [](char16_t a, char16_t b) { return ToLowerCodeUnit(a) < ToLowerCodeUnit(b); });
}

} // namespace quillan
