#pragma once

#include "feeds/StoryIdentity.h"
#include "model/HeadlineRows.h"
#include "text/Timestamp.h"
#include "ui/Font.h"
#include "ui/HeadlineListBuilder.h"
#include "ui/HeadlineRowItem.h"
#include "ui/ListWidget.h"
#include "ui/SearchableView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

class HeadlineListListener;
class HeadlineTree;
class MainFrame;
class RssChannelObject;
class RssNewsObject;
class Settings;

// The Headline view: the stories of one channel in their age groups, each group row followed by
// its stories that pass the frame's search text, in the order of the order mode. The rows are built
// on the list's own worker thread and swapped in by Tick. Selecting a story hands it to the Story
// view through the listener; choosing it shows the Story view and marks it read.
class HeadlineList : public ListWidget, public SearchableView {
public:
    using Clock = std::function<Timestamp()>;
    using LinkTest = std::function<bool(std::u16string_view link)>;

    static constexpr uint32_t kDetailsCommand = 32796;
    static constexpr uint32_t kToggleReadCommand = 32817;
    static constexpr uint32_t kNextStoryCommand = 32829;
    static constexpr uint32_t kPreviousStoryCommand = 32830;
    static constexpr uint32_t kOrderByRankCommand = 32884;
    static constexpr uint32_t kOrderByDateCommand = 32885;
    // The list number of its "FontSize%d" and "ListSortMode%d" settings.
    static constexpr int kSettingsList = 3;
    // How long the selected row takes to open into its detailed form.
    static constexpr uint32_t kDetailsAnimationMilliseconds = 180;

    // Reads the details form, the order mode and the text size from the settings and writes them
    // back when they change; null settings keep the defaults and write nothing. The frame (its
    // forward arrow follows the selection, and a chosen story is shown in its Story view) may be
    // null.
    explicit HeadlineList(Settings* settings = nullptr, MainFrame* frame = nullptr);
    // Stops and joins the builder's worker.
    ~HeadlineList() override;

    // Who hears of the selection, chosen stories and read marks (not owned; may be null).
    void SetListener(HeadlineListListener* listener) { listener_ = listener; }
    // The time ages are counted from; the system clock unless replaced.
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // Which channel links are the weather service's (their rows are forecasts, ordered by date).
    void SetWeatherLinkTest(LinkTest test) { isWeatherLink_ = std::move(test); }

    // Shows the channel's stories from `container` (neither owned; null shows nothing): forgets
    // the rows and the scroll position and starts a build. Returns once the worker has left the
    // previous container, which may then be changed or freed.
    void SetChannel(RssChannelObject* channel, HeadlineTree* container);
    // The shown channel's feed was read anew into `container`: builds its rows and selects the
    // story that was selected (by its identity) where it stands in the new feed, at the same place
    // on screen. Like SetChannel, returns once the worker has left the previous container.
    void ReloadKeepingSelection(HeadlineTree* container);
    // The container is about to go while the channel stays (the story loader reads the feed anew):
    // waits for the worker to leave it and forgets the rows, but keeps what was selected for the
    // ReloadKeepingSelection that brings the new container. The Story view is given no story.
    void ReleaseContainer();
    RssChannelObject* GetChannel() const { return channel_; }
    HeadlineTree* GetContainer() const { return container_; }

    // 0 by date, 1 by rank: stores and writes the mode, rebuilds, and selects the first row when
    // the build is applied.
    void SetOrderMode(uint32_t mode);
    uint32_t GetOrderMode() const { return query_.orderMode; }
    // Whether ordering by rank means anything for the channel: its stories carry rank values (their
    // rows then show rank marks) and it is not the weather channel.
    bool CanOrderByRank() const;
    // The one-line (false) or "Details" (true) form; a change keeps the selection, writes the
    // setting and opens the selected row into its new form with a short animation.
    void SetDetails(bool details);
    bool IsDetailed() const { return details_; }
    // The age limit of the query (see HeadlineQuery); the frame passes 0, which keeps every story.
    uint32_t GetAgeLimit() const { return query_.ageLimit; }
    const std::u16string& GetSearchText() const { return query_.searchText; }
    bool IsDescending() const { return query_.descending; }

    // The Headline view's commands: details (32796), toggle the selected story's read mark
    // (32817), next and previous story (32829, 32830), order by rank and by date (32884, 32885).
    // False for any other command.
    bool HandleCommand(uint32_t command);
    // Moves the selection to the nearest story row after (before) the current row, skipping group
    // rows, marks that story read (the Story view shows it next) and returns true; false, changing
    // nothing, when there is none.
    bool SelectNext();
    bool SelectPrevious();
    // Chooses the selected row: a story is marked read, the frame slides to the Story view and the
    // listener hears of it; a group row opens or closes. False when nothing is selected.
    bool ActivateCurrent();
    // Opens or closes the group of the row and rebuilds, keeping the selection on that row's story
    // or group.
    void ToggleGroup(int index);
    // Marks the story of the row read or unread through the listener.
    void SetRowRead(int index, bool read);

    // Applies a finished build, if there is one; true when it did. Tick calls it too.
    bool ApplyFinishedBuild();
    // A build is waiting, running or not yet applied (applies a finished one first).
    bool HasBackgroundWork();
    // Whether the worker still builds rows, without taking finished ones in.
    bool IsBuilding() const { return builder_.HasWork(); }
    // The builder's worker is told of each build as it begins (tests watch it).
    void SetBuildObserver(HeadlineListBuilder::BuildObserver observer);

    // The row's group and story (story null on a group row); an empty row past the end.
    HeadlineRow GetRow(int index) const;
    RssNewsObject* GetStory(int index) const { return GetRow(index).story; }
    RssNewsObject* GetSelectedStory() const { return GetStory(GetCurrent()); }
    // The unread count the last build gave the group row (less the stories read since).
    uint32_t GetGroupUnread(int index) const;
    const HeadlineRowItem& GetRowItem(int index) const { return items_[size_t(index)]; }
    bool IsSelected(int index) const { return (GetItemFlags(index) & kSelectedFlag) != 0; }
    bool IsStoryRead(const RssNewsObject& story) const;
    bool IsWeatherChannel() const { return query_.weatherChannel; }
    // When the selection last moved (the window's tick count).
    uint32_t GetSelectionTime() const { return selectionTime_; }
    // How far the row has opened into its detailed form, 0 to kRevealSteps; every row but the
    // selected one while it animates is fully open.
    int GetDetailsReveal(int index) const;
    static constexpr int kRevealSteps = 16;

    // "No matches!" while the search box is open, "No items!" otherwise; empty with no channel or
    // no container, while the list is busy (the stories are being loaded) and while the rows are
    // being built.
    std::u16string GetEmptyText() const;

    const Font& GetTitleFont(bool unread) const { return unread ? unreadFont_ : readFont_; }
    const Font& GetSummaryFont() const { return summaryFont_; }
    const Font& GetGroupFont() const { return groupFont_; }
    const Font& GetLargeFont() const { return largeFont_; }
    const Font& GetLargeMinusFont() const { return largeMinusFont_; }
    // Changes whenever every row has to render anew (details form, text size).
    uint32_t GetStyleGeneration() const { return styleGeneration_; }

    // SearchableView: a different text or direction rebuilds; `ageLimit` is the query's age limit.
    void SetQuery(const std::u16string& text, bool descending, uint32_t ageLimit) override;
    bool HasQuery(const std::u16string& text, bool descending) const override;

    // Widget:
    // Creates the list, then applies the text size read from the settings.
    bool Create(HostWindow* window, Widget* parent, int width, int height) override;
    // Re-creates the fonts and re-lays the rows; writes the setting when it took.
    bool SetTextSize(int value, bool redraw) override;
    void Paint(Canvas& canvas, const Rect& clip) override;
    // Applies a finished build and moves the details animation on, then scrolls as every list.
    bool Tick() override;
    // Every way of choosing a row activates it (see ActivateCurrent).
    bool OnActivate(Activation how) override;
    bool OnCreate(HostWindow* window) override;

    // ListWidget:
    // Also hands the selected story to the listener and shows the frame's forward arrow only
    // while a story is selected.
    void SetCurrent(int index) override;
    Size GetRowSize() const override;
    int GetItemCount() const override { return int(rows_.size()); }
    ListItem* GetItem(int index) override;
    uint32_t GetItemFlags(int index) const override;
    void SetItemFlags(int index, uint32_t flags) override;

private:
    // What to select when the build under way is applied.
    struct Restore {
        // The story to find again, or none: then `group` by its code, or else row `current`.
        StoryIdentity story = kNoStoryIdentity;
        const RssNewsObject* storyObject = nullptr;
        uint32_t groupCode = 0;
        int current = 0;
        // Where the selected row stood below the top.
        int offset = 0;
    };

    // Forgets the rows and hands the query to the builder (the caller has made the worker leave
    // the container first where the container or its groups change).
    void StartBuild(Restore restore);
    Restore RememberSelection() const;
    void SetRows(HeadlineBuildResult result);
    int FindRestoredRow(const Restore& restore) const;
    void NotifySelection();
    void Restyle();
    Timestamp Now() const;
    bool IsAnimatingDetails() const;

    Settings* settings_;
    MainFrame* frame_;
    HeadlineListListener* listener_ = nullptr;
    Clock clock_;
    LinkTest isWeatherLink_;
    RssChannelObject* channel_ = nullptr;
    HeadlineTree* container_ = nullptr;
    HeadlineQuery query_;
    std::vector<HeadlineRow> rows_;
    std::vector<uint32_t> unreadCounts_;
    // The selected and top marks by row, kept here rather than in the groups' and stories' flag
    // words, which the worker reads while it builds.
    std::vector<uint32_t> rowFlags_;
    std::vector<HeadlineRowItem> items_;
    Restore restore_;
    bool details_ = false;
    uint32_t selectionTime_ = 0;
    // The story last handed to the listener, so that it hears of each change once.
    const RssNewsObject* announced_ = nullptr;
    bool announcedOnce_ = false;
    uint32_t detailsStart_ = 0;
    bool detailsAnimating_ = false;
    int storedTextSize_ = 1;
    Font unreadFont_;
    Font readFont_;
    Font summaryFont_;
    Font groupFont_;
    Font largeFont_;
    Font largeMinusFont_;
    uint32_t styleGeneration_ = 0;
    HeadlineListBuilder builder_;
};

} // namespace quillan
