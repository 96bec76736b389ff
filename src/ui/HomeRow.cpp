/*
 * Draws one Home row and reports what it shows. The unread count is fetched afresh from the list's
 * category folder on every call, and GetIdentity packs that count with the selection so the list
 * can tell when the row must be drawn again. Render paints the background as a gradient when
 * selected and flat otherwise, then a one-pixel rule along the bottom. It adds a round coloured
 * mark with the name's first letter only when the row is wide enough, then the count pill at the
 * right. The name is ellipsized into whatever room is left between them.
 */
#include "ui/HomeRow.h"

#include "config/Locale.h"
#include "model/RssTreeNode.h"
#include "ui/GlyphPainter.h"
#include "ui/HomeList.h"
#include "ui/TextFormat.h"

#include <array>
#include <string>

namespace quillan {

namespace {

// The category marks: news orange, podcasts purple, weather blue.
constexpr std::array<Color, 3> kMarkColors = {Color(0x1E8CF0), Color(0x8B2793), Color(0xD88A3C)};
constexpr Color kRowColor{0xFFFFFF};
constexpr Color kRuleColor{0xDDDDDD};
constexpr Color kNameColor{0x202020};
constexpr Color kUnreadFill{0x2925E3};
constexpr Color kNoneFill{0xA0A0A0};

} // namespace

std::u16string HomeRow::GetName() const {
    return GetFolderDisplayName(folderName_);
}

uint32_t HomeRow::GetUnreadCount() const {
    const RssTreeNode* folder = list_.GetCategoryFolder(index_);
    return folder == nullptr ? 0 : folder->GetObject().GetUnreadTotal();
}

std::u16string HomeRow::GetCountText() const {
    const std::string digits = std::to_string(GetUnreadCount());
    // The count's digits are ASCII, so widening each char gives the same text in UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

uint32_t HomeRow::GetIdentity() const {
    // The count fills the upper bits and the selection the lowest bit: 5 unread and selected gives
    // 11, unselected 10.
    return GetUnreadCount() << 1 | (list_.IsSelected(index_) ? 1u : 0u);
}

void HomeRow::Render(Canvas& canvas, const Rect& rect) {
    const bool selected = list_.IsSelected(index_);
    if (selected) {
        Color light = list_.GetSelectionColor();
        // Each channel is raised by 40 to get the lighter end of the gradient that runs into the
        // selection colour.
        light.Adjust(40, 40, 40);
        canvas.GradientFill(light, list_.GetSelectionColor(), rect, true);
    } else {
        canvas.FillRect(rect, Brush(kRowColor));
    }
    canvas.FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, Brush(kRuleColor));

    // A round mark in the category's colour with the name's first letter in it; a narrow row
    // leaves the mark out to keep its room for the name.
    const std::u16string name = GetName();
    // The mark's diameter leaves 8 pixels above and below it: a row 48 high gets a 32-pixel circle
    // from top+8 to top+40.
    const int mark = rect.GetHeight() - 16;
    int nameLeft = rect.left + 8;
    canvas.SetTransparentText(true);
    // For a row 48 high the mark needs at least 192 pixels of width.
    if (rect.GetWidth() >= 4 * rect.GetHeight()) {
        const Rect markRect{rect.left + 10, rect.top + 8, rect.left + 10 + mark, rect.top + 8 + mark};
        // The canvas options are saved and restored so that anti-aliasing applies to the circle
        // alone.
        const uint32_t options = canvas.GetOptions();
        canvas.SetOptions(options | Canvas::kAntiAlias);
        canvas.FillCircle(Pen(Pen::Style::Solid, 1, kMarkColors[size_t(index_) % kMarkColors.size()]),
                          markRect);
        canvas.SetOptions(options);
        if (!name.empty()) {
            canvas.DrawTextColored(list_.GetNameFont(), Color(0xFFFFFF), Color(), markRect, name.substr(0, 1),
                                   text_format::kCenter | text_format::kVerticalCenter |
                                       text_format::kSingleLine | text_format::kNoPrefix);
        }
        nameLeft = markRect.right + 12;
    }

    // The unread count in a pill at the right; grey when nothing is unread.
    const Font& countFont = list_.GetCountFont();
    const uint32_t unread = GetUnreadCount();
    // This centres a pill taken to be the count font's height plus 4: for a row 48 high and a font
    // 14 high the pill starts 15 below the top.
    const int badgeTop = rect.top + (rect.GetHeight() - countFont.GetHeight() - 4) / 2;
    // The badge is placed by its right edge, and its returned rect bounds the name, which stops 8
    // pixels to its left.
    const Rect badge = GlyphPainter::DrawCountBadge(canvas, countFont, int(unread), rect.right - 10, badgeTop,
                                                    unread != 0 ? kUnreadFill : kNoneFill, Color(0xFFFFFF));

    const Rect nameRect{nameLeft, rect.top, badge.left - 8, rect.bottom};
    // When the mark and badge leave no room, no name is drawn.
    if (nameRect.IsEmpty()) {
        return;
    }
    std::u16string shown = name;
    canvas.EllipsizeText(shown, nameRect, list_.GetNameFont());
    canvas.DrawTextColored(list_.GetNameFont(), selected ? Color(0xFFFFFF) : kNameColor, Color(), nameRect,
                           shown,
                           text_format::kVerticalCenter | text_format::kSingleLine | text_format::kNoPrefix);
}

} // namespace quillan
