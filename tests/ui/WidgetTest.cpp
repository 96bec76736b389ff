/*
 * Exercises the widget base class through a recording subclass and a fake host that counts repaint
 * requests. Creation needs a host window, paints once and asks for one repaint. Hiding drops the
 * canvas and the active state, and showing brings back only the canvas. Resizing and text-size
 * changes run through creation again. Key events pass from an inactive widget to its parent, the
 * first active ancestor acts on them, and disabled widgets or already handled events stop them.
 * The last test checks how key and pointer records pack their parameters.
 */
#include "ui/Widget.h"

#include "FakeHost.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillan {
namespace {

// A widget that records what happens to it.
class RecordingWidget : public Widget {
public:
    // Counts paints so tests can see when creation, invalidation or a state change repaints.
    void Paint(Canvas& canvas, const Rect&) override {
        ++paints;
        canvas.Clear(Color(0x0000FF));
    }
    bool Tick() override { return false; }
    // Returning false here makes Create, and a text-size change, fail. creations counts each run.
    bool OnCreate(HostWindow*) override {
        ++creations;
        return !failCreate;
    }
    // Lets the base class run first; as the tests below show, it may pass the event up to the
    // parent or refuse it. Only when CanAct allows does this widget record the key, and it marks
    // the event handled only for handledKey.
    bool OnKeyDown(KeyEvent& event) override {
        const bool used = Widget::OnKeyDown(event);
        if (!CanAct(event)) {
            return used;
        }
        keys.push_back(event.GetKeyCode());
        if (event.GetKeyCode() == handledKey) {
            event.SetHandled();
        }
        return event.IsHandled();
    }

    int paints = 0;
    int creations = 0;
    bool failCreate = false;
    uint32_t handledKey = 0;
    std::vector<uint32_t> keys;
};

class WidgetTest : public ::testing::Test {
protected:
    test::FakeHost host_;
};

TEST_F(WidgetTest, CreateNeedsAWindowThenPaintsAndAsksForARepaint) {
    RecordingWidget widget;
    // Without a host window creation fails and the widget stays unready.
    EXPECT_FALSE(widget.Create(nullptr, nullptr, 20, 10));
    EXPECT_FALSE(widget.IsReady());
    ASSERT_TRUE(widget.Create(&host_, nullptr, 20, 10));
    EXPECT_TRUE(widget.IsReady());
    EXPECT_EQ(widget.GetSize(), (Size{20, 10}));
    EXPECT_EQ(widget.GetCanvas().GetSize(), (Size{20, 10}));
    EXPECT_EQ(widget.paints, 1);
    EXPECT_EQ(host_.repaints, 1);
    // A widget starts with these default colours.
    EXPECT_EQ(widget.GetBackColor(), Color(0x999999));
    EXPECT_EQ(widget.GetColor3(), Color(0x33FFFF));
}

TEST_F(WidgetTest, AFailedCreationLeavesNothingBehind) {
    RecordingWidget widget;
    widget.failCreate = true;
    // OnCreate failing makes Create fail and leaves no canvas surface behind.
    EXPECT_FALSE(widget.Create(&host_, nullptr, 20, 10));
    EXPECT_FALSE(widget.IsReady());
    EXPECT_FALSE(widget.GetCanvas().HasSurface());
}

TEST_F(WidgetTest, ChildInvalidationRepaintsEveryAncestor) {
    RecordingWidget parent;
    RecordingWidget child;
    ASSERT_TRUE(parent.Create(&host_, nullptr, 40, 40));
    ASSERT_TRUE(child.Create(&host_, &parent, 10, 10));
    parent.paints = 0;
    host_.repaints = 0;
    // With true, the parent repaints once and the host is asked for one repaint. With false, the
    // host is not asked again.
    EXPECT_TRUE(child.Invalidate(true));
    EXPECT_EQ(parent.paints, 1);
    EXPECT_EQ(host_.repaints, 1);
    child.Invalidate(false);
    EXPECT_EQ(host_.repaints, 1);
}

TEST_F(WidgetTest, AWidgetHiddenWhileActiveIsNotActiveWhenShownAgain) {
    RecordingWidget widget;
    ASSERT_TRUE(widget.Create(&host_, nullptr, 20, 10));
    ASSERT_TRUE(widget.SetActive(true));
    // Hiding drops both the focus and the canvas surface. A hidden widget then refuses focus and
    // invalidation.
    widget.SetVisible(false);
    EXPECT_FALSE(widget.IsActive());
    EXPECT_FALSE(widget.GetCanvas().HasSurface());
    EXPECT_FALSE(widget.SetActive(true)); // hidden widgets cannot take the focus
    EXPECT_FALSE(widget.Invalidate(true));
    // Showing restores the surface but not the focus, which must be set again.
    widget.SetVisible(true);
    EXPECT_TRUE(widget.GetCanvas().HasSurface());
    EXPECT_FALSE(widget.IsActive());
    EXPECT_TRUE(widget.IsReady());
}

TEST_F(WidgetTest, DisablingDeactivates) {
    RecordingWidget widget;
    ASSERT_TRUE(widget.Create(&host_, nullptr, 20, 10));
    widget.SetActive(true);
    const int paints = widget.paints;
    // Disabling clears the active state and repaints once.
    widget.SetEnabled(false);
    EXPECT_FALSE(widget.IsActive());
    EXPECT_EQ(widget.paints, paints + 1);
}

TEST_F(WidgetTest, ResizeRemakesTheCanvasOnlyWhenReady) {
    RecordingWidget widget;
    // Before creation a resize is ignored altogether, and the size stays 0 x 0.
    widget.Resize(30, 30, true);
    EXPECT_EQ(widget.GetSize(), (Size{0, 0}));
    ASSERT_TRUE(widget.Create(&host_, nullptr, 20, 10));
    // Once the widget is ready, a resize rebuilds the canvas at the new size right away.
    widget.Resize(33, 17, false);
    EXPECT_EQ(widget.GetCanvas().GetSize(), (Size{33, 17}));
    widget.SetVisible(false);
    widget.Resize(50, 60, false); // recorded; the canvas comes when shown
    widget.SetVisible(true);
    EXPECT_EQ(widget.GetCanvas().GetSize(), (Size{50, 60}));
}

TEST_F(WidgetTest, TextSizeReRunsCreationAndRestoresOnFailure) {
    RecordingWidget widget;
    EXPECT_FALSE(widget.SetTextSize(2, false)); // no window yet
    ASSERT_TRUE(widget.Create(&host_, nullptr, 20, 10));
    EXPECT_TRUE(widget.SetTextSize(1, false)); // unchanged
    EXPECT_EQ(widget.creations, 1);
    // A real change runs OnCreate again.
    EXPECT_TRUE(widget.SetTextSize(2, false));
    EXPECT_EQ(widget.creations, 2);
    EXPECT_EQ(widget.GetTextSize(), 2);
    widget.failCreate = true;
    // When the rerun fails, false comes back and the previous size 2 is put back.
    EXPECT_FALSE(widget.SetTextSize(0, false));
    EXPECT_EQ(widget.GetTextSize(), 2);
}

TEST_F(WidgetTest, EventsRiseToTheFirstActiveAncestor) {
    RecordingWidget parent;
    RecordingWidget child;
    ASSERT_TRUE(parent.Create(&host_, nullptr, 40, 40));
    ASSERT_TRUE(child.Create(&host_, &parent, 10, 10));

    // Neither active: the child passes the key up and nobody acts on it.
    KeyEvent first(WM_KEYDOWN, key_code::kDown);
    // The inactive child passes the key up and neither widget acts on it, so false comes back.
    EXPECT_FALSE(child.OnKeyDown(first));
    EXPECT_TRUE(child.keys.empty());
    EXPECT_TRUE(parent.keys.empty());

    // The active parent keeps what the inactive child passes up.
    parent.SetActive(true);
    parent.handledKey = key_code::kDown;
    KeyEvent second(WM_KEYDOWN, key_code::kDown);
    // The parent's own OnKeyDown runs for the passed-up key, and its SetHandled makes the child's
    // call return true.
    EXPECT_TRUE(child.OnKeyDown(second));
    EXPECT_TRUE(second.IsHandled());
    EXPECT_EQ(parent.keys, std::vector<uint32_t>{key_code::kDown});

    // An active child keeps the event to itself.
    child.SetActive(true);
    KeyEvent third(WM_KEYDOWN, key_code::kUp);
    child.OnKeyDown(third);
    EXPECT_EQ(child.keys, std::vector<uint32_t>{key_code::kUp});
    // The parent still holds only the earlier key.
    EXPECT_EQ(parent.keys.size(), 1u);

    // An event already handled is not acted on again.
    KeyEvent handled(WM_KEYDOWN, key_code::kUp);
    handled.SetHandled();
    // An already handled event returns true without being recorded again.
    EXPECT_TRUE(child.OnKeyDown(handled));
    EXPECT_EQ(child.keys.size(), 1u);
}

TEST_F(WidgetTest, DisabledWidgetsSwallowEvents) {
    RecordingWidget parent;
    RecordingWidget child;
    ASSERT_TRUE(parent.Create(&host_, nullptr, 40, 40));
    ASSERT_TRUE(child.Create(&host_, &parent, 10, 10));
    parent.SetActive(true);
    child.SetEnabled(false);
    KeyEvent event(WM_KEYDOWN, key_code::kDown);
    // A disabled child reports the event as used, yet neither it nor the active parent records it.
    EXPECT_TRUE(child.OnKeyDown(event));
    EXPECT_TRUE(child.keys.empty());
    EXPECT_TRUE(parent.keys.empty());
}

TEST_F(WidgetTest, EventsBeforeCreationAreIgnored) {
    RecordingWidget widget;
    KeyEvent event(WM_KEYDOWN, key_code::kDown);
    // A widget that was never created neither uses nor records events.
    EXPECT_FALSE(widget.OnKeyDown(event));
    EXPECT_TRUE(widget.keys.empty());
}

TEST(EventTest, KeyAndPointerRecordsUnpackTheirParameters) {
    KeyEvent key(WM_KEYDOWN, key_code::kDown, 0x18003);
    EXPECT_EQ(key.GetKeyCode(), 40u);
    EXPECT_EQ(key.GetRepeatCount(), 3u);
    EXPECT_FALSE(key.IsCharacter());
    // For a character message the character comes from the second argument: 0x10041 yields 'A',
    // and GetExtra reports 0.
    KeyEvent character(WM_CHAR, 0x10041);
    EXPECT_TRUE(character.IsCharacter());
    EXPECT_EQ(character.GetCharacter(), u'A');
    EXPECT_EQ(character.GetExtra(), 0u);

    PointerEvent pointer(WM_LBUTTONDOWN, Point{-5, 300});
    EXPECT_TRUE(pointer.IsPenDown());
    // x sits in the low 16 bits as two's complement and y in the high 16 bits, so -5 becomes
    // 0xFFFB and 300 becomes 0x012C.
    EXPECT_EQ(pointer.GetSecondParameter(), 0x012CFFFBu);
    EXPECT_EQ(pointer.GetPoint(), (Point{-5, 300}));
    pointer.SetPoint(Point{12, -7});
    // Negative coordinates come back unchanged after the point is packed again.
    EXPECT_EQ(pointer.GetPoint(), (Point{12, -7}));
    EXPECT_FALSE(PointerEvent(WM_LBUTTONUP, Point{}).IsPenDown());
}

} // namespace
} // namespace quillan
