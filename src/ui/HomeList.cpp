/*
 * The Home view's list of three category rows, each tied to a reserved folder that is looked up in
 * the store whenever it is needed, so the rows and views follow the tree as it changes. Moving the
 * selection through SetCurrent calls SelectCategory. That always hands the folder to the Channel
 * view, hands it to the Guide only when the folder holds something other than channels, and tells
 * the frame whether the Guide view is available. ActivateCurrent reads that availability back to
 * choose the view to go to. OnCreate makes both fonts from the text size, and the row height is
 * derived from the name font.
 */
#include "ui/HomeList.h"

#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "ui/MainFrame.h"
#include "ui/SystemFonts.h"

#include <algorithm>

namespace quillan {

namespace {

// Name point sizes for the small, medium and large text settings; the count is two points smaller.
constexpr std::array<int, 3> kNamePoints = {10, 12, 14};

} // namespace

// The order here fixes which folder each index means: 0 news, 1 podcast, 2 weather; HomeRow also
// uses the index to pick its mark colour.
HomeList::HomeList(MainFrame& frame)
    : frame_(frame), rows_{HomeRow(*this, 0, ReservedFolders::kNews),
                           HomeRow(*this, 1, ReservedFolders::kPodcast),
                           HomeRow(*this, 2, ReservedFolders::kWeather)} {
    SetBackColor(Color(0xFFFFFF));
}

void HomeList::SetStore(RssChannelStore* store, bool redraw) {
    store_ = store;
    if (redraw) {
        Invalidate(true);
    }
}

void HomeList::SetCategoryViews(CategoryView* guide, CategoryView* channel) {
    guide_ = guide;
    channel_ = channel;
}

RssTreeNode* HomeList::GetCategoryFolder(int index) const {
    if (store_ == nullptr || index < 0 || index >= kCategoryCount) {
        return nullptr;
    }
    // The folder is found by name on every call rather than kept, so a replaced or rebuilt tree is
    // picked up; null without a store or for an index outside 0..2.
    return store_->FindReservedFolder(rows_[size_t(index)].GetFolderName());
}

bool HomeList::HasGuideContent(const RssTreeNode* folder) {
    if (folder == nullptr) {
        return false;
    }
    // A category whose channels all stand directly in it is shown as well by the Channel view; the
    // tree adds something only when there are folders to open.
    for (const RssTreeNode* child : folder->GetChildren()) {
        if (!child->IsChannel()) {
            return true;
        }
    }
    return false;
}

void HomeList::SetCurrent(int index) {
    const int old = GetCurrent();
    ListWidget::SetCurrent(index);
    // The comparison uses the base's current index after the call, so a move that leaves the
    // selection where it was, or clears it to -1, hands nothing to the views.
    if (GetCurrent() != old && GetCurrent() >= 0) {
        SelectCategory(GetCurrent());
    }
}

void HomeList::SelectCategory(int index) {
    RssTreeNode* folder = GetCategoryFolder(index);
    const bool guideAvailable = HasGuideContent(folder);
    if (channel_ != nullptr) {
        channel_->ShowCategory(folder);
    }
    if (guideAvailable && guide_ != nullptr) {
        guide_->ShowCategory(folder);
    }
    // The availability is set even when no Guide view is attached, so ActivateCurrent never goes
    // to a Guide that has nothing to show.
    frame_.SetViewAvailable(MainFrame::kGuideView, guideAvailable);
}

void HomeList::RefreshCategories(bool redraw) {
    if (GetCurrent() >= 0) {
        SelectCategory(GetCurrent());
    }
    if (redraw) {
        Invalidate(true);
    }
}

void HomeList::ActivateCurrent() {
    if (GetCurrent() < 0) {
        return;
    }
    frame_.ShowView(frame_.IsViewAvailable(MainFrame::kGuideView) ? MainFrame::kGuideView
                                                                  : MainFrame::kChannelView,
                    true);
}

bool HomeList::OnActivate(Activation how) {
    // Returning false leaves the character unhandled.
    if (how == Activation::kCharacter) {
        return false;
    }
    ActivateCurrent();
    return true;
}

bool HomeList::OnCreate(HostWindow* window) {
    // The text size is clamped into 0..2 so it can index kNamePoints; size 1 gives a 12-point name
    // font and a 10-point count font.
    const size_t size = size_t(std::clamp(GetTextSize(), 0, 2));
    if (!nameFont_.Create(GetCanvas(), SystemFonts::kFaceName, kNamePoints[size], Font::kBold, false) ||
        !countFont_.Create(GetCanvas(), SystemFonts::kFaceName, kNamePoints[size] - 2, Font::kBold, false)) {
        return false;
    }
    if (!ListWidget::OnCreate(window)) {
        return false;
    }
    // A negative top row is moved to 0 so the list starts at its first row.
    if (GetTop() < 0) {
        SetTop(0);
    }
    return true;
}

Size HomeList::GetRowSize() const {
    // Three name-font heights, but never under 48: a font 14 high gives 48, one 20 high gives 60.
    return Size{GetWidth(), std::max(48, nameFont_.GetHeight() * 3)};
}

ListItem* HomeList::GetItem(int index) {
    return index >= 0 && index < kCategoryCount ? &rows_[size_t(index)] : nullptr;
}

uint32_t HomeList::GetItemFlags(int index) const {
    return index >= 0 && index < kCategoryCount ? flags_[size_t(index)] : 0;
}

void HomeList::SetItemFlags(int index, uint32_t flags) {
    if (index >= 0 && index < kCategoryCount) {
        flags_[size_t(index)] = flags;
    }
}

} // namespace quillan
