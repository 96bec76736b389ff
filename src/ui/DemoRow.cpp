/*
 * Paints one demonstration row from its index and the state of its owning list: a background, a
 * coloured dot, a headline and a "Row n of m" line. The row stores no text or colour of its own.
 * Everything is derived at paint time from the row's number, which follows the list's ascending or
 * descending order. GetIdentity packs the list's style generation together with the selection bit,
 * so a change of either gives a different identity.
 */
#include "ui/DemoRow.h"

#include "ui/DemoList.h"
#include "ui/TextFormat.h"

#include <array>
#include <string>

namespace quillan {

namespace {

// Dot colours are written in the 0x00BBGGRR form that Color takes.
constexpr std::array<uint32_t, 6> kDotColors = {0x3C78D8, 0x48B851, 0x2925E3, 0xBE64BE, 0x00A5FF, 0x9C9C2C};
constexpr std::array<const char16_t*, 6> kHeadlines = {
    u"Harbour ferries return to the winter timetable",
    u"City council approves the new library on the old market square",
    u"Night trains: booking opens for the spring season",
    u"Local bakery wins the regional bread prize for the third year",
    u"Storm warning lifted along the northern coast",
    u"Museum extends its opening hours through the summer",
};

std::u16string ToText(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

uint32_t DemoRow::GetIdentity() const {
    // The generation is shifted left one bit and the selection goes in the lowest bit: generation
    // 3, selected, gives 7. The generation's top bit is shifted out.
    return list_.GetStyleGeneration() << 1 | (list_.IsSelected(index_) ? 1u : 0u);
}

void DemoRow::Render(Canvas& canvas, const Rect& rect) {
    const bool selected = list_.IsSelected(index_);
    // Descending numbering counts down: in a 100-row list, index 0 is number 100 and index 99 is
    // number 1.
    const int number = list_.IsDescending() ? list_.GetItemCount() - index_ : index_ + 1;
    if (selected) {
        // The gradient runs from the selection colour lightened by 40 per channel to the selection
        // colour itself.
        Color light = list_.GetSelectionColor();
        light.Adjust(40, 40, 40);
        canvas.GradientFill(light, list_.GetSelectionColor(), rect, true);
    } else {
        // Unselected rows alternate white and light grey by index, not by number, so the stripes
        // stay put when the order is reversed.
        canvas.FillRect(rect, Brush(Color(index_ % 2 == 0 ? 0xFFFFFF : 0xF6F4F2)));
    }
    canvas.FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, Brush(Color(0xDDDDDD)));

    // The dot's diameter is the row height less 9 pixels above and 9 below; a 42-pixel row gets a
    // 24-pixel dot.
    const int dot = rect.GetHeight() - 18;
    const int dotTop = rect.top + 9;
    const uint32_t options = canvas.GetOptions();
    // Antialiasing is switched on only for the circle, and the canvas's previous options are put
    // back afterwards.
    canvas.SetOptions(options | Canvas::kAntiAlias);
    // The colour and the headline are picked by number, so a given number looks the same in either
    // order; number 8 takes colour 8 % 6 = 2.
    canvas.FillCircle(Pen(Pen::Style::Solid, 1, Color(kDotColors[size_t(number) % kDotColors.size()])),
                      Rect{rect.left + 8, dotTop, rect.left + 8 + dot, dotTop + dot});
    canvas.SetOptions(options);

    const Font& title = list_.GetTitleFont();
    const Font& detail = list_.GetDetailFont();
    // The dot starts 8 pixels in, so the text begins 10 pixels past the dot's right edge.
    const int textLeft = rect.left + dot + 18;
    const Rect titleRect{textLeft, rect.top + 5, rect.right - 20, rect.top + 5 + title.GetHeight() + 2};
    std::u16string headline = kHeadlines[size_t(number) % kHeadlines.size()];
    canvas.EllipsizeText(headline, titleRect, title);
    canvas.SetTransparentText(true);
    canvas.DrawTextColored(title, Color(selected ? 0xFFFFFF : 0x202020), Color(), titleRect, headline,
                           text_format::kSingleLine | text_format::kNoPrefix);
    const Rect detailRect{textLeft, titleRect.bottom + 2, rect.right - 20, rect.bottom - 3};
    const std::u16string line = u"Row " + ToText(number) + u" of " + ToText(list_.GetItemCount());
    canvas.DrawTextColored(detail, Color(selected ? 0xF0E0E0 : 0x707070), Color(), detailRect, line,
                           text_format::kSingleLine | text_format::kNoPrefix);
}

} // namespace quillan
