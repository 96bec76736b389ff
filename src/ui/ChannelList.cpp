/*
 * Lists the channels below one category folder as rows of tree nodes, which builder_ makes from
 * the folder's gathered entries and the current query. A change of folder, query or display mode
 * empties the rows and submits a new build. The channel to select again waits in keepSelected_
 * until Tick or HasBackgroundWork takes the finished rows through ApplyFinishedBuild. Commands and
 * activation go to the host, which refreshes, unsubscribes or marks channels read. OnCreate makes
 * the fonts for the text-size setting, and the row height follows from those fonts and the display
 * mode.
 */
#include "ui/ChannelList.h"

#include "config/Locale.h"
#include "model/RssChannelObject.h"
#include "model/RssTreeNode.h"
#include "ui/ChannelListHost.h"
#include "ui/ImageCache.h"
#include "ui/SystemFonts.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillan {

namespace {

// Title and detail point sizes for the small, medium and large text settings.
constexpr std::array<int, 3> kTitlePoints = {8, 9, 11};
constexpr std::array<int, 3> kDetailPoints = {7, 8, 9};
// Locale labels of the empty list.
constexpr unsigned kNoItemsText = 33;
constexpr unsigned kNoMatchesText = 34;
// A row is at least as tall as a favicon with its margins.
constexpr int kMinimumRowHeight = ChannelRow::kIconSize + 2 * ChannelRow::kMargin;

} // namespace

// Host and image cache may be null; each use below checks for that.
ChannelList::ChannelList(ChannelListHost* host, ImageCache* images) : host_(host), images_(images) {}

ChannelList::~ChannelList() {
    // Stops the builder while the rest of the list is still intact.
    builder_.Stop();
}

void ChannelList::ShowCategory(RssTreeNode* folder) {
    // A new folder keeps no selection, so SetRows makes the first row current.
    folder_ = folder;
    StartBuild(nullptr);
}

void ChannelList::Rebuild() {
    StartBuild(GetSelectionToKeep());
}

// The third argument is ignored, and an unchanged query starts no build.
void ChannelList::SetQuery(const std::u16string& text, bool descending, uint32_t) {
    if (HasQuery(text, descending)) {
        return;
    }
    query_.text = text;
    query_.descending = descending;
    StartBuild(GetSelectionToKeep());
}

bool ChannelList::HasQuery(const std::u16string& text, bool descending) const {
    return query_.text == text && query_.descending == descending;
}

void ChannelList::SetDisplayMode(ChannelDisplayMode mode) {
    if (mode == query_.mode) {
        return;
    }
    query_.mode = mode;
    // Read before StartBuild, which empties the rows the selection comes from.
    RssTreeNode* selected = GetSelectionToKeep();
    Restyle();
    StartBuild(selected);
}

// Only these three modes draw a second line; GetRowSize adds its height.
bool ChannelList::HasDetailLine() const {
    return query_.mode == ChannelDisplayMode::kTitlesAndDescriptions ||
           query_.mode == ChannelDisplayMode::kLastUpdate || query_.mode == ChannelDisplayMode::kMostRead;
}

void ChannelList::Restyle() {
    ++styleGeneration_;
    if (!IsReady()) {
        return;
    }
    // The row height follows the mode: the row cache is made again for it.
    ListWidget::OnCreate(GetHostWindow());
}

RssTreeNode* ChannelList::GetSelectionToKeep() const {
    // While a build runs there are no rows: the channel it is to select again is kept.
    return rows_.empty() ? keepSelected_ : GetSelectedNode();
}

void ChannelList::StartBuild(RssTreeNode* keepSelected) {
    // The rows are emptied at once, so the list shows nothing until the build is applied, and
    // GetSelectionToKeep reads keepSelected_ meanwhile.
    SetRows({}, nullptr);
    keepSelected_ = keepSelected;
    if (folder_ == nullptr) {
        // Without a folder there is nothing to build: any pending build is cancelled and the list
        // is not busy.
        builder_.Cancel();
        SetBusy(false, true);
        return;
    }
    // The list is busy only when the builder accepted the submission.
    const bool started = builder_.Submit(GatherChannelEntries(*folder_), query_);
    SetBusy(started, true);
}

void ChannelList::SetRows(std::vector<RssTreeNode*> rows, RssTreeNode* keepSelected) {
    Clear();
    rows_ = std::move(rows);
    // items_ holds one list item per row index and is rebuilt with the rows.
    items_.clear();
    for (int index = 0; index < int(rows_.size()); ++index) {
        items_.emplace_back(*this, index);
    }
    if (rows_.empty()) {
        Invalidate(true);
        return;
    }
    const auto kept = std::find(rows_.begin(), rows_.end(), keepSelected);
    // A kept node that is not among the rows, null included, makes row 0 current.
    const int current = kept == rows_.end() ? 0 : int(kept - rows_.begin());
    // Puts the current row on the last visible line once it lies past the first page: with 10
    // visible rows and current 14, the top becomes 5.
    SetTop(std::max(0, current - GetVisibleRowCount() + 1));
    SetCurrent(current);
    Invalidate(true);
}

bool ChannelList::ApplyFinishedBuild() {
    std::optional<std::vector<RssTreeNode*>> rows = builder_.TakeRows();
    // An empty optional means no finished build is waiting.
    if (!rows.has_value()) {
        return false;
    }
    // A channel switched off while the build ran stays out.
    std::erase_if(*rows, [](const RssTreeNode* node) {
        const RssChannelObject* channel = node->AsChannel();
        return channel == nullptr || !channel->HasFlag(ObjectFlags::kSwitchedOn);
    });
    // keepSelected_ is used up here, so an empty result keeps nothing for the next build.
    SetRows(std::move(*rows), std::exchange(keepSelected_, nullptr));
    return true;
}

bool ChannelList::HasBackgroundWork() {
    // Any finished build is applied first, so the answer covers only work still pending.
    ApplyFinishedBuild();
    return builder_.HasWork();
}

void ChannelList::SetBuildObserver(ChannelListBuilder::BuildObserver observer) {
    builder_.SetBuildObserver(std::move(observer));
}

void ChannelList::RefreshStates(bool redraw) {
    if (redraw) {
        Invalidate(true);
    }
}

bool ChannelList::HandleCommand(uint32_t command) {
    // Mode commands map by position: kModeCommands[i] selects display mode i.
    for (int mode = 0; mode < kChannelDisplayModeCount; ++mode) {
        if (command == kModeCommands[mode]) {
            SetDisplayMode(ChannelDisplayMode(mode));
            return true;
        }
    }
    switch (command) {
    case kRefreshSelectedCommand:
        RefreshSelected();
        return true;
    case kRefreshListCommand:
        RefreshListed();
        return true;
    case kUnsubscribeCommand:
        UnsubscribeSelected();
        return true;
    case kMarkAllReadCommand:
        MarkSelectedRead();
        return true;
    default:
        return false;
    }
}

void ChannelList::RefreshSelected() {
    RssTreeNode* node = GetSelectedNode();
    if (node != nullptr && host_ != nullptr) {
        host_->RefreshNode(*node);
        Invalidate(true);
    }
}

void ChannelList::RefreshListed() {
    const std::vector<RssChannelObject*> channels = GetListedChannels();
    if (!channels.empty() && host_ != nullptr) {
        host_->RefreshChannels(channels);
        Invalidate(true);
    }
}

void ChannelList::UnsubscribeSelected() {
    RssChannelObject* channel = GetSelectedChannel();
    if (channel == nullptr || host_ == nullptr) {
        return;
    }
    // Index and top are taken before the host call, because the host may rebuild the list during
    // it.
    const int index = GetCurrent();
    const int top = GetTop();
    host_->Unsubscribe(*channel);
    std::vector<RssTreeNode*> rows = rows_;
    if (index < 0 || size_t(index) >= rows.size() || rows[size_t(index)] != channel->GetTreeNode()) {
        // The host rebuilt the list meanwhile: the new rows leave the channel out already.
        return;
    }
    rows.erase(rows.begin() + index);
    // Selects the row that moved into the removed index, or the new last row: removing index 4 of
    // 5 selects index 3.
    RssTreeNode* next = rows.empty() ? nullptr : rows[size_t(std::min(index, int(rows.size()) - 1))];
    SetRows(std::move(rows), next);
    if (rows_.empty()) {
        // With the last channel gone, the host leaves the channel view.
        host_->LeaveChannelView();
        return;
    }
    // The rows below close up under an unmoved top.
    SetTop(std::min(top, GetItemCount() - 1));
    EnsureVisible(GetCurrent(), true);
}

void ChannelList::MarkSelectedRead() {
    RssChannelObject* channel = GetSelectedChannel();
    if (channel != nullptr && host_ != nullptr) {
        host_->MarkAllRead(*channel);
        Invalidate(true);
    }
}

void ChannelList::ActivateCurrent() {
    const RssChannelObject* channel = GetSelectedChannel();
    // A channel that is being fetched or is queued ignores activation.
    if (channel == nullptr || host_ == nullptr ||
        channel->HasFlag(ObjectFlags::kFetching | ObjectFlags::kQueued)) {
        return;
    }
    // A channel whose count is unknown is refreshed instead of showing its headlines.
    if (channel->HasFlag(ObjectFlags::kNotCounted)) {
        host_->PostCommand(kRefreshSelectedCommand);
    } else {
        host_->ShowHeadlines();
    }
}

std::vector<RssChannelObject*> ChannelList::GetListedChannels() const {
    std::vector<RssChannelObject*> channels;
    channels.reserve(rows_.size());
    for (RssTreeNode* node : rows_) {
        // Rows that are not channels are skipped.
        if (RssChannelObject* channel = node->AsChannel(); channel != nullptr) {
            channels.push_back(channel);
        }
    }
    return channels;
}

RssTreeNode* ChannelList::GetNode(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[size_t(index)] : nullptr;
}

RssChannelObject* ChannelList::GetSelectedChannel() const {
    RssTreeNode* node = GetSelectedNode();
    return node == nullptr ? nullptr : node->AsChannel();
}

std::u16string ChannelList::GetEmptyText() const {
    // No message while there is no folder or a build runs, so it does not show before the rows
    // arrive.
    if (folder_ == nullptr || IsBusy()) {
        return {};
    }
    const bool searching = host_ != nullptr && host_->IsSearchOpen();
    // With the search open the empty list reads as no matches.
    return GetLocaleText(searching ? kNoMatchesText : kNoItemsText);
}

void ChannelList::Paint(Canvas& canvas, const Rect& clip) {
    // Favicons are read under the cache's hold, so that the loader does not add one meanwhile.
    if (images_ != nullptr) {
        images_->SetHold(true);
    }
    ListWidget::Paint(canvas, clip);
    if (images_ != nullptr) {
        images_->SetHold(false);
    }
    if (rows_.empty()) {
        const std::u16string text = GetEmptyText();
        if (!text.empty()) {
            canvas.SetTransparentText(true);
            // The message is white, over the whole widget, in the title font, and leaves the
            // background as it is.
            canvas.DrawTextColored(titleFont_, Color(0xFFFFFF), Color(), Rect{0, 0, GetWidth(), GetHeight()},
                                   text,
                                   text_format::kCenter | text_format::kVerticalCenter |
                                       text_format::kSingleLine | text_format::kNoPrefix);
        }
    }
}

bool ChannelList::Tick() {
    // A finished build is applied before the busy state is judged.
    const bool applied = ApplyFinishedBuild();
    if (IsBusy()) {
        // Once the builder has no work left, the list stops being busy and reports whether rows
        // arrived.
        if (!builder_.HasWork()) {
            SetBusy(false, true);
            return applied;
        }
        // It repaints on each tick while the work goes on.
        Invalidate(true);
        return false;
    }
    // A change in the favicon cache repaints the rows.
    if (images_ != nullptr && images_->IsChanged()) {
        images_->ClearChanged();
        Invalidate(true);
    }
    // Reports true when the base tick does or a build was applied.
    return ListWidget::Tick() || applied;
}

bool ChannelList::OnActivate(Activation) {
    ActivateCurrent();
    return true;
}

bool ChannelList::OnCreate(HostWindow* window) {
    // The text size is clamped to 0..2 to index the point tables, so a setting of 5 uses the large
    // sizes.
    const size_t size = size_t(std::clamp(GetTextSize(), 0, 2));
    ++styleGeneration_;
    // If any of the four fonts fails, creation fails before the list widget is made.
    if (!titleFont_.Create(GetCanvas(), SystemFonts::kFaceName, kTitlePoints[size], Font::kNormal, false) ||
        !unreadFont_.Create(GetCanvas(), SystemFonts::kFaceName, kTitlePoints[size], Font::kBold, false) ||
        !detailFont_.Create(GetCanvas(), SystemFonts::kFaceName, kDetailPoints[size], Font::kNormal, false) ||
        !countFont_.Create(GetCanvas(), SystemFonts::kFaceName, kDetailPoints[size], Font::kBold, false)) {
        return false;
    }
    return ListWidget::OnCreate(window);
}

Size ChannelList::GetRowSize() const {
    // The bold unread font's height plus 4, with a margin above and below, and then raised to
    // kMinimumRowHeight.
    int height = unreadFont_.GetHeight() + 4 + 2 * ChannelRow::kMargin;
    if (HasDetailLine()) {
        height += detailFont_.GetHeight() + 4;
    }
    return Size{GetWidth(), std::max(height, kMinimumRowHeight)};
}

ListItem* ChannelList::GetItem(int index) {
    return index >= 0 && index < int(items_.size()) ? &items_[size_t(index)] : nullptr;
}

uint32_t ChannelList::GetItemFlags(int index) const {
    const RssTreeNode* node = GetNode(index);
    // The flags come from the node's object, and an index outside the rows gives 0.
    return node == nullptr ? 0 : node->GetObject().GetFlags();
}

void ChannelList::SetItemFlags(int index, uint32_t flags) {
    RssTreeNode* node = GetNode(index);
    if (node == nullptr) {
        return;
    }
    // Only the list's two view marks are the list's to change.
    constexpr uint32_t kMarks = kSelectedFlag | kTopFlag;
    const uint32_t old = node->GetObject().GetFlags();
    // Every bit outside the two marks keeps its old value; only the marks come from flags.
    node->GetObject().SetFlags((old & ~kMarks) | (flags & kMarks));
}

} // namespace quillan
