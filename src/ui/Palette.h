#pragma once

#include "ui/Brush.h"
#include "ui/Color.h"
#include "ui/Pen.h"

#include <array>
#include <optional>

namespace quillan {

// The colours of the shared palette, in its order.
enum class PaletteColor {
    White,     // 0xFFFFFF, a mask colour of the transparent copy
    Black,     // 0x000000, the other mask colour
    Silver,    // 0xA0A0A0
    Charcoal,  // 0x303030
    DimGrey,   // 0x606060
    Yellow,    // 0x33FFFF
    Plum,      // 0x644167
    Purple,    // 0x8B2793
    Raspberry, // 0x9933CC
    Green,     // 0x48B851
    Khaki,     // 0x99A8AC
    Orchid,    // 0xBE64BE
    SteelBlue, // 0xE28F8B
    Navy,      // 0x4C2820
    Violet,    // 0xFD7EFD
    Red,       // 0x2925E3
    SkyBlue,   // 0xFF9966
};

// The program-wide colours with a one-pixel solid pen for eleven of them and a solid brush for
// fifteen, made once and kept for the whole run.
class Palette {
public:
    static const Palette& GetShared();

    Color GetColor(PaletteColor color) const { return colors_[size_t(color)]; }
    // Null for the colours that have no pen (or no brush).
    const Pen* GetPen(PaletteColor color) const;
    const Brush* GetBrush(PaletteColor color) const;

    static constexpr size_t kColorCount = 17;

private:
    Palette();

    std::array<Color, kColorCount> colors_;
    std::array<std::optional<Pen>, kColorCount> pens_;
    std::array<std::optional<Brush>, kColorCount> brushes_;
};

} // namespace quillan
