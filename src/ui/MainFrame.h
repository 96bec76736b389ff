#pragma once

#include "ui/Font.h"
#include "ui/MainFrameListener.h"
#include "ui/PlayerBar.h"
#include "ui/ProgressBar.h"
#include "ui/SearchBox.h"
#include "ui/SearchableView.h"
#include "ui/SeekBar.h"
#include "ui/Widget.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillan {

// The top widget of the main window: a header strip with the current view's title, arrows and
// buttons above a strip of full-width views that slides from one view to the next. Back and Forward
// are the neighbours in the chain of views, skipping those that are not available.
class MainFrame : public Widget {
public:
    // The views in the order of the chain.
    enum ViewIndex : int {
        kHomeView = 0,
        kGuideView = 1,
        kChannelView = 2,
        kHeadlineView = 3,
        kStoryView = 4
    };
    // The header's buttons, in the order a pen down tests them.
    enum class HeaderButton { Back, Forward, A, B };

    // Stands for the search state in the view-change notification.
    static constexpr int kSearchMode = 100;
    // A slide takes this long for every view width it crosses.
    static constexpr uint32_t kSlideMilliseconds = 300;
    static constexpr int kSearchTextLimit = 63;
    // A fired button is drawn highlighted from this value down to 0, lowered by the step a tick.
    static constexpr uint8_t kFlashStart = 16;
    static constexpr uint8_t kFlashStep = 4;
    // The player strip below the header, while shown.
    static constexpr int kPlayerStripHeight = 12;
    // While a podcast plays, the header turns between the view's title and the player's display
    // after this long.
    static constexpr uint32_t kPlayerAlternationMilliseconds = 5000;

    MainFrame();

    // Who hears of soft-key and view changes and of header commands (not owned; may be null).
    void SetListener(MainFrameListener* listener) { listener_ = listener; }
    // The edit control the search text is typed into (not owned; may be null).
    void SetSearchBox(SearchBox* searchBox) { searchBox_ = searchBox; }

    // Appends a view entry and hides the view; returns its index. A searchable view must also be a
    // SearchableView. Button commands of 0 mean no button.
    int AddView(Widget* view, std::u16string label, uint32_t softKeyCommand, uint32_t buttonA,
                uint32_t buttonB, bool searchable, bool available);
    // Registers the five views of the chain with their soft keys, header buttons and titles.
    void AddStandardViews(Widget& home, Widget& guide, Widget& channel, Widget& headline, Widget& story);
    // Makes the view current, sliding the strip to it when asked. False for an index beyond the table;
    // the same index succeeds and does nothing; -1 leaves no view current.
    bool ShowView(int index, bool slide);
    // Moves to the nearest available view before (after) the current one; false when there is none.
    bool GoBack(bool slide);
    bool GoForward(bool slide);
    // Ignored for the current view and for indices out of range.
    void SetViewAvailable(int index, bool available);
    bool IsViewAvailable(int index) const;
    // A count shown in the header beside the view's title (0: none).
    void SetViewBadge(int index, uint32_t value, bool redraw);
    uint32_t GetViewBadge(int index) const;
    // The view widget, or null.
    Widget* GetView(int index) const;
    int GetViewCount() const { return int(views_.size()); }
    int GetCurrentView() const { return current_; }
    // The header title of the view (the Headline and Story views show their channel's and story's).
    void SetViewTitle(int index, std::u16string title, bool redraw);
    std::u16string GetViewTitle(int index) const;
    // Relabels a view's soft key; the window hears of it when the view is current.
    void SetViewSoftKey(int index, std::u16string label, uint32_t command);
    std::u16string GetViewSoftKeyLabel(int index) const;

    // "Done" while the search box is open on a searchable view, else the current view's label.
    std::u16string GetSoftKeyLabel() const;
    // The search command while the search box is open on a searchable view, else the view's.
    uint32_t GetSoftKeyCommand() const;
    // Stores a changed text and hands the query to the current view when it is searchable.
    void SetSearchText(const std::u16string& text);
    const std::u16string& GetSearchText() const { return searchText_; }
    // The sort order shared by every searchable view.
    void SetSortDescending(bool descending);
    bool IsSortDescending() const { return sortDescending_; }
    // Opens or closes the search box.
    void ToggleSearch();
    bool IsSearchOpen() const { return searchOpen_; }

    // The progress of a refresh and of a story load, each shown as a bar behind the title while
    // its maximum is above 0.
    void SetRefreshProgress(int value, int maximum);
    void SetLoadingProgress(int value, int maximum);
    const ProgressBar& GetRefreshBar() const { return refreshBar_; }
    const ProgressBar& GetLoadingBar() const { return loadingBar_; }

    int GetHeaderHeight() const { return headerHeight_; }
    // Where the views begin: below the header and, while shown, the player strip.
    int GetHeaderBottom() const { return headerHeight_ + (playerShown_ ? kPlayerStripHeight : 0); }

    // The podcast player, shown in the header's title place, and the strip's seek bar.
    PlayerBar& GetPlayerBar() { return player_; }
    const PlayerBar& GetPlayerBar() const { return player_; }
    SeekBar& GetSeekBar() { return seekBar_; }
    // Shows or hides the player strip: the header grows by its height and every view shrinks by as
    // much. While shown, buttons A and B are play/pause and the volume step.
    void ShowPlayerStrip(bool show);
    bool IsPlayerStripShown() const { return playerShown_; }
    Rect GetSeekBarRect() const;
    // The header shows the player's display instead of the title: while it does not play, and
    // every other turn of the alternation while it does.
    bool IsPlayerDisplayShown() const;
    // The size every view is made at: the frame less the header.
    Size GetViewSize() const;
    Rect GetButtonRect(HeaderButton button) const;
    // The place of the search box over the header.
    Rect GetSearchBoxRect() const;
    bool IsBackShown() const { return backShown_; }
    bool IsForwardShown() const { return forwardShown_; }
    // Non-zero while the button is drawn highlighted after it fired.
    uint8_t GetButtonFlash(HeaderButton button) const { return buttonFlash_[size_t(button)]; }
    // The horizontal position of the view strip, and where a view stands in it.
    int GetOffset() const { return offset_; }
    int GetStripPosition(int index) const;
    bool IsSliding() const { return sliding_; }

    // Widget:
    bool OnCreate(HostWindow* window) override;
    void Resize(int width, int height, bool redraw) override;
    void Paint(Canvas& canvas, const Rect& clip) override;
    // Lowers the button flashes, moves the slide on and ticks the current view.
    bool Tick() override;
    bool OnKeyDown(KeyEvent& event) override;
    bool OnKeyUp(KeyEvent& event) override;
    bool OnChar(KeyEvent& event) override;
    bool OnPenMove(PointerEvent& event) override;
    bool OnPenDown(PointerEvent& event) override;
    bool OnPenUp(PointerEvent& event) override;
    bool OnDoubleTap(PointerEvent& event) override;
    // The wheel scrolls the current view wherever the pointer is.
    bool OnWheel(PointerEvent& event) override;

private:
    struct ViewEntry {
        Widget* view = nullptr; // not owned
        uint32_t badge = 0;
        std::u16string label;
        uint32_t softKeyCommand = 0;
        uint32_t buttonA = 0;
        uint32_t buttonB = 0;
        bool searchable = false;
        bool available = true;
        std::u16string title;
    };

    bool IsValidIndex(int index) const { return index >= 0 && index < GetViewCount(); }
    bool IsCurrentSearchable() const;
    SearchableView* GetSearchable(int index) const;
    void NotifySoftKey(uint32_t first, uint32_t second);
    void NotifyViewChange(int newIndex, int oldIndex);
    // The view has arrived: the search box follows it and the soft key is labelled again.
    void FinishArrival();
    void PassQuery();
    void UpdateArrows();
    void AdvanceSlide();
    void Fire(HeaderButton button);
    void LayoutViews();
    void LayoutProgressBars();
    Rect GetProgressRect() const;
    void SetProgress(ProgressBar& bar, int value, int maximum);
    void PaintHeader(Canvas& canvas);
    void PaintButton(Canvas& canvas, HeaderButton button, uint32_t command);
    // The player strip: its widgets' places, its tick, its header buttons and seeking by pen.
    void LayoutPlayer();
    bool TickPlayer();
    void PaintPlayer(Canvas& canvas);
    void PaintPlayerButtons(Canvas& canvas);
    bool OnPlayerPenDown(Point point);
    void SeekAt(int x);
    // Hands a pen event to the current view in its coordinates; false when there is none.
    bool ForwardToView(PointerEvent& event, bool (Widget::*handler)(PointerEvent&));
    Widget* GetCurrentWidget() const;

    std::vector<ViewEntry> views_;
    int current_ = -1;
    Font headerFont_;
    Font badgeFont_;
    int headerHeight_ = 28;
    ProgressBar refreshBar_;
    ProgressBar loadingBar_;
    bool progressFits_ = false;
    SearchBox* searchBox_ = nullptr;
    std::u16string searchText_;
    bool searchOpen_ = false;
    bool sortDescending_ = false;
    bool backShown_ = false;
    bool forwardShown_ = false;
    std::array<uint8_t, 4> buttonFlash_{};
    int offset_ = 0;
    int slideFrom_ = 0;
    int slideDistance_ = 0;
    uint32_t slideDuration_ = 0;
    uint32_t slideStart_ = 0;
    bool sliding_ = false;
    MainFrameListener* listener_ = nullptr;
    PlayerBar player_;
    SeekBar seekBar_;
    bool playerShown_ = false;
    bool playerAlternate_ = false;
    uint32_t playerAlternateTime_ = 0;
};

} // namespace quillan
