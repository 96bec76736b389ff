#pragma once

#include "ui/Font.h"

#include <QFontMetricsF>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillan {

// The advance of each character of one font in 1/64 pixels, measured once per character of the
// Basic Multilingual Plane and then looked up, so that long texts are measured and wrapped in time
// proportional to their length. Summing advances ignores kerning, which moves a line by a fraction
// of a pixel at most.
class CharacterWidths {
public:
    static constexpr int kUnitsPerPixel = 64;

    CharacterWidths() = default;
    explicit CharacterWidths(const Font& font);

    // Forgets the measured advances and measures the new font's from now on.
    void SetFont(const Font& font);
    // The advance of one code point, in 1/64 pixels.
    int GetAdvance(char32_t character);
    // The text's width in whole pixels (rounded up), or `limit` + 1 as soon as it passes `limit`.
    int MeasurePixels(std::u16string_view text, int limit);

private:
    QFontMetricsF metrics_{QFont()};
    // 0 for a character not yet measured; measured advances are stored plus one.
    std::vector<uint32_t> table_;
};

} // namespace quillan
