#include "ui/MainFrame.h"

#include "FrameFixture.h"
#include "shell/MenuCommands.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using test::FrameFixture;
using Note = test::RecordingListener::Note;
using Button = MainFrame::HeaderButton;

KeyEvent Key(uint32_t message, uint32_t code) {
    return KeyEvent(message, code);
}

// The red channel of the frame's pixel at the middle of the button's rectangle, a little in from
// its left edge: the light button face, or the dark header when the button is not drawn.
int ButtonEdgeRed(MainFrame& frame, Button button) {
    const Rect rect = frame.GetButtonRect(button);
    return frame.GetCanvas().GetPixel(rect.left + 2, (rect.top + rect.bottom) / 2).GetRed();
}

TEST(MainFrameTest, SlidesTakeThreeHundredMillisecondsPerViewCrossed) {
    struct Case {
        int from;
        int to;
        int ticks;
    };
    // 300 ms per view width at one tick every 25 ms.
    const Case cases[] = {{0, 1, 12}, {1, 0, 12}, {0, 4, 48}, {2, 1, 12}};
    for (const Case& slide : cases) {
        SCOPED_TRACE(testing::Message() << slide.from << " -> " << slide.to);
        FrameFixture fixture;
        ASSERT_TRUE(fixture.created);
        MainFrame& frame = fixture.frame;
        ASSERT_TRUE(frame.ShowView(slide.from, false));
        ASSERT_EQ(frame.GetOffset(), 240 * slide.from);
        ASSERT_TRUE(frame.ShowView(slide.to, true));
        // The current view changes at once, while the strip's offset still stands at the start
        // view.
        EXPECT_EQ(frame.GetCurrentView(), slide.to);
        EXPECT_TRUE(frame.IsSliding());
        EXPECT_EQ(frame.GetOffset(), 240 * slide.from);
        EXPECT_EQ(fixture.SlideToEnd(), slide.ticks);
        EXPECT_EQ(frame.GetOffset(), 240 * slide.to);
    }
}

TEST(MainFrameTest, TheStripMovesInProportionToTheTimeElapsed) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    ASSERT_TRUE(frame.ShowView(MainFrame::kGuideView, true));
    fixture.host.now += 100;
    frame.Tick();
    // The offset grows with time: 100 ms into a 300 ms slide gives 80 of 240 pixels.
    EXPECT_EQ(frame.GetOffset(), 80); // 240 x 100 / 300
    // Half-way: the left half of the frame shows Home (blue), the right half the Guide (green).
    const int y = frame.GetHeaderHeight() + 40;
    fixture.host.now += 50;
    frame.Tick();
    EXPECT_EQ(frame.GetOffset(), 120);
    EXPECT_EQ(frame.GetCanvas().GetPixel(60, y).GetValue(), 0x0000FFu);
    EXPECT_EQ(frame.GetCanvas().GetPixel(180, y).GetValue(), 0x00FF00u);
    // The remaining 150 ms take six ticks.
    EXPECT_EQ(fixture.SlideToEnd(), 6);
    EXPECT_EQ(frame.GetCanvas().GetPixel(60, y).GetValue(), 0x00FF00u);
}

TEST(MainFrameTest, ALeftKeyWhileSlidingTurnsBackFromWhereTheStripStands) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    frame.ShowView(MainFrame::kGuideView, true);
    fixture.host.now += 150;
    frame.Tick();
    ASSERT_EQ(frame.GetOffset(), 120);
    KeyEvent left = Key(WM_KEYDOWN, key_code::kLeft);
    EXPECT_TRUE(frame.OnKeyDown(left));
    // The current view turns back at once, and the strip starts again from offset 120.
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kHomeView);
    EXPECT_EQ(frame.GetOffset(), 120);
    // Less than a view width to go: the slide takes no time and ends on the next tick.
    fixture.SlideToEnd();
    EXPECT_EQ(frame.GetOffset(), 0);
}

TEST(MainFrameTest, BackAndForwardSkipViewsThatAreNotAvailable) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    EXPECT_FALSE(frame.GoBack(false));
    frame.SetViewAvailable(MainFrame::kGuideView, false);
    EXPECT_TRUE(frame.GoForward(false));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kChannelView);
    // The unavailable Guide takes no room in the strip.
    EXPECT_EQ(frame.GetOffset(), 240);
    EXPECT_TRUE(frame.GoBack(false));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kHomeView);
    ASSERT_TRUE(frame.ShowView(MainFrame::kStoryView, false));
    // The Story view is last, so there is no forward move from it.
    EXPECT_FALSE(frame.GoForward(false));
    // The current view's availability cannot be changed.
    frame.SetViewAvailable(MainFrame::kStoryView, false);
    EXPECT_TRUE(frame.IsViewAvailable(MainFrame::kStoryView));
    // An index past the last view is refused, and the current view is kept.
    EXPECT_FALSE(frame.ShowView(5, false));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kStoryView);
}

TEST(MainFrameTest, TheArrowsShowByTheAvailabilityOfTheNeighbours) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    EXPECT_FALSE(frame.IsBackShown());
    EXPECT_TRUE(frame.IsForwardShown());
    // The button face is light and the header is dark, so a red channel below 0x60 means the arrow
    // is not drawn and one above 0x80 means it is.
    EXPECT_LT(ButtonEdgeRed(frame, Button::Back), 0x60);
    EXPECT_GT(ButtonEdgeRed(frame, Button::Forward), 0x80);

    frame.ShowView(MainFrame::kStoryView, false);
    EXPECT_TRUE(frame.IsBackShown());
    EXPECT_FALSE(frame.IsForwardShown());
    EXPECT_GT(ButtonEdgeRed(frame, Button::Back), 0x80);
    EXPECT_LT(ButtonEdgeRed(frame, Button::Forward), 0x60);

    frame.ShowView(MainFrame::kGuideView, false);
    frame.SetViewAvailable(MainFrame::kHomeView, false);
    // Home, the only view before the Guide, is unavailable, so the back arrow goes.
    EXPECT_FALSE(frame.IsBackShown());
    EXPECT_LT(ButtonEdgeRed(frame, Button::Back), 0x60);
}

TEST(MainFrameTest, ShowingAViewNotifiesTheSoftKeyAndTheMenus) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    auto& notes = fixture.listener.notes;
    frame.ShowView(MainFrame::kChannelView, false);
    // An instant change of view sends all three notes at once.
    EXPECT_EQ(notes, (std::vector<Note>{{6024, 0, 0}, {6025, 2, 0}, {6024, 0, 1}}));
    EXPECT_EQ(frame.GetSoftKeyLabel(), u"Refresh");
    EXPECT_EQ(frame.GetSoftKeyCommand(), kCommandRefresh);

    // A slide relabels the soft key only when the view has arrived.
    notes.clear();
    frame.ShowView(MainFrame::kHeadlineView, true);
    // A slide sends its first two notes when it starts and the third only on arrival.
    EXPECT_EQ(notes, (std::vector<Note>{{6024, 0, 0}, {6025, 3, 2}}));
    fixture.SlideToEnd();
    EXPECT_EQ(notes.back(), (Note{6024, 0, 1}));
    EXPECT_EQ(frame.GetSoftKeyLabel(), u"Details");

    notes.clear();
    frame.ShowView(MainFrame::kHeadlineView, true);
    // Showing the view that is already current sends no notes.
    EXPECT_TRUE(notes.empty());
}

TEST(MainFrameTest, TheSearchBoxFollowsSearchableViews) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    auto& notes = fixture.listener.notes;
    frame.ShowView(MainFrame::kChannelView, false);
    notes.clear();
    frame.ToggleSearch();
    // Turning search on sets the soft key to Done and the search command.
    EXPECT_EQ(notes, (std::vector<Note>{{6024, 0, 1}, {6025, 100, 2}}));
    EXPECT_TRUE(fixture.searchBox.shown);
    // Centred over the header at y = 4: 240 - 2 x 28 wide, 28 - 12 tall.
    EXPECT_EQ(fixture.searchBox.rect, (Rect{28, 4, 212, 20}));
    EXPECT_EQ(frame.GetSoftKeyLabel(), u"Done");
    EXPECT_EQ(frame.GetSoftKeyCommand(), kCommandSearch);

    frame.SetSearchText(u"harbour");
    // views[2] is the channel view, which receives the search text as its query.
    EXPECT_EQ(fixture.views[2]->queryText, u"harbour");

    notes.clear();
    frame.ShowView(MainFrame::kStoryView, false);
    // The Story view cannot be searched, so the box is hidden, yet search stays on for later
    // views.
    EXPECT_FALSE(fixture.searchBox.shown);
    EXPECT_EQ(notes,
              (std::vector<Note>{{6024, 0, 0}, {6025, 4, 2}, {6025, 100, 2}, {6024, 0, 1}, {6024, 0, 1}}));
    EXPECT_EQ(frame.GetSoftKeyLabel(), u"Browse");

    // Back on a searchable view the box shows again and the view gets the same query.
    frame.ShowView(MainFrame::kHeadlineView, false);
    EXPECT_TRUE(fixture.searchBox.shown);
    // The Headline view receives the same query text as the Channel view.
    EXPECT_EQ(fixture.views[3]->queryText, u"harbour");

    notes.clear();
    frame.ToggleSearch();
    EXPECT_EQ(notes, (std::vector<Note>{{6024, 0, 1}, {6025, 3, 100}}));
    EXPECT_FALSE(fixture.searchBox.shown);
    // Turning search off restores the view's own soft key label.
    EXPECT_EQ(frame.GetSoftKeyLabel(), u"Details");
}

TEST(MainFrameTest, TheSortOrderIsSharedBySearchableViews) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    frame.ShowView(MainFrame::kHeadlineView, false);
    frame.SetSortDescending(true);
    EXPECT_TRUE(fixture.views[3]->queryDescending);
    // Only the view on screen receives the new sort order; the Channel view receives it when it is
    // next shown.
    EXPECT_FALSE(fixture.views[2]->queryDescending);
    frame.ShowView(MainFrame::kChannelView, false);
    EXPECT_TRUE(fixture.views[2]->queryDescending);
    // The same query is not passed again.
    const int queries = fixture.views[2]->queries;
    frame.ShowView(MainFrame::kGuideView, false);
    frame.ShowView(MainFrame::kChannelView, false);
    // Returning with an unchanged query does not send it to the view again.
    EXPECT_EQ(fixture.views[2]->queries, queries);
}

TEST(MainFrameTest, HeaderTapsGoAlongTheChainAndPostTheButtonsCommands) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    auto tap = [&frame](Button button) {
        const Rect rect = frame.GetButtonRect(button);
        PointerEvent event(WM_LBUTTONDOWN, Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2},
                           1);
        return frame.OnPenDown(event);
    };
    // At Home there is no back arrow to tap.
    EXPECT_FALSE(tap(Button::Back));
    // Header buttons A and B send their commands to the listener, which records them as notes.
    EXPECT_TRUE(tap(Button::A));
    EXPECT_TRUE(tap(Button::B));
    EXPECT_EQ(fixture.listener.notes,
              (std::vector<Note>{{kCommandRefreshAll, 0, 0}, {kCommandReverseOrder, 0, 0}}));
    EXPECT_TRUE(tap(Button::Forward));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kGuideView);
    // A tap starts the button's flash at 16.
    EXPECT_EQ(frame.GetButtonFlash(Button::Forward), 16);
    // The flash drops by 4 a tick.
    frame.Tick();
    EXPECT_EQ(frame.GetButtonFlash(Button::Forward), 12);
    fixture.SlideToEnd();
    EXPECT_TRUE(tap(Button::Back));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kHomeView);
}

TEST(MainFrameTest, KeysOtherThanLeftAndRightReachTheCurrentView) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    KeyEvent right = Key(WM_KEYDOWN, key_code::kRight);
    EXPECT_TRUE(frame.OnKeyDown(right));
    EXPECT_EQ(frame.GetCurrentView(), MainFrame::kGuideView);
    // Activation moves with the current view: the Guide becomes active and Home inactive.
    EXPECT_TRUE(fixture.views[1]->IsActive());
    EXPECT_FALSE(fixture.views[0]->IsActive());
}

TEST(MainFrameTest, WindowsOfAnySizeCreateTheFrame) {
    struct Case {
        int width;
        int height;
        bool progressFits;
    };
    // At 60 pixels the header's progress bars have no width at all.
    const Case cases[] = {{120, 160, true}, {60, 100, false}, {4000, 3000, true}};
    for (const Case& window : cases) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        FrameFixture fixture(window.width, window.height);
        ASSERT_TRUE(fixture.created);
        MainFrame& frame = fixture.frame;
        EXPECT_EQ(frame.GetViewSize().width, window.width);
        // The views take the whole width and the window's height minus the header.
        EXPECT_EQ(frame.GetViewSize().height, window.height - frame.GetHeaderHeight());
        frame.SetRefreshProgress(3, 10);
        EXPECT_EQ(frame.GetRefreshBar().IsVisible() && frame.GetRefreshBar().IsReady(), window.progressFits);
        if (window.progressFits) {
            EXPECT_EQ(frame.GetRefreshBar().GetSize().width,
                      window.width - 4 * (frame.GetHeaderHeight() - 8) - 10);
            EXPECT_EQ(frame.GetRefreshBar().GetSize().height, frame.GetHeaderHeight() - 9);
        }
        EXPECT_TRUE(frame.ShowView(MainFrame::kGuideView, true));
        fixture.SlideToEnd();
        // A slide of one view always crosses exactly one window width, whatever the size.
        EXPECT_EQ(frame.GetOffset(), window.width);
    }
}

TEST(MainFrameTest, ResizingKeepsTheCurrentViewInPlace) {
    FrameFixture fixture;
    ASSERT_TRUE(fixture.created);
    MainFrame& frame = fixture.frame;
    frame.ShowView(MainFrame::kChannelView, false);
    frame.Resize(300, 400, true);
    // The Channel view stays at the offset of its index: 2 views of 300 pixels.
    EXPECT_EQ(frame.GetOffset(), 600);
    EXPECT_EQ(fixture.views[2]->GetSize(), (Size{300, 400 - frame.GetHeaderHeight()}));
    // The bottom-right pixel shows the current view's colour, so the view fills the enlarged
    // frame.
    EXPECT_EQ(frame.GetCanvas().GetPixel(290, 390).GetValue(), 0xFF0000u);
}

} // namespace
} // namespace quillan
