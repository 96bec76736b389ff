/*
 * Backs the demonstration list with one DemoRow and one flag word per row, sized once at
 * construction, and makes its fonts from the text-size setting. Rows read the list's style
 * generation, order and selection while they paint, so a restyle only has to bump a counter.
 */
#include "ui/DemoList.h"

#include "ui/SystemFonts.h"

#include <algorithm>
#include <array>

namespace quillan {

// A negative row count makes an empty list. Each DemoRow keeps a reference to this list.
DemoList::DemoList(int rowCount) : flags_(size_t(rowCount > 0 ? rowCount : 0), 0) {
    rows_.reserve(flags_.size());
    for (int index = 0; index < int(flags_.size()); ++index) {
        rows_.emplace_back(*this, index);
    }
}

void DemoList::RestyleRows(bool redraw) {
    // Every row's identity includes this counter, so each increment makes every row's identity
    // change.
    ++styleGeneration_;
    if (redraw) {
        Invalidate(true);
    }
}

void DemoList::SetDescending(bool descending) {
    if (descending != descending_) {
        descending_ = descending;
        RestyleRows(true);
    }
}

bool DemoList::OnCreate(HostWindow* window) {
    // Title and detail point sizes for the small, medium and large text settings.
    static constexpr std::array<int, 3> kTitlePoints = {8, 9, 11};
    static constexpr std::array<int, 3> kDetailPoints = {7, 8, 9};
    // Text sizes outside 0..2 take the nearest setting; 5, for instance, gives the large 11 and 9
    // point fonts.
    const size_t size = size_t(std::clamp(GetTextSize(), 0, 2));
    if (!titleFont_.Create(GetCanvas(), SystemFonts::kFaceName, kTitlePoints[size], Font::kBold, false) ||
        !detailFont_.Create(GetCanvas(), SystemFonts::kFaceName, kDetailPoints[size], Font::kNormal, false)) {
        return false;
    }
    return ListWidget::OnCreate(window);
}

Size DemoList::GetRowSize() const {
    // The row height is both font heights plus 14 pixels; for example, 15 + 13 + 14 = 42.
    return Size{GetWidth(), titleFont_.GetHeight() + detailFont_.GetHeight() + 14};
}

// An out-of-range index gives no item. The same check makes GetItemFlags return 0 and SetItemFlags
// do nothing.
ListItem* DemoList::GetItem(int index) {
    return index >= 0 && index < GetItemCount() ? &rows_[size_t(index)] : nullptr;
}

uint32_t DemoList::GetItemFlags(int index) const {
    return index >= 0 && index < GetItemCount() ? flags_[size_t(index)] : 0;
}

void DemoList::SetItemFlags(int index, uint32_t flags) {
    if (index >= 0 && index < GetItemCount()) {
        flags_[size_t(index)] = flags;
    }
}

} // namespace quillan
