/*
 * Arranges its views side by side in a horizontal strip, one window width per available view, and
 * shows one at a time by moving the strip's offset, either at once or as a timed slide that Tick
 * advances. Each view entry carries its soft-key label and command, header buttons, badge, title
 * and whether it is searchable and available. The search text, sort order and search box are
 * shared by all views: when a searchable view becomes current its query is brought into line, and
 * the box is shown only over searchable views. A listener, when set, hears of soft-key and view
 * changes. OnCreate must make the fonts before layout, since every header rectangle derives from
 * the header height.
 */
#include "ui/MainFrame.h"

#include "config/Locale.h"
#include "shell/MenuCommands.h"
#include "ui/SystemFonts.h"

#include <algorithm>
#include <cstdlib>

namespace quillan {

namespace {

// Locale labels of the view titles, the soft keys and the search box's "Done".
constexpr unsigned kHomeText = 14;
constexpr unsigned kGuideText = 35;
constexpr unsigned kChannelsText = 36;
constexpr unsigned kRefreshText = 37;
constexpr unsigned kDoneText = 49;
constexpr unsigned kBrowseText = 50;
constexpr unsigned kSearchText = 51;
constexpr unsigned kDetailsText = 52;

} // namespace

MainFrame::MainFrame() {
    SetBackColor(Color(0x303030));
}

// Adds the view hidden at the end of the strip and returns its index, so views must be added in
// strip order.
int MainFrame::AddView(Widget* view, std::u16string label, uint32_t softKeyCommand, uint32_t buttonA,
                       uint32_t buttonB, bool searchable, bool available) {
    // The table grows in steps of an eighth of its size, at least 4 and at most 1024 entries.
    if (views_.size() == views_.capacity()) {
        // Example: an empty table reserves 4 entries; at 64 entries it reserves room for 72.
        views_.reserve(views_.size() + std::max<size_t>(4, std::min<size_t>(views_.size() / 8, 1024)));
    }
    views_.push_back(
        ViewEntry{view, 0, std::move(label), softKeyCommand, buttonA, buttonB, searchable, available, {}});
    if (view != nullptr) {
        view->SetVisible(false);
    }
    UpdateArrows();
    return GetViewCount() - 1;
}

// Adds the five views in strip order, so their indices follow that order. Each soft-key label
// names the step it offers, so the home view's key reads Guide. Only the guide, channel and
// headline views are searchable, and only the first three get titles here.
void MainFrame::AddStandardViews(Widget& home, Widget& guide, Widget& channel, Widget& headline,
                                 Widget& story) {
    AddView(&home, GetLocaleText(kGuideText), kCommandHomeGuide, kCommandRefreshAll, kCommandReverseOrder,
            false, true);
    AddView(&guide, GetLocaleText(kSearchText), kCommandSearch, kCommandSearch, kCommandReverseOrder, true,
            true);
    AddView(&channel, GetLocaleText(kRefreshText), kCommandRefresh, kCommandSearch, kCommandReverseOrder,
            true, true);
    AddView(&headline, GetLocaleText(kDetailsText), kCommandDetails, kCommandSearch, kCommandReverseOrder,
            true, true);
    AddView(&story, GetLocaleText(kBrowseText), kCommandBrowse, kCommandPreviousStory, kCommandNextStory,
            false, true);
    SetViewTitle(kHomeView, GetLocaleText(kHomeText), false);
    SetViewTitle(kGuideView, GetLocaleText(kGuideText), false);
    SetViewTitle(kChannelView, GetLocaleText(kChannelsText), false);
}

// Returns true at once for the current index and false for an index past the end; any index below
// 0 leaves no view shown.
bool MainFrame::ShowView(int index, bool slide) {
    if (index == current_) {
        return true;
    }
    if (index >= GetViewCount()) {
        return false;
    }
    const int old = current_;
    // The soft key is notified with 0, 0 before the change and with 0, 1 once arrival is finished,
    // so listeners see it cleared during the move.
    NotifySoftKey(0, 0);
    NotifyViewChange(index, old);
    current_ = std::max(index, -1);
    if (current_ == -1) {
        UpdateArrows();
        Invalidate(true);
        return true;
    }
    Widget* view = views_[size_t(current_)].view;
    if (view != nullptr) {
        view->SetVisible(true);
    }
    // Only visible views are touched: the arriving view is made active and the others inactive.
    for (int other = 0; other < GetViewCount(); ++other) {
        Widget* widget = views_[size_t(other)].view;
        if (widget != nullptr && widget->IsVisible()) {
            widget->SetActive(other == current_);
        }
    }
    if (searchOpen_ && IsValidIndex(old) &&
        views_[size_t(old)].searchable != views_[size_t(current_)].searchable) {
        // The menus leave or enter the search state along with the view.
        const bool arrivingSearchable = views_[size_t(current_)].searchable;
        NotifyViewChange(arrivingSearchable ? current_ : kSearchMode, arrivingSearchable ? kSearchMode : old);
        NotifySoftKey(0, 1);
    }
    UpdateArrows();
    const int target = GetStripPosition(current_);
    const int width = GetSize().width;
    if (slide && target != offset_ && width > 0) {
        slideStart_ = GetTickCount();
        slideFrom_ = offset_;
        slideDistance_ = target - offset_;
        // The duration counts whole window widths. A distance of 480 in a 240-wide window takes 2
        // * kSlideMilliseconds; a distance under one width comes to 0, and the first Tick finishes
        // the slide.
        slideDuration_ = kSlideMilliseconds * uint32_t(std::abs(slideDistance_) / width);
        sliding_ = true;
        Invalidate(true);
        return true;
    }
    // Without a slide the offset jumps and arrival work happens now; with one, it waits for
    // AdvanceSlide.
    sliding_ = false;
    offset_ = target;
    FinishArrival();
    Invalidate(true);
    return true;
}

bool MainFrame::GoBack(bool slide) {
    // Skips views that are not available; returns false when none lies before the current one.
    for (int index = current_ - 1; index >= 0; --index) {
        if (views_[size_t(index)].available) {
            return ShowView(index, slide);
        }
    }
    return false;
}

bool MainFrame::GoForward(bool slide) {
    for (int index = current_ + 1; index < GetViewCount(); ++index) {
        if (views_[size_t(index)].available) {
            return ShowView(index, slide);
        }
    }
    return false;
}

// The current view's availability cannot change. The offset is recomputed because an unavailable
// view takes no room, which shifts every later view's strip position; a running slide keeps its
// own target.
void MainFrame::SetViewAvailable(int index, bool available) {
    if (!IsValidIndex(index) || index == current_) {
        return;
    }
    views_[size_t(index)].available = available;
    UpdateArrows();
    if (!sliding_ && current_ >= 0) {
        offset_ = GetStripPosition(current_);
    }
    Invalidate(true);
}

bool MainFrame::IsViewAvailable(int index) const {
    return IsValidIndex(index) && views_[size_t(index)].available;
}

void MainFrame::SetViewBadge(int index, uint32_t value, bool redraw) {
    if (!IsValidIndex(index)) {
        return;
    }
    views_[size_t(index)].badge = value;
    if (redraw) {
        Invalidate(true);
    }
}

uint32_t MainFrame::GetViewBadge(int index) const {
    return IsValidIndex(index) ? views_[size_t(index)].badge : 0;
}

Widget* MainFrame::GetView(int index) const {
    return IsValidIndex(index) ? views_[size_t(index)].view : nullptr;
}

void MainFrame::SetViewTitle(int index, std::u16string title, bool redraw) {
    if (!IsValidIndex(index)) {
        return;
    }
    views_[size_t(index)].title = std::move(title);
    // Redraws only when the title belongs to the current view.
    if (redraw && index == current_) {
        Invalidate(true);
    }
}

std::u16string MainFrame::GetViewTitle(int index) const {
    return IsValidIndex(index) ? views_[size_t(index)].title : std::u16string();
}

void MainFrame::SetViewSoftKey(int index, std::u16string label, uint32_t command) {
    if (!IsValidIndex(index)) {
        return;
    }
    views_[size_t(index)].label = std::move(label);
    views_[size_t(index)].softKeyCommand = command;
    // The listener hears of the new label only when the view is current.
    if (index == current_) {
        NotifySoftKey(0, 1);
    }
}

std::u16string MainFrame::GetViewSoftKeyLabel(int index) const {
    return IsValidIndex(index) ? views_[size_t(index)].label : std::u16string();
}

std::u16string MainFrame::GetSoftKeyLabel() const {
    if (!IsValidIndex(current_)) {
        return {};
    }
    // While search is open on a searchable view, the key reads Done and issues the search command
    // instead of the view's own.
    if (searchOpen_ && IsCurrentSearchable()) {
        return GetLocaleText(kDoneText);
    }
    return views_[size_t(current_)].label;
}

uint32_t MainFrame::GetSoftKeyCommand() const {
    if (!IsValidIndex(current_)) {
        return 0;
    }
    if (searchOpen_ && IsCurrentSearchable()) {
        return kCommandSearch;
    }
    return views_[size_t(current_)].softKeyCommand;
}

void MainFrame::SetSearchText(const std::u16string& text) {
    // Compared untrimmed, then stored cut to kSearchTextLimit characters. Only the current view,
    // when searchable, gets the query now; other views receive it through PassQuery on arrival.
    if (text == searchText_) {
        return;
    }
    searchText_ = text.substr(0, kSearchTextLimit);
    if (SearchableView* view = GetSearchable(current_)) {
        view->SetQuery(searchText_, sortDescending_, 0);
    }
}

void MainFrame::SetSortDescending(bool descending) {
    if (descending == sortDescending_) {
        return;
    }
    // As with the text, only the current searchable view is told now; the rest catch up on
    // arrival.
    sortDescending_ = descending;
    if (SearchableView* view = GetSearchable(current_)) {
        view->SetQuery(searchText_, sortDescending_, 0);
    }
    Invalidate(true);
}

void MainFrame::ToggleSearch() {
    if (!searchOpen_) {
        searchOpen_ = true;
        NotifySoftKey(0, 1);
        NotifyViewChange(kSearchMode, current_);
        // Opening places the box even over a view that is not searchable, so it sits right when
        // FinishArrival later shows it over a searchable one.
        if (searchBox_ != nullptr) {
            searchBox_->Move(GetSearchBoxRect());
            if (IsCurrentSearchable()) {
                searchBox_->Show(GetSearchBoxRect());
                Invalidate(true);
            }
        }
        return;
    }
    searchOpen_ = false;
    NotifySoftKey(0, 1);
    NotifyViewChange(current_, kSearchMode);
    if (searchBox_ != nullptr && searchBox_->IsShown()) {
        searchBox_->Hide();
    }
}

void MainFrame::SetRefreshProgress(int value, int maximum) {
    SetProgress(refreshBar_, value, maximum);
}

void MainFrame::SetLoadingProgress(int value, int maximum) {
    SetProgress(loadingBar_, value, maximum);
}

void MainFrame::SetProgress(ProgressBar& bar, int value, int maximum) {
    // A bar without a surface, left so because the window was too narrow at layout, is ignored.
    if (bar.GetHostWindow() == nullptr) {
        return;
    }
    // A maximum of 0 or less, or no room in the header, hides the bar. The values are set without
    // a redraw, and the whole frame is invalidated once at the end.
    const bool show = maximum > 0 && progressFits_;
    if (show) {
        bar.SetMaximum(maximum, false);
        bar.SetValue(value, false);
    }
    if (show != bar.IsVisible()) {
        bar.SetVisible(show);
    } else if (show) {
        bar.Invalidate(false);
    }
    Invalidate(true);
}

Size MainFrame::GetViewSize() const {
    const Size size = GetSize();
    return Size{size.width, size.height - GetHeaderBottom()};
}

// Square buttons of side headerHeight_ - 8, 4 pixels down. Example: header 28 and width 240 put
// Back at 4 to 24, Forward at 22 to 42, A at 195 to 215 and B at 217 to 237.
Rect MainFrame::GetButtonRect(HeaderButton button) const {
    const int side = headerHeight_ - 8;
    const int right = GetSize().width;
    int left = 0;
    switch (button) {
    case HeaderButton::Back:
        left = 4;
        break;
    case HeaderButton::Forward:
        left = side + 2;
        break;
    case HeaderButton::A:
        left = right - 2 * side - 5;
        break;
    case HeaderButton::B:
        left = right - side - 3;
        break;
    }
    return Rect{left, 4, left + side, 4 + side};
}

// Centred between the header's two button pairs. Example: width 240 and header 28 give the
// rectangle {28, 4, 212, 20}.
Rect MainFrame::GetSearchBoxRect() const {
    const int width = GetSize().width - 2 * headerHeight_;
    const int left = (GetSize().width - width) / 2;
    return Rect{left, 4, left + width, 4 + headerHeight_ - 12};
}

// Example: with view 1 unavailable, view 3 sits at two window widths.
int MainFrame::GetStripPosition(int index) const {
    // Views that are not available take no room in the strip.
    int position = 0;
    for (int before = 0; before < index && before < GetViewCount(); ++before) {
        if (views_[size_t(before)].available) {
            position += GetSize().width;
        }
    }
    return position;
}

bool MainFrame::OnCreate(HostWindow*) {
    if (!headerFont_.Create(GetCanvas(), SystemFonts::kFaceName, 10, Font::kBold, false) ||
        !badgeFont_.Create(GetCanvas(), SystemFonts::kFaceName, 7, Font::kBold, false)) {
        return false;
    }
    // At least 28 pixels; the buttons, search box and progress rectangles all derive from it, so
    // the fonts are made before layout.
    headerHeight_ = std::max(28, headerFont_.GetHeight() + 13);
    LayoutProgressBars();
    LayoutPlayer();
    LayoutViews();
    return true;
}

void MainFrame::Resize(int width, int height, bool redraw) {
    Widget::Resize(width, height, false);
    LayoutProgressBars();
    LayoutPlayer();
    LayoutViews();
    // A running slide keeps its stored start and distance; only a still strip snaps to the new
    // width.
    if (!sliding_ && current_ >= 0) {
        offset_ = GetStripPosition(current_);
    }
    if (searchBox_ != nullptr) {
        searchBox_->Move(GetSearchBoxRect());
    }
    if (redraw) {
        Invalidate(true);
    }
}

void MainFrame::LayoutViews() {
    const Size size = GetViewSize();
    for (const ViewEntry& entry : views_) {
        if (entry.view != nullptr && entry.view->GetHostWindow() != nullptr) {
            // A re-made surface has no pixels until the view paints it again.
            entry.view->Resize(size.width, size.height, entry.view->IsVisible());
        }
    }
}

// Spans the gap between the Forward and A buttons. Example: header 28 and width 240 give left 45,
// width 150 and height 19; a window 90 pixels wide or less leaves it empty.
Rect MainFrame::GetProgressRect() const {
    const int side = headerHeight_ - 8;
    const int left = 2 * side + 5;
    return Rect{left, 4, left + GetSize().width - 4 * side - 10, 4 + headerHeight_ - 9};
}

void MainFrame::LayoutProgressBars() {
    // In a narrow window the bars have no room: they are left without a surface and never shown.
    const Rect rect = GetProgressRect();
    progressFits_ = !rect.IsEmpty();
    for (ProgressBar* bar : {&refreshBar_, &loadingBar_}) {
        if (!progressFits_) {
            if (bar->GetHostWindow() != nullptr) {
                bar->SetVisible(false);
            }
            continue;
        }
        if (bar->GetHostWindow() == nullptr) {
            // Bars are created hidden and appear only through SetProgress.
            if (bar->Create(GetHostWindow(), this, rect.GetWidth(), rect.GetHeight())) {
                bar->SetVisible(false);
            }
        } else {
            bar->Resize(rect.GetWidth(), rect.GetHeight(), false);
        }
    }
}

bool MainFrame::Tick() {
    bool moving = false;
    // Each header button's flash fades by kFlashStep per tick down to 0.
    for (uint8_t& flash : buttonFlash_) {
        if (flash != 0) {
            flash = uint8_t(flash > kFlashStep ? flash - kFlashStep : 0);
            moving = true;
        }
    }
    // The player draws its own changes.
    const bool playerMoving = TickPlayer();
    if (sliding_) {
        AdvanceSlide();
        moving = true;
    }
    Widget* view = GetCurrentWidget();
    // Only a visible current view ticks, and it redraws its own changes.
    const bool viewMoving = view != nullptr && view->IsVisible() && view->Tick();
    if (moving) {
        Invalidate(true);
    }
    return moving || viewMoving || playerMoving;
}

void MainFrame::AdvanceSlide() {
    // Unsigned subtraction keeps the elapsed time right across a wrap of the tick counter.
    const uint32_t elapsed = GetTickCount() - slideStart_;
    if (elapsed >= slideDuration_) {
        offset_ = slideFrom_ + slideDistance_;
        sliding_ = false;
        FinishArrival();
        return;
    }
    // Linear in time. Example: a distance of 240 over 200 ms puts the offset 60 past the start at
    // 50 ms.
    offset_ = slideFrom_ + int(double(slideDistance_) * (double(elapsed) / double(slideDuration_)));
}

// Runs once a view is reached, directly or at the end of a slide.
void MainFrame::FinishArrival() {
    if (!IsValidIndex(current_)) {
        return;
    }
    // A view that is not searchable hides the box; a searchable one gets the shared query and,
    // while search is open, the box.
    if (!IsCurrentSearchable()) {
        if (searchBox_ != nullptr && searchBox_->IsShown()) {
            searchBox_->Hide();
        }
    } else {
        PassQuery();
        if (searchOpen_ && searchBox_ != nullptr && !searchBox_->IsShown()) {
            searchBox_->Show(GetSearchBoxRect());
        }
    }
    NotifySoftKey(0, 1);
}

void MainFrame::PassQuery() {
    SearchableView* view = GetSearchable(current_);
    // Sets the query only when it differs, sparing the view a repeated SetQuery on every arrival.
    if (view != nullptr && !view->HasQuery(searchText_, sortDescending_)) {
        view->SetQuery(searchText_, sortDescending_, 0);
    }
}

// The back arrow shows when any available view lies before the current one, the forward arrow when
// one lies after; with no current view both stay off.
void MainFrame::UpdateArrows() {
    backShown_ = false;
    forwardShown_ = false;
    for (int index = 0; index < GetViewCount() && current_ >= 0; ++index) {
        if (!views_[size_t(index)].available) {
            continue;
        }
        backShown_ = backShown_ || index < current_;
        forwardShown_ = forwardShown_ || index > current_;
    }
}

bool MainFrame::IsCurrentSearchable() const {
    return IsValidIndex(current_) && views_[size_t(current_)].searchable;
}

// Null when the view is not marked searchable or its widget is not a SearchableView.
SearchableView* MainFrame::GetSearchable(int index) const {
    if (!IsValidIndex(index) || !views_[size_t(index)].searchable) {
        return nullptr;
    }
    return dynamic_cast<SearchableView*>(views_[size_t(index)].view);
}

Widget* MainFrame::GetCurrentWidget() const {
    return GetView(current_);
}

void MainFrame::NotifySoftKey(uint32_t first, uint32_t second) {
    if (listener_ != nullptr) {
        listener_->OnSoftKeyChange(first, second);
    }
}

void MainFrame::NotifyViewChange(int newIndex, int oldIndex) {
    if (listener_ != nullptr) {
        listener_->OnViewChange(newIndex, oldIndex);
    }
}

} // namespace quillan
