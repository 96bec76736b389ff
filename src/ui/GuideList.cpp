/*
 * Shows one category of the RSS tree as an indented list of folder and channel rows, which the
 * base ListWidget scrolls and selects. rows_ is rebuilt from the tree on every change, so row
 * indices do not last. What does last is the selection and top marks, kept as bits in each
 * object's flag word, and the expanded_ set of open folders. Rebuild collects and clears the
 * marks, BuildRows fills the rows, then PlaceRows puts the marks back on rows, or back into the
 * objects while the list is unmeasured, for OnCreate's rebuild to place. Taps, keys and 'D' end in
 * ToggleFolder or Activate, and Activate reports channels to the listener.
 */
#include "ui/GuideList.h"

#include "config/Locale.h"
#include "model/RssChannelStore.h"
#include "model/RssTree.h"
#include "model/SearchPattern.h"
#include "ui/GuideListListener.h"
#include "ui/ImageCache.h"
#include "ui/SystemFonts.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillan {

namespace {

// Name point sizes for the small, medium and large text settings; the count is two points smaller.
constexpr std::array<int, 3> kNamePoints = {9, 10, 12};
// Locale labels of an empty list.
constexpr unsigned kNoItemsText = 33;
constexpr unsigned kNoMatchesText = 34;
// The expand box's side, its distance from the row's left edge, and the slack a finger gets
// around it.
constexpr int kBoxSide = 9;
constexpr int kBoxMargin = 6;
constexpr int kBoxSlack = 6;
constexpr int kIndentStep = 14;

// A channel with either of these bits set is ignored by Activate.
constexpr uint32_t kBusyFlags = ObjectFlags::kFetching | ObjectFlags::kQueued;

} // namespace

GuideList::GuideList() {
    // Passes the two Guide mark bits to the base list; GetItemFlags and SetItemFlags below map
    // them onto the entries' objects.
    SetMarkFlags(kGuideSelectedFlag, kGuideTopFlag);
    SetBackColor(Color(0xFFFFFF));
}

void GuideList::SetImageCache(ImageCache* cache, bool redraw) {
    imageCache_ = cache;
    RestyleRows(redraw);
}

int GuideList::FindRow(const RssTreeNode* node) const {
    if (node == nullptr) {
        return -1;
    }
    // A linear search comparing node addresses, so its cost grows with the number of rows.
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [node](const GuideRow& row) { return &row.GetNode() == node; });
    return found == rows_.end() ? -1 : int(found - rows_.begin());
}

int GuideList::FindShownRow(const RssTreeNode* node) const {
    // Climbs from the node through its ancestors and stops before the category, which never has a
    // row of its own.
    for (; node != nullptr && node != category_; node = node->GetParent()) {
        const int row = FindRow(node);
        if (row >= 0) {
            return row;
        }
    }
    return -1;
}

RssTreeNode* GuideList::GetSelectedNode() const {
    const int current = GetCurrent();
    return current >= 0 && current < GetItemCount() ? &rows_[size_t(current)].GetNode() : nullptr;
}

void GuideList::ShowCategory(RssTreeNode* folder) {
    if (folder == category_) {
        RebuildRows();
        return;
    }
    // Marks left in the old category's objects, root included, are cleared so that showing it
    // again later does not pick up a stale selection or top.
    if (category_ != nullptr) {
        WalkTree<RssTreeNode>(*category_, [](RssTreeNode& node, size_t) {
            node.GetObject().GetFlags() &= ~(kGuideSelectedFlag | kGuideTopFlag);
            return true;
        });
    }
    rows_.clear();
    Clear();
    expanded_.clear();
    category_ = folder;
    Rebuild(true);
}

void GuideList::RebuildRows() {
    Rebuild(false);
}

void GuideList::Rebuild(bool selectFirst) {
    RssTreeNode* selected = nullptr;
    RssTreeNode* top = nullptr;
    std::unordered_set<const RssTreeNode*> stillExpanded;
    if (category_ != nullptr) {
        // The marks live in the objects, so they survive rows that come and go; folders that left
        // the tree are forgotten.
        WalkTree<RssTreeNode>(*category_, [&](RssTreeNode& node, size_t depth) {
            // Depth 0 is the category itself, which is never a row, so its flags are left alone.
            if (depth == 0) {
                return true;
            }
            uint32_t& flags = node.GetObject().GetFlags();
            if ((flags & kGuideSelectedFlag) != 0) {
                // If more than one node carries a mark, the last one visited wins; every mark is
                // cleared on the way.
                selected = &node;
            }
            if ((flags & kGuideTopFlag) != 0) {
                top = &node;
            }
            flags &= ~(kGuideSelectedFlag | kGuideTopFlag);
            if (expanded_.contains(&node)) {
                stillExpanded.insert(&node);
            }
            return true;
        });
    }
    // Keeping only folders still found in the tree means an address freed with a deleted folder
    // cannot match a folder created later.
    expanded_ = std::move(stillExpanded);

    // The old top, busy state and scroll-bar state are read before Clear and set again afterwards,
    // so the rebuild carries them over.
    const int oldTop = GetTop();
    const bool busy = IsBusy();
    const bool scrollBar = IsScrollBarEnabled();
    rows_.clear();
    Clear();
    SetBusy(busy, false);
    SetScrollBarEnabled(scrollBar, false);
    BuildRows();
    // A row index may now show another entry: every row renders anew.
    ++styleGeneration_;
    if (selectFirst) {
        PlaceRows(0, 0);
    } else if (!rows_.empty()) {
        const int topRow = FindShownRow(top);
        // The marked top row wins; without one the old top index is reused, and -1 becomes 0.
        // Through FindShownRow, a hidden mark falls back to its nearest shown ancestor.
        PlaceRows(topRow >= 0 ? topRow : std::max(oldTop, 0), FindShownRow(selected));
    }
    Invalidate(true);
}

void GuideList::PlaceRows(int topRow, int selectedRow) {
    const int count = GetItemCount();
    if (count == 0) {
        return;
    }
    const int visible = GetVisibleRowCount();
    if (visible == 0) {
        // Not measured yet: the marks wait in the objects for OnCreate to place the rows.
        rows_[size_t(std::clamp(topRow, 0, count - 1))].GetNode().GetObject().GetFlags() |= kGuideTopFlag;
        if (selectedRow >= 0) {
            rows_[size_t(selectedRow)].GetNode().GetObject().GetFlags() |= kGuideSelectedFlag;
        }
        return;
    }
    // The selected row on the page, and the page as full as the rows allow; the top is unset
    // here, so nothing slides.
    if (selectedRow >= 0) {
        // Example: with 20 rows, 5 visible, selection 12 and topRow 2, clamp(2, 8, 12) = 8, so row
        // 12 is the last on the page.
        topRow = std::clamp(topRow, selectedRow - visible + 1, selectedRow);
    }
    // The top is then held where a full page still fits: with 6 rows and 5 visible, a topRow of 4
    // becomes 1.
    SetTop(std::clamp(topRow, 0, std::max(count - visible, 0)));
    SetCurrent(selectedRow);
}

std::unordered_set<const RssTreeNode*> GuideList::FindFoldersWithMatches(const RssTreeNode& category) const {
    const SearchPattern pattern(queryText_);
    std::unordered_set<const RssTreeNode*> folders;
    WalkTree<const RssTreeNode>(category, [&](const RssTreeNode& node, size_t depth) {
        if (depth == 0 || !pattern.Matches(GetFolderDisplayName(node.GetObject().GetName()))) {
            return true;
        }
        // Adds every ancestor up to and including the category, and the break stops the climb
        // there. The loop also ends early at an ancestor already in the set, since that ancestor's
        // own ancestors went in with it.
        for (const RssTreeNode* above = node.GetParent(); above != nullptr && !folders.contains(above);
             above = above->GetParent()) {
            folders.insert(above);
            if (above == &category) {
                break;
            }
        }
        return true;
    });
    return folders;
}

void GuideList::BuildRows() {
    if (category_ == nullptr) {
        return;
    }
    const bool searching = !queryText_.empty();
    const SearchPattern pattern(queryText_);
    std::unordered_set<const RssTreeNode*> withMatches;
    if (searching) {
        withMatches = FindFoldersWithMatches(*category_);
    }
    // Depth-first with a work list; children are pushed in reverse of the order they are shown.
    std::vector<std::pair<RssTreeNode*, int>> work;
    // Pushing in reverse means the first child pops first, so rows keep the tree's order: children
    // x, y are pushed as y, x, and x becomes the upper row. Descending pushes them forward, so the
    // last child comes first.
    const auto pushChildren = [&](RssTreeNode& folder, int depth) {
        const auto children = folder.GetChildren();
        if (descending_) {
            for (const auto& child : children) {
                work.emplace_back(child.get(), depth);
            }
        } else {
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                work.emplace_back(child->get(), depth);
            }
        }
    };
    pushChildren(*category_, 0);
    while (!work.empty()) {
        const auto [node, depth] = work.back();
        work.pop_back();
        // While searching, an entry stays only when its name matches or it holds a match somewhere
        // below it.
        if (searching && !withMatches.contains(node) &&
            !pattern.Matches(GetFolderDisplayName(node->GetObject().GetName()))) {
            continue;
        }
        rows_.emplace_back(*this, *node, depth);
        if (node->IsChannel()) {
            continue;
        }
        // While searching, a folder opens exactly when it holds a match, whatever expanded_ says.
        // A folder that only matches by its own name is shown closed.
        if (searching ? withMatches.contains(node) : expanded_.contains(node)) {
            pushChildren(*node, depth + 1);
        }
    }
}

void GuideList::MarkSelection(RssTreeNode* node) {
    // The old mark is found through the current row, not by walking the tree.
    if (RssTreeNode* old = GetSelectedNode(); old != nullptr) {
        old->GetObject().GetFlags() &= ~kGuideSelectedFlag;
    }
    if (node != nullptr) {
        node->GetObject().GetFlags() |= kGuideSelectedFlag;
    }
}

void GuideList::SetExpanded(RssTreeNode& folder, bool expanded) {
    if (folder.IsChannel() || IsExpanded(&folder) == expanded) {
        return;
    }
    if (expanded) {
        expanded_.insert(&folder);
    } else {
        expanded_.erase(&folder);
    }
    RebuildRows();
}

bool GuideList::ToggleFolder(int index) {
    if (index < 0 || index >= GetItemCount() || !rows_[size_t(index)].IsFolder()) {
        return false;
    }
    RssTreeNode& folder = rows_[size_t(index)].GetNode();
    SetExpanded(folder, !IsExpanded(&folder));
    return true;
}

GuideList::Activation GuideList::Activate(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return Activation::None;
    }
    RssTreeNode& node = rows_[size_t(index)].GetNode();
    if (!node.IsChannel()) {
        ToggleFolder(index);
        // The result reports the folder's state after the toggle.
        return IsExpanded(&node) ? Activation::Expanded : Activation::Collapsed;
    }
    const uint32_t flags = node.GetObject().GetFlags();
    if ((flags & kBusyFlags) != 0) {
        return Activation::None;
    }
    const bool refresh = (flags & ObjectFlags::kNotCounted) != 0;
    // The result is the same whether or not a listener is set.
    if (listener_ != nullptr) {
        if (refresh) {
            listener_->OnRefreshChannel(node);
        } else {
            listener_->OnOpenChannel(node);
        }
    }
    return refresh ? Activation::RefreshChannel : Activation::OpenChannel;
}

void GuideList::RevealNode(RssTreeNode& node) {
    // Opens the folders between the node and the category; the category and anything above it are
    // left as they are.
    for (RssTreeNode* above = node.GetParent(); above != nullptr && above != category_;
         above = above->GetParent()) {
        expanded_.insert(above);
    }
    MarkSelection(&node);
    RebuildRows();
}

RssTreeNode* GuideList::GetTargetFolder() const {
    RssTreeNode* selected = GetSelectedNode();
    // With no selection the category itself is the target, which is null before ShowCategory.
    if (selected == nullptr) {
        return category_;
    }
    return selected->IsChannel() ? selected->GetParent() : selected;
}

RssTreeNode* GuideList::AddFolder(RssTreeNode& parent, std::u16string name) {
    if (name.empty() || parent.IsChannel()) {
        return nullptr;
    }
    RssTreeNode& folder =
        parent.AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(std::move(name))));
    RevealNode(folder);
    return &folder;
}

RssChannelObject* GuideList::AddChannel(RssTreeNode& folder, std::unique_ptr<RssChannelObject> channel) {
    if (store_ == nullptr || folder.IsChannel() || channel == nullptr) {
        return nullptr;
    }
    RssChannelObject& added = store_->AddChannel(folder, std::move(channel));
    RevealNode(*added.GetTreeNode());
    return &added;
}

bool GuideList::DeleteSelected() {
    RssTreeNode* node = GetSelectedNode();
    if (store_ == nullptr || node == nullptr) {
        return false;
    }
    // The next entry that is not inside the deleted one takes the selection, else the one before.
    const int index = GetCurrent();
    // Skips the rows nested in the entry. With the entry at row 3 (depth 1), rows 4 and 5 at depth
    // 2 and row 6 at depth 1, next becomes 6 and row 6 takes the selection.
    int next = index + 1;
    while (next < GetItemCount() && rows_[size_t(next)].GetDepth() > rows_[size_t(index)].GetDepth()) {
        ++next;
    }
    // Row index - 1 is never inside the deleted entry, because nested rows only follow it.
    RssTreeNode* successor = next < GetItemCount() ? &rows_[size_t(next)].GetNode()
                             : index > 0           ? &rows_[size_t(index - 1)].GetNode()
                                                   : nullptr;
    MarkSelection(successor);
    // If the top row lies in the deleted range, its top mark moves to the successor so that
    // Rebuild still finds a top to place.
    const bool topInside = GetTop() >= index && GetTop() < next;
    if (topInside) {
        rows_[size_t(GetTop())].GetNode().GetObject().GetFlags() &= ~kGuideTopFlag;
        if (successor != nullptr) {
            successor->GetObject().GetFlags() |= kGuideTopFlag;
        }
    }
    // No row may point into the deleted entry while it goes.
    rows_.clear();
    Clear();
    store_->DeleteNode(*node);
    RebuildRows();
    return true;
}

bool GuideList::Tick() {
    if (imageCache_ != nullptr && imageCache_->IsChanged()) {
        // The flag is cleared first, so one change in the cache restyles the rows once.
        imageCache_->ClearChanged();
        RestyleRows(true);
    }
    return ListWidget::Tick();
}

void GuideList::RestyleRows(bool redraw) {
    // Only the counter moves here; the rows themselves are not rebuilt.
    ++styleGeneration_;
    if (redraw) {
        Invalidate(true);
    }
}

int GuideList::GetIndent(int depth) const {
    // Example: depth 3 gives 42 pixels, but in a 60-pixel-wide list it is held to 30.
    return std::min(depth * kIndentStep, GetWidth() / 2);
}

Rect GuideList::GetExpandBoxRect(int index) const {
    if (index < 0 || index >= GetItemCount() || !rows_[size_t(index)].IsFolder()) {
        return Rect{};
    }
    return ComputeExpandBox(ComputeRowRect(index), GetIndent(rows_[size_t(index)].GetDepth()));
}

Rect GuideList::ComputeExpandBox(const Rect& row, int indent) {
    const int left = row.left + kBoxMargin + indent;
    // The box is centred vertically: in a 26-pixel row it starts 8 pixels below the row's top.
    const int top = row.top + (row.GetHeight() - kBoxSide) / 2;
    return Rect{left, top, left + kBoxSide, top + kBoxSide};
}

bool GuideList::IsOnExpandBox(int index, Point point) const {
    const Rect box = GetExpandBoxRect(index);
    if (box.IsEmpty()) {
        return false;
    }
    const Rect row = ComputeRowRect(index);
    // The hit area spans the row's full height and reaches kBoxSlack pixels past the box on each
    // side, so a box from x 6 to 15 is hit from 0 to 21.
    return Rect{box.left - kBoxSlack, row.top, box.right + kBoxSlack, row.bottom}.Contains(point);
}

void GuideList::SetQuery(const std::u16string& text, bool descending, uint32_t) {
    // An unchanged text and order leave the rows untouched.
    if (HasQuery(text, descending)) {
        return;
    }
    queryText_ = text;
    descending_ = descending;
    RebuildRows();
}

bool GuideList::HasQuery(const std::u16string& text, bool descending) const {
    return text == queryText_ && descending == descending_;
}

bool GuideList::OnCreate(HostWindow* window) {
    // The text-size setting is clamped to 0..2 to index kNamePoints. The count font is two points
    // smaller, for example 10 at the large setting.
    const size_t size = size_t(std::clamp(GetTextSize(), 0, 2));
    // If any font fails, creation stops before the base list is created.
    if (!folderFont_.Create(GetCanvas(), SystemFonts::kFaceName, kNamePoints[size], Font::kBold, false) ||
        !channelFont_.Create(GetCanvas(), SystemFonts::kFaceName, kNamePoints[size], Font::kNormal, false) ||
        !countFont_.Create(GetCanvas(), SystemFonts::kFaceName, kNamePoints[size] - 2, Font::kBold, false)) {
        return false;
    }
    if (!ListWidget::OnCreate(window)) {
        return false;
    }
    // Rows placed before the list knew its row height are placed again.
    RebuildRows();
    return true;
}

void GuideList::Paint(Canvas& canvas, const Rect& clip) {
    // The cache's loader waits with a new image while rows draw from the cache.
    if (imageCache_ != nullptr) {
        imageCache_->SetHold(true);
    }
    ListWidget::Paint(canvas, clip);
    if (imageCache_ != nullptr) {
        imageCache_->SetHold(false);
    }
    // Only an empty list gets the centred message, worded by whether a query is set.
    if (GetItemCount() != 0) {
        return;
    }
    const std::u16string text = GetLocaleText(queryText_.empty() ? kNoItemsText : kNoMatchesText);
    canvas.SetTransparentText(true);
    canvas.DrawTextColored(channelFont_, Color(0x808080), Color(), Rect{0, 0, GetWidth(), GetHeight()}, text,
                           text_format::kCenter | text_format::kVerticalCenter | text_format::kSingleLine |
                               text_format::kNoPrefix);
}

bool GuideList::OnKeyUp(KeyEvent& event) {
    const bool used = ListWidget::OnKeyUp(event);
    // The base list handles the key first; only then does an activation key that CanAct allows
    // choose the current row.
    if (!CanAct(event) || !IsActivationKey(event)) {
        return used;
    }
    Activate(GetCurrent());
    event.SetHandled();
    return true;
}

bool GuideList::OnChar(KeyEvent& event) {
    const bool used = ListWidget::OnChar(event);
    // The letter D in either case also chooses the current row.
    if (!CanAct(event) || (event.GetCharacter() != u'D' && event.GetCharacter() != u'd')) {
        return used;
    }
    Activate(GetCurrent());
    event.SetHandled();
    return true;
}

bool GuideList::OnPenDown(PointerEvent& event) {
    const Point point = event.GetPoint();
    // The row is hit-tested before the base list handles the pen.
    const int row = CanAct(event) ? HitTest(point.x, point.y) : -1;
    const bool used = ListWidget::OnPenDown(event);
    // The box toggles only when, after the base list's handling, the hit row is the current one.
    if (row >= 0 && GetCurrent() == row && IsOnExpandBox(row, point)) {
        ToggleFolder(row);
    }
    return used;
}

bool GuideList::OnDoubleTap(PointerEvent& event) {
    const bool used = ListWidget::OnDoubleTap(event);
    if (!CanAct(event)) {
        return used;
    }
    // SelectRowAt gives -1 off the rows, and the base list's result is then returned unchanged.
    const int row = SelectRowAt(event);
    if (row < 0) {
        return used;
    }
    const Point point = event.GetPoint();
    // The second tap of a double tap on the box is one more tap on it.
    if (IsOnExpandBox(row, point)) {
        ToggleFolder(row);
    } else {
        Activate(row);
    }
    event.SetHandled();
    return true;
}

Size GuideList::GetRowSize() const {
    // Rows are at least 26 pixels tall, or the folder font's height plus 12 when that is more.
    return Size{GetWidth(), std::max(26, folderFont_.GetHeight() + 12)};
}

ListItem* GuideList::GetItem(int index) {
    return index >= 0 && index < GetItemCount() ? &rows_[size_t(index)] : nullptr;
}

uint32_t GuideList::GetItemFlags(int index) const {
    // Flags are read from and written to the entry's object, so the marks follow the entry rather
    // than the row index.
    return index >= 0 && index < GetItemCount() ? rows_[size_t(index)].GetNode().GetObject().GetFlags() : 0;
}

void GuideList::SetItemFlags(int index, uint32_t flags) {
    if (index >= 0 && index < GetItemCount()) {
        rows_[size_t(index)].GetNode().GetObject().SetFlags(flags);
    }
}

} // namespace quillan
