/*
 * Builds the program's shared colours once, from a pixel table indexed by PaletteColor, and gives
 * the colours in the pen list a one-pixel solid pen plus a brush and those in the brush-only list
 * a brush alone. Any other slot stays empty, which GetPen and GetBrush report as null.
 */
#include "ui/Palette.h"

namespace quillan {

namespace {

constexpr std::array<uint32_t, Palette::kColorCount> kValues = {
    0xFFFFFF, 0x000000, 0xA0A0A0, 0x303030, 0x606060, 0x33FFFF, 0x644167, 0x8B2793, 0x9933CC,
    0x48B851, 0x99A8AC, 0xBE64BE, 0xE28F8B, 0x4C2820, 0xFD7EFD, 0x2925E3, 0xFF9966,
};

constexpr PaletteColor kWithPen[] = {
    PaletteColor::White,    PaletteColor::Black, PaletteColor::Silver, PaletteColor::DimGrey,
    PaletteColor::Charcoal, PaletteColor::Green, PaletteColor::Yellow, PaletteColor::Plum,
    PaletteColor::Purple,   PaletteColor::Khaki, PaletteColor::Orchid,
};

constexpr PaletteColor kBrushOnly[] = {
    PaletteColor::Raspberry,
    PaletteColor::Violet,
    PaletteColor::Red,
    PaletteColor::SkyBlue,
};

} // namespace

const Palette& Palette::GetShared() {
    // Constructed on the first call only, even if first calls race, and kept until the program
    // exits.
    static const Palette palette;
    return palette;
}

Palette::Palette() {
    for (size_t index = 0; index < kColorCount; ++index) {
        colors_[index] = Color(kValues[index]);
    }
    // Must follow the loop above, because GetColor reads colors_.
    for (PaletteColor color : kWithPen) {
        pens_[size_t(color)].emplace(Pen::Style::Solid, 1, GetColor(color));
        brushes_[size_t(color)].emplace(GetColor(color));
    }
    for (PaletteColor color : kBrushOnly) {
        brushes_[size_t(color)].emplace(GetColor(color));
    }
}

const Pen* Palette::GetPen(PaletteColor color) const {
    const auto& pen = pens_[size_t(color)];
    return pen ? &*pen : nullptr;
}

const Brush* Palette::GetBrush(PaletteColor color) const {
    const auto& brush = brushes_[size_t(color)];
    return brush ? &*brush : nullptr;
}

} // namespace quillan
