/*
 * Lists a channel's stories in group and story rows, built by a background builder and shown
 * through ListWidget. Every change of channel, container, query, order or group expansion goes
 * through StartBuild. StartBuild empties the rows and submits a job; Tick or HasBackgroundWork
 * later calls ApplyFinishedBuild, which hands the result to SetRows. SetRows installs the rows,
 * counts, flags and items, then selects again through FindRestoredRow. NotifySelection tells the
 * frame and the listener which story is selected, skipping repeats through announced_. The builder
 * is cancelled and waited for before the container or a group's flags change.
 */
#include "ui/HeadlineList.h"

#include "config/Locale.h"
#include "config/Settings.h"
#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"
#include "model/RssNewsObject.h"
#include "text/DateTime.h"
#include "ui/HeadlineListListener.h"
#include "ui/KeyEvent.h"
#include "ui/MainFrame.h"
#include "ui/PointerEvent.h"
#include "ui/SystemFonts.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillan {

namespace {

// Point sizes of the story fonts (s) and the weather fonts (t) for the small, medium and large
// text settings.
constexpr std::array<int, 3> kStoryPoints = {8, 9, 10};
constexpr std::array<int, 3> kLargePoints = {10, 11, 12};
// Locale labels of the empty list.
constexpr unsigned kNoItemsText = 33;
constexpr unsigned kNoMatchesText = 34;
// The width GetRowSize reports; only the height varies.
constexpr int kRowWidth = 200;

bool HasStoryRow(const std::vector<HeadlineRow>& rows) {
    // True when at least one row is a story; an empty vector gives false.
    return std::any_of(rows.begin(), rows.end(), [](const HeadlineRow& row) { return !row.IsGroup(); });
}

} // namespace

HeadlineList::HeadlineList(Settings* settings, MainFrame* frame) : settings_(settings), frame_(frame) {
    if (settings_ != nullptr) {
        // Any nonzero article length index means the detailed form.
        details_ = settings_->GetArticleLengthIndex() != 0;
        query_.orderMode = settings_->GetListSortMode(kSettingsList);
        // The stored size is capped at 2 so it can index the three-entry point tables.
        storedTextSize_ = int(std::min<uint32_t>(settings_->GetFontSize(kSettingsList), 2));
    }
}

HeadlineList::~HeadlineList() {
    // Stops the builder so no build is left running once the list is gone.
    builder_.Stop();
}

Timestamp HeadlineList::Now() const {
    // An injected clock takes precedence over the system time.
    return clock_ ? clock_() : GetNow();
}

void HeadlineList::SetChannel(RssChannelObject* channel, HeadlineTree* container) {
    // The running job was given the old container and item states, so it must finish before they
    // are replaced.
    builder_.CancelAndWait();
    channel_ = channel;
    // A null channel forces a null container, which sends StartBuild down its empty path.
    container_ = channel == nullptr ? nullptr : container;
    const bool weather = channel_ != nullptr && isWeatherLink_ && isWeatherLink_(channel_->GetLink());
    // The Story view may hold a story of the container that goes now.
    announcedOnce_ = false;
    // Restyling happens only when the weather state flips, since GetRowSize picks its height by
    // it.
    if (weather != query_.weatherChannel) {
        query_.weatherChannel = weather;
        Restyle();
    }
    StartBuild(Restore{});
}

void HeadlineList::ReloadKeepingSelection(HeadlineTree* container) {
    Restore restore = RememberSelection();
    // The old story's address means nothing in the new container; its identity finds it.
    restore.storyObject = nullptr;
    builder_.CancelAndWait();
    container_ = channel_ == nullptr ? nullptr : container;
    announcedOnce_ = false;
    StartBuild(restore);
}

void HeadlineList::ReleaseContainer() {
    ReloadKeepingSelection(nullptr);
}

void HeadlineList::SetQuery(const std::u16string& text, bool descending, uint32_t ageLimit) {
    // Unchanged text, direction and age limit need no rebuild.
    if (HasQuery(text, descending) && ageLimit == query_.ageLimit) {
        return;
    }
    query_.searchText = text;
    query_.descending = descending;
    query_.ageLimit = ageLimit;
    StartBuild(Restore{});
}

bool HeadlineList::HasQuery(const std::u16string& text, bool descending) const {
    return query_.searchText == text && query_.descending == descending;
}

void HeadlineList::SetOrderMode(uint32_t mode) {
    if (mode == query_.orderMode) {
        return;
    }
    query_.orderMode = mode;
    if (settings_ != nullptr) {
        settings_->SetListSortMode(kSettingsList, mode);
    }
    StartBuild(Restore{});
}

bool HeadlineList::CanOrderByRank() const {
    // Rank order needs a ranked container and a channel that is not a weather channel.
    return container_ != nullptr && container_->IsRanked() && !query_.weatherChannel;
}

void HeadlineList::SetDetails(bool details) {
    if (details == details_) {
        return;
    }
    details_ = details;
    if (settings_ != nullptr) {
        settings_->SetArticleLengthIndex(details ? 1 : 0);
    }
    const int current = GetCurrent();
    Restyle();
    if (current >= 0) {
        EnsureVisible(current, false);
    }
    // Only turning details on animates, and only with a current row on a ready list.
    detailsAnimating_ = details_ && current >= 0 && IsReady();
    detailsStart_ = GetTickCount();
    Invalidate(true);
}

void HeadlineList::Restyle() {
    // The generation is bumped even before the list is ready.
    ++styleGeneration_;
    if (!IsReady()) {
        return;
    }
    // The row height follows the form and the kind of channel: the row cache is made again for it.
    const int top = GetTop();
    ListWidget::OnCreate(GetHostWindow());
    if (top >= 0) {
        SetTop(top);
    }
}

bool HeadlineList::HandleCommand(uint32_t command) {
    switch (command) {
    case kDetailsCommand:
        SetDetails(!details_);
        return true;
    case kToggleReadCommand:
        if (const RssNewsObject* story = GetSelectedStory(); story != nullptr) {
            SetRowRead(GetCurrent(), !IsStoryRead(*story));
        }
        return true;
    case kNextStoryCommand:
        SelectNext();
        return true;
    case kPreviousStoryCommand:
        SelectPrevious();
        return true;
    case kOrderByRankCommand:
        SetOrderMode(1);
        return true;
    case kOrderByDateCommand:
        SetOrderMode(0);
        return true;
    default:
        return false;
    }
}

bool HeadlineList::SelectNext() {
    // The search starts just past the current row, or at 0 when nothing is current. It skips group
    // rows, and the row it lands on is marked read.
    for (int index = std::max(GetCurrent() + 1, 0); index < GetItemCount(); ++index) {
        if (!rows_[size_t(index)].IsGroup()) {
            SetCurrent(index);
            SetRowRead(index, true);
            return true;
        }
    }
    return false;
}

bool HeadlineList::SelectPrevious() {
    // The min guards a current index past the end. A current of -1 gives a start of -2, so nothing
    // is found and false is returned.
    for (int index = std::min(GetCurrent(), GetItemCount()) - 1; index >= 0; --index) {
        if (!rows_[size_t(index)].IsGroup()) {
            SetCurrent(index);
            SetRowRead(index, true);
            return true;
        }
    }
    return false;
}

bool HeadlineList::ActivateCurrent() {
    const int current = GetCurrent();
    const HeadlineRow row = GetRow(current);
    // An index out of range yields an empty row, whose group is null.
    if (row.group == nullptr) {
        return false;
    }
    if (row.IsGroup()) {
        ToggleGroup(current);
        return true;
    }
    // The story is marked read before the Story view is shown and the listener is told.
    SetRowRead(current, true);
    if (frame_ != nullptr) {
        frame_->ShowView(MainFrame::kStoryView, true);
    }
    if (listener_ != nullptr) {
        listener_->OnOpenStory(*row.story);
    }
    return true;
}

void HeadlineList::ToggleGroup(int index) {
    const HeadlineRow row = GetRow(index);
    if (row.group == nullptr || !row.IsGroup()) {
        return;
    }
    const Restore restore = RememberSelection();
    // The worker reads the groups' flags: it must have left the tree before one changes.
    builder_.CancelAndWait();
    // Only the expanded bit is flipped here; the rebuild lays the rows out again.
    row.group->GetFlags() ^= HeadlineTree::kGroupExpanded;
    StartBuild(restore);
}

void HeadlineList::SetRowRead(int index, bool read) {
    const RssNewsObject* story = GetStory(index);
    // Returning early when the story is already in the wanted state avoids a pointless listener
    // call.
    if (story == nullptr || channel_ == nullptr || listener_ == nullptr || story->GetItemIndex() < 0 ||
        IsStoryRead(*story) == read) {
        return;
    }
    listener_->SetStoryRead(*channel_, uint32_t(story->GetItemIndex()), read);
    // The read marks are read again after the listener has acted; if the change did not take, the
    // group count is left alone.
    if (IsStoryRead(*story) != read) {
        return;
    }
    // The group row above counts the story in or out at once; the next build counts afresh.
    for (int row = index - 1; row >= 0; --row) {
        if (rows_[size_t(row)].IsGroup()) {
            uint32_t& count = unreadCounts_[size_t(row)];
            // Marking read saturates at 0; marking unread adds 1 to the nearest group row above.
            count = read ? (count > 0 ? count - 1 : 0) : count + 1;
            break;
        }
    }
    Invalidate(true);
}

HeadlineList::Restore HeadlineList::RememberSelection() const {
    if (rows_.empty()) {
        // A build is under way: what it is to select still holds.
        return restore_;
    }
    Restore restore;
    const int current = GetCurrent();
    // With nothing current, -1 is stored as 0 and the offset as 0.
    restore.current = std::max(current, 0);
    // The offset is the current row's distance from the top, so SetRows can place it at the same
    // height on screen.
    restore.offset = current >= 0 && GetTop() >= 0 ? current - GetTop() : 0;
    const HeadlineRow row = GetRow(current);
    if (row.group != nullptr) {
        restore.groupCode = row.group->GetCode();
    }
    if (row.story != nullptr) {
        // Link and name give an identity that can still match after the story objects are rebuilt.
        restore.story = MakeStoryIdentity(row.story->GetLink(), row.story->GetName());
        restore.storyObject = row.story;
    }
    return restore;
}

void HeadlineList::StartBuild(Restore restore) {
    // All row state is emptied together, so the list shows nothing while the job runs; restore_
    // keeps what SetRows is to select.
    Clear();
    rows_.clear();
    unreadCounts_.clear();
    rowFlags_.clear();
    items_.clear();
    restore_ = restore;
    if (container_ == nullptr || channel_ == nullptr) {
        builder_.CancelAndWait();
        NotifySelection();
        Invalidate(true);
        return;
    }
    // The job carries the container, the channel's read marks, the query and the current time.
    HeadlineBuildJob job{container_, channel_->GetItemStates(), query_, Now()};
    builder_.Submit(std::move(job));
    // After a change of container the Story view must not keep the old container's story while
    // the rows are built; otherwise the selection is told of once the rows are in.
    NotifySelection();
    Invalidate(true);
}

bool HeadlineList::ApplyFinishedBuild() {
    // TakeResult has no value while no build has finished.
    std::optional<HeadlineBuildResult> result = builder_.TakeResult();
    if (!result.has_value()) {
        return false;
    }
    SetRows(std::move(*result));
    return true;
}

bool HeadlineList::HasBackgroundWork() {
    // A finished result is applied first, so it no longer counts as outstanding work.
    ApplyFinishedBuild();
    return builder_.HasWork();
}

void HeadlineList::SetBuildObserver(HeadlineListBuilder::BuildObserver observer) {
    builder_.SetBuildObserver(std::move(observer));
}

void HeadlineList::SetRows(HeadlineBuildResult result) {
    Clear();
    rows_ = std::move(result.rows);
    unreadCounts_ = std::move(result.unreadCounts);
    // A search that no story passes leaves nothing to show but the group rows: the list reads
    // "No matches!" instead.
    if (!query_.searchText.empty() && !HasStoryRow(rows_)) {
        rows_.clear();
        unreadCounts_.clear();
    }
    // Every row starts with no item flags, and each item refers back to this list by its index.
    rowFlags_.assign(rows_.size(), 0);
    items_.clear();
    items_.reserve(rows_.size());
    for (int index = 0; index < int(rows_.size()); ++index) {
        items_.emplace_back(*this, index);
    }
    if (rows_.empty()) {
        NotifySelection();
        Invalidate(true);
        return;
    }
    const int current = FindRestoredRow(restore_);
    // The offset is capped to the visible rows. An offset of 12 with 10 visible rows becomes 9, so
    // a current row of 30 puts the top at 21.
    const int offset = std::clamp(restore_.offset, 0, std::max(GetVisibleRowCount() - 1, 0));
    SetTop(std::max(current - offset, 0));
    SetCurrent(current);
    NotifySelection();
    Invalidate(true);
}

// Tries the same story object first, then a story with the same identity, then a group with the
// same code, then the old index clamped to the rows. SetRows calls it only when rows exist.
int HeadlineList::FindRestoredRow(const Restore& restore) const {
    const int count = int(rows_.size());
    if (restore.storyObject != nullptr) {
        for (int index = 0; index < count; ++index) {
            if (rows_[size_t(index)].story == restore.storyObject) {
                return index;
            }
        }
    }
    if (restore.story != kNoStoryIdentity) {
        for (int index = 0; index < count; ++index) {
            const RssNewsObject* story = rows_[size_t(index)].story;
            if (story != nullptr && MakeStoryIdentity(story->GetLink(), story->GetName()) == restore.story) {
                return index;
            }
        }
    }
    // A group code of 0 means no group was remembered.
    if (restore.groupCode != 0) {
        for (int index = 0; index < count; ++index) {
            const HeadlineRow& row = rows_[size_t(index)];
            if (row.IsGroup() && row.group->GetCode() == restore.groupCode) {
                return index;
            }
        }
    }
    return std::clamp(restore.current, 0, count - 1);
}

void HeadlineList::SetCurrent(int index) {
    const int before = GetCurrent();
    ListWidget::SetCurrent(index);
    if (GetCurrent() != before) {
        // selectionTime_ records when the selection last moved.
        selectionTime_ = GetTickCount();
        // A row that opens into its detailed form stops opening when the selection leaves it.
        detailsAnimating_ = false;
        NotifySelection();
    }
}

void HeadlineList::NotifySelection() {
    // While the rows are being built there is no selection to tell of yet.
    if (rows_.empty() && announcedOnce_ && builder_.HasWork()) {
        return;
    }
    RssNewsObject* story = GetSelectedStory();
    // The same story is never announced twice in a row.
    if (announcedOnce_ && story == announced_) {
        return;
    }
    announced_ = story;
    announcedOnce_ = true;
    if (frame_ != nullptr) {
        frame_->SetViewAvailable(MainFrame::kStoryView, story != nullptr);
    }
    if (listener_ != nullptr) {
        listener_->OnStorySelected(story);
    }
}

HeadlineRow HeadlineList::GetRow(int index) const {
    return index >= 0 && index < int(rows_.size()) ? rows_[size_t(index)] : HeadlineRow{};
}

uint32_t HeadlineList::GetGroupUnread(int index) const {
    return index >= 0 && index < int(unreadCounts_.size()) ? unreadCounts_[size_t(index)] : 0;
}

bool HeadlineList::IsStoryRead(const RssNewsObject& story) const {
    if (channel_ == nullptr || story.GetItemIndex() < 0) {
        return false;
    }
    const BitArray& marks = channel_->GetItemStates();
    const uint32_t index = uint32_t(story.GetItemIndex());
    // An index beyond the read marks counts as unread.
    return index < marks.GetBitCount() && marks.TestBit(index);
}

bool HeadlineList::IsAnimatingDetails() const {
    // The animation ends once kDetailsAnimationMilliseconds have passed since SetDetails.
    return detailsAnimating_ && GetTickCount() - detailsStart_ < kDetailsAnimationMilliseconds;
}

int HeadlineList::GetDetailsReveal(int index) const {
    if (index != GetCurrent() || !IsAnimatingDetails()) {
        return kRevealSteps;
    }
    // Steps grow linearly with time: with 10 steps over 200 ms, 50 ms in gives 50 * 10 / 200 = 2.
    return int((GetTickCount() - detailsStart_) * kRevealSteps / kDetailsAnimationMilliseconds);
}

std::u16string HeadlineList::GetEmptyText() const {
    // The empty text appears only with both channel and container set, no rows, and nothing busy
    // or building.
    if (channel_ == nullptr || container_ == nullptr || !rows_.empty() || IsBusy() || builder_.HasWork()) {
        return {};
    }
    const bool searching = listener_ != nullptr && listener_->IsSearchOpen();
    // An open search shows the no-matches text; otherwise the no-items text.
    return GetLocaleText(searching ? kNoMatchesText : kNoItemsText);
}

bool HeadlineList::Create(HostWindow* window, Widget* parent, int width, int height) {
    if (!ListWidget::Create(window, parent, width, height)) {
        return false;
    }
    // The stored size is applied only when it differs from the widget's.
    return storedTextSize_ == GetTextSize() || ListWidget::SetTextSize(storedTextSize_, true);
}

bool HeadlineList::SetTextSize(int value, bool redraw) {
    if (!ListWidget::SetTextSize(value, redraw)) {
        return false;
    }
    // The size is stored and saved only when the base accepted it.
    storedTextSize_ = value;
    if (settings_ != nullptr) {
        settings_->SetFontSize(kSettingsList, uint32_t(value));
    }
    return true;
}

void HeadlineList::Paint(Canvas& canvas, const Rect& clip) {
    ListWidget::Paint(canvas, clip);
    // The empty text is painted only over an empty list.
    if (!rows_.empty()) {
        return;
    }
    const std::u16string text = GetEmptyText();
    if (!text.empty()) {
        canvas.SetTransparentText(true);
        canvas.DrawTextColored(groupFont_, Color(0xFFFFFF), Color(), Rect{0, 0, GetWidth(), GetHeight()},
                               text,
                               text_format::kCenter | text_format::kVerticalCenter |
                                   text_format::kSingleLine | text_format::kNoPrefix);
    }
}

bool HeadlineList::Tick() {
    const bool applied = ApplyFinishedBuild();
    bool animating = false;
    if (detailsAnimating_) {
        animating = IsAnimatingDetails();
        // The flag clears once time runs out, still invalidating for that last frame.
        detailsAnimating_ = animating;
        Invalidate(true);
    }
    // True while anything needs another tick.
    return ListWidget::Tick() || applied || animating;
}

bool HeadlineList::OnActivate(Activation) {
    ActivateCurrent();
    return true;
}

bool HeadlineList::OnCreate(HostWindow* window) {
    // The text size is clamped to 0..2 to index the point tables.
    const size_t size = size_t(std::clamp(GetTextSize(), 0, 2));
    const int story = kStoryPoints[size];
    const int large = kLargePoints[size];
    const char* face = SystemFonts::kFaceName;
    ++styleGeneration_;
    // Six fonts are made; any failure returns false before the base OnCreate runs.
    if (!unreadFont_.Create(GetCanvas(), face, story, Font::kBold, false) ||
        !readFont_.Create(GetCanvas(), face, story, Font::kNormal, false) ||
        !summaryFont_.Create(GetCanvas(), face, story - 1, Font::kNormal, false) ||
        !groupFont_.Create(GetCanvas(), face, story, Font::kBold, false) ||
        !largeFont_.Create(GetCanvas(), face, large, Font::kBold, false) ||
        !largeMinusFont_.Create(GetCanvas(), face, large - 2, Font::kBold, false)) {
        return false;
    }
    return ListWidget::OnCreate(window);
}

Size HeadlineList::GetRowSize() const {
    int height = 0;
    if (query_.weatherChannel) {
        height = details_ ? 46 + summaryFont_.GetHeight() : 42;
        // The mask clears bit 1: 46 plus a summary height of 13 gives 59, which becomes 57;
        // without details 42 becomes 40. The height is never below 40.
        height = std::max(height & ~2, 40);
    } else {
        // An unread font height of 13 without details gives 13 + 11 + 2 = 26, masked to 24 and
        // never below 21.
        height = unreadFont_.GetHeight() + (details_ ? summaryFont_.GetHeight() + 13 : 11) + 2;
        height = std::max(height & ~2, 21);
    }
    return Size{kRowWidth, height};
}

ListItem* HeadlineList::GetItem(int index) {
    // An out-of-range index has no item.
    return index >= 0 && index < int(items_.size()) ? &items_[size_t(index)] : nullptr;
}

uint32_t HeadlineList::GetItemFlags(int index) const {
    return index >= 0 && index < int(rowFlags_.size()) ? rowFlags_[size_t(index)] : 0;
}

void HeadlineList::SetItemFlags(int index, uint32_t flags) {
    // Flags for an out-of-range index are dropped.
    if (index >= 0 && index < int(rowFlags_.size())) {
        rowFlags_[size_t(index)] = flags;
    }
}

} // namespace quillan
