/*
 * Measures text widths in fixed sub-pixel units with cached per-character advances. Advances of
 * characters below 0x10000 are kept in a table, stored plus one so that zero means not yet
 * measured; others are measured each time. SetFont clears the table because the advances belong to
 * one font. MeasurePixels sums advances, joining surrogate pairs into one character, and stops
 * once past the limit.
 */
#include "ui/CharacterWidths.h"

#include <QString>
#include <cmath>

namespace quillan {

CharacterWidths::CharacterWidths(const Font& font) {
    SetFont(font);
}

void CharacterWidths::SetFont(const Font& font) {
    metrics_ = QFontMetricsF(font.GetHandle());
    table_.assign(0x10000, 0);
}

int CharacterWidths::GetAdvance(char32_t character) {
    if (character < table_.size() && table_[character] != 0) {
        // Entries hold the advance plus one, so an advance of zero can still be cached.
        return int(table_[character] - 1);
    }
    const QString text = QString::fromUcs4(&character, 1);
    // Negative advances are counted as zero.
    const int advance = std::max(0, int(std::lround(metrics_.horizontalAdvance(text) * kUnitsPerPixel)));
    if (character < table_.size()) {
        table_[character] = uint32_t(advance) + 1;
    }
    return advance;
}

int CharacterWidths::MeasurePixels(std::u16string_view text, int limit) {
    const int64_t limitUnits = int64_t(limit) * kUnitsPerPixel;
    int64_t units = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        char32_t character = text[index];
        // A high surrogate followed by a low one is measured as one character; a lone surrogate is
        // measured as itself.
        if (character >= 0xD800 && character <= 0xDBFF && index + 1 < text.size() &&
            text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF) {
            character = 0x10000 + ((character - 0xD800) << 10) + (char32_t(text[index + 1]) - 0xDC00);
            ++index;
        }
        units += GetAdvance(character);
        if (units > limitUnits) {
            // Stops early: any text wider than the limit reports limit + 1, however much wider it
            // is.
            return limit + 1;
        }
    }
    // Rounds up, so text reaching any part of a pixel counts that whole pixel.
    return int((units + kUnitsPerPixel - 1) / kUnitsPerPixel);
}

} // namespace quillan
